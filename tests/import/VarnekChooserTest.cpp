// The VARNEK readers ask the installed chooser for a file when given no path.

#include "ImportFixture.h"

#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekChooser.h"
#include "import/varnek/VarnekFile.h"
#include "platform/Messages.h"

#include <QTemporaryDir>

namespace {

// Records each request and answers from a queue (empty: cancelled).
class RecordingChooser : public IVarnekFileChooser
{
public:
    RecordingChooser() { SetVarnekFileChooser(this); }
    ~RecordingChooser() override { SetVarnekFileChooser(nullptr); }
    QString Choose(bool open, const QString& initialFile, const QString& filter,
                   const QString& defaultExtension) override
    {
        asked.append((open ? QStringLiteral("open ") : QStringLiteral("save ")) + initialFile +
                     u' ' + defaultExtension + u' ' + filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void NotOpened(const ReadProblems& problems) override { notOpened.append(problems.errors); }
    QStringList asked;
    ReadProblemList notOpened;
    QStringList answers;
};

QString Fixture(const char* name)
{
    return TestDataPath(QStringLiteral("import/varnek/") + QString::fromLatin1(name));
}

const char* const kOpenNek7 =
    "open  nek7 Varnek data files (*.nek; *nek7)|*.nek;*.nek7|Old Data files (*.nek)|*.nek|"
    "New Data files (*.nek7)|*.nek7||";
const char* const kOpenDef7 =
    "open  def7 Varnek DEF files (*.def; *def7)|*.def;*.def7|Old DEF files (*.def)|*.def|"
    "New DEF files (*.def7)|*.def7||";

}  // namespace

TEST(VarnekChooser, ReadersWithoutAPathAskForAFile)
{
    RecordingChooser chooser;
    RecordingMessages shown;

    // Version 7: a chosen file is read; a cancelled chooser gives false without a word.
    Varnek7DEF_Struct* def = CVarnek7File::CreateDefaultDef(QString());
    QStringList errors;
    chooser.answers = {Fixture("codes.def7")};
    EXPECT_TRUE(CVarnek7File::ReadDefFile(def, &errors, QString()));
    EXPECT_EQ(def->Description, Fixture("codes.def7"));
    EXPECT_FALSE(CVarnek7File::ReadDefFile(def, &errors, QString()));
    EXPECT_EQ(errors, QStringList());
    CVarnek7File::FreeDef(def);

    Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
    chooser.answers = {Fixture("north.block.nek7")};
    EXPECT_TRUE(CVarnek7File::ReadNekFile(nek, &errors, QString()));
    EXPECT_EQ(nek->Stand, u"north.block");
    CVarnek7File::FreeNek(nek);
    EXPECT_EQ(chooser.asked,
              (QStringList{kOpenDef7, kOpenDef7, kOpenNek7}));

    // The old format's own filters; a chosen file that cannot be opened is
    // named to the chooser, which tells the user: the reader shows nothing.
    chooser.asked.clear();
    VarnekDEF_Struct* oldDef = CVarnekFile::CreateDefaultDef(QString());
    chooser.answers = {Fixture("old_v60.def")};
    EXPECT_TRUE(CVarnekFile::ReadDefFile(oldDef, &errors, QString()));
    VarnekNEK_Struct* oldNek = CVarnekFile::CreateNek(oldDef);
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("gone.nek"));
    chooser.answers = {gone};
    EXPECT_FALSE(CVarnekFile::ReadNekFile(oldNek, &errors, QString()));
    CVarnekFile::FreeNek(oldNek);
    CVarnekFile::FreeDef(oldDef);
    EXPECT_EQ(chooser.asked, (QStringList{"open  def7 Varnek DEF files (*.def)|*.def||",
                                          "open  nek7 Varnek data files (*.nek)|*.nek||"}));
    EXPECT_TRUE(shown.shown.isEmpty());
    EXPECT_EQ(chooser.notOpened,
              (ReadProblemList{{gone, 0, QStringLiteral("Could not open file '") + gone + u'\''}}));
    EXPECT_EQ(errors, QStringList());
}

// Filters by extension, the folder as the initial name, and the save dialog's
// test creates the file.
TEST(VarnekChooser, FiltersFoldersAndTheSaveDialog)
{
    RecordingChooser chooser;
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("new.post7"));
    chooser.answers = {made};
    EXPECT_EQ(CVarnek7File::ChooseFile(QStringLiteral("POST7"), QStringLiteral("/data"), false), made);
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_EQ(CVarnek7File::ChooseFile(QStringLiteral("scr7"), QStringLiteral("/data/"), false),
              QString());
    EXPECT_EQ(CVarnek7File::ChooseFile(QStringLiteral("txt"), QString(), true), QString());
    EXPECT_EQ(CVarnekFile::ChooseFile(QStringLiteral("SCR"), QString(), true), QString());
    EXPECT_EQ(chooser.asked,
              (QStringList{
                  "save /data/ post7 Varnek Post-treatment Stand files (*.post7)|*.post7||",
                  "save /data/ scr7 Varnek Script files (*.scr7)|*.scr7||",
                  "open  txt ",
                  "open  scr Varnek Script files (*.scr)|*.scr||",
              }));

    // Without a chooser (no views) nothing is asked.
    SetVarnekFileChooser(nullptr);
    EXPECT_EQ(CVarnek7File::ChooseNekFile(QString(), true), QString());
}
