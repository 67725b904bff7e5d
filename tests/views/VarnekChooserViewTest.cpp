// The views give the VARNEK readers the platform's file dialogs as their chooser.

#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekChooser.h"
#include "platform/Messages.h"
#include "platform/ui/FileDialogs.h"
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The inner block limits how long the readers live, so the chooser can be seen set while they
// exist and null once they are destroyed. Between those two checks, each Choose call must reach
// the recording dialogs and return their answer unchanged.
TEST(FileReaders, VarnekReadersAskThroughTheFileDialogs)
{
    {
        const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
        ASSERT_NE(VarnekFileChooser(), nullptr);

        RecordingFileDialogs dialogs;
        const QString nek = TestDataPath(QStringLiteral("import/varnek/north.block.nek7"));
        // Answers are used in call order: the open call gets the path, and the save call gets the
        // empty string, which must come back as an empty name.
        dialogs.answers = {nek, QString()};
        EXPECT_EQ(CVarnek7File::ChooseNekFile(QString(), true), nek);
        EXPECT_EQ(CVarnek7File::ChooseDefFile(QStringLiteral("/data"), false), QString());
        ASSERT_EQ(dialogs.requests.size(), 2);
        EXPECT_EQ(dialogs.requests[0].kind, "open");
        EXPECT_EQ(dialogs.requests[0].filter,
                  "Varnek data files (*.nek; *nek7)|*.nek;*.nek7|Old Data files (*.nek)|*.nek|"
                  "New Data files (*.nek7)|*.nek7||");
        EXPECT_EQ(dialogs.requests[1].kind, "save");
        // The folder goes in as "/data" and must reach the dialog with a closing slash.
        EXPECT_EQ(dialogs.requests[1].start, "/data/");
        EXPECT_EQ(dialogs.requests[1].filter, "Varnek DEF files (*.def7)|*.def7||");
    }
    // Once the readers are gone, so is their chooser.
    EXPECT_EQ(VarnekFileChooser(), nullptr);
}

// A chosen file that cannot be opened is named in a plain box.
TEST(FileReaders, VarnekChooserNamesAFileItCannotOpen)
{
    const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    RecordingFileDialogs dialogs;
    RecordingMessages shown;
    QTemporaryDir dir;
    // The temporary directory starts empty and nothing creates this file, so opening it has to
    // fail.
    const QString gone = dir.filePath(QStringLiteral("gone.nek7"));
    dialogs.answers = {gone};
    // The dialog did return a name, yet the caller gets an empty one.
    EXPECT_EQ(CVarnek7File::ChooseNekFile(QString(), true), QString());
    ASSERT_EQ(shown.shown.size(), 1);
    EXPECT_EQ(shown.shown[0].text, QStringLiteral("Could not open file '") + gone + u'\'');
    EXPECT_EQ(shown.shown[0].flags, Msg::Ok);
}
