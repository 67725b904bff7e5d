#include "app/TAVRO3App.h"
#include "platform/HeapSettings.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/PrivateCopy.h"
#include "platform/ui/QtMessages.h"
#include "views/FileReaders.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"
#include "views/settings/DialogRegistry.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    SetProgramHeapSettings();
    QApplication qapp(argc, argv);
    QtMessages messages;
    SetMessages(&messages);
    // Database copies that a program stopped part way left behind.
    RemoveStalePrivateCopies();
    // A temporary folder that others could swap is not used: the user is told.
    if (const QString refused = TempPathRefusalText(); !refused.isEmpty())
        MessageBox(refused, Msg::Ok | Msg::IconWarning);
    int code = 0;
    {
        const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
        CTAVRO3App app(QApplication::arguments(),
                       {.moduleViews = ModuleViews(*readers), .registryDialog = RunRegistryDialog});
        if (!app.InitInstance())
            return 1;
        code = QApplication::exec();
        if (const int exitCode = app.ExitInstance())
            code = exitCode;
    }
    SetMessages(nullptr);
    return code;
}
