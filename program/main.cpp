#include "app/TAVRO3App.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3View.h"
#include "platform/ui/QtMessages.h"
#include "views/FileReaders.h"
#include "views/ModuleViews.h"
#include "views/settings/DialogRegistry.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QtMessages messages;
    SetMessages(&messages);
    CTAVRO3View::SetModuleViewFactory(CreateModuleView);
    InstallFileReaders();
    CTAVRO3Doc::SetRegistryDialog(RunRegistryDialog);
    int code = 0;
    {
        CTAVRO3App app(QApplication::arguments());
        if (!app.InitInstance())
            return 1;
        code = QApplication::exec();
        if (const int exitCode = app.ExitInstance())
            code = exitCode;
    }
    SetMessages(nullptr);
    return code;
}
