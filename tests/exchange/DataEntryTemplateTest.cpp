// The blank data-entry files: golden dumps of every form, the species-code
// warnings, the full species list, and files that cannot be written.

#include "DataEntryFixture.h"

#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DataEntryTemplate : public ::testing::Test
{
protected:
    void SetUp() override { SetTodayForTesting(QDate(2024, 3, 5)); }
    void TearDown() override { SetTodayForTesting(QDate()); }

    // Writes the template of the form into dir; its dump with the creator
    // text replaced by "@CREATOR@".
    QString write(const QString& type, int mode, const QString& unit, const CTAVRO3DataStructs* doc)
    {
        CExcelAccessStand x;
        x.m_filePath = dir.filePath(QStringLiteral("template.") + type);
        x.m_fileType = type;
        x.m_standMode = mode;
        x.m_plotSizeUnits = unit;
        x.m_pDocData = const_cast<CTAVRO3DataStructs*>(doc);
        QString error;
        const bool ok = type == u"xlsx" ? x.WriteExcelTemplate(&error) : x.WriteAccessTemplate(&error);
        EXPECT_TRUE(ok) << error.toStdString();
        QString dump = type == u"xlsx" ? DumpWorkbook(x.m_filePath) : DumpDatabase(x.m_filePath);
        return dump.replace(CExcelAccessStand::CreatorText(), QStringLiteral("@CREATOR@"));
    }

    QTemporaryDir dir;
    RecordingMessages messages;
};

QString golden(const QString& name)
{
    QFile f(TestDataPath(QStringLiteral("dataentry/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST_F(DataEntryTemplate, EveryFormMatchesItsGoldenDump)
{
    const DataPtr doc = SmallDocument();
    for (const QString type : {"xlsx", "sqlite"}) {
        for (int mode : {0, 1}) {
            for (const QString unit : {"acres", "hectares"}) {
                const QString name = QStringLiteral("template_%1_%2_%3.txt")
                                         .arg(type == u"xlsx" ? "workbook" : "database",
                                              mode ? "multiple" : "single", unit);
                const QString dump = write(type, mode, unit, doc.get());
                if (qEnvironmentVariableIsSet("TAVRO_WRITE_GOLDEN")) {
                    QFile f(TestDataPath(QStringLiteral("dataentry/") + name));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(dump.toUtf8());
                }
                EXPECT_EQ(dump, golden(name)) << name.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DataEntryTemplate, SpeciesCodeWarningNamesTheMissingKind)
{
    struct Case
    {
        bool mnemonics;
        bool numerics;
        const char* which;   // null: no warning
    };
    const Case cases[] = {
        {true, true, nullptr},
        {false, false, "mnemonic or numeric"},
        {false, true, "mnemonic"},
        {true, false, "numeric"},
    };
    for (const Case& c : cases) {
        const DataPtr doc = SmallDocument(c.mnemonics, c.numerics);
        const QString workbook = write(QStringLiteral("xlsx"), 0, QStringLiteral("acres"), doc.get());
        const QString database = write(QStringLiteral("sqlite"), 0, QStringLiteral("acres"), doc.get());
        const QStringList instructions = workbook.section(QStringLiteral("== Stand\n"), 0, 0).split(u'\n');
        const QStringList rows = database.section(QStringLiteral("[Instructions]MEMO )\n"), 1).split(u'\n');
        if (!c.which) {
            EXPECT_EQ(instructions.size(), 5);   // heading, three texts, the empty end
            EXPECT_FALSE(database.contains(QStringLiteral("WARNING")));
            continue;
        }
        const QString text = QStringLiteral("WARNING: There are no %1 species codes defined.  You can enter the "
                                            "species codes you wish to use in the last two columns of the 'SPECIES' ")
                                 .arg(QLatin1String(c.which));
        // Third Instructions row of the workbook, first INSTRUCTIONS row of the database.
        EXPECT_EQ(instructions.value(3), text + QStringLiteral("worksheet.")) << c.which;
        EXPECT_EQ(rows.value(0), text + QStringLiteral("table.")) << c.which;
    }
}

TEST_F(DataEntryTemplate, FullSpeciesListAndItsCount)
{
    DataPtr doc(CTAVRO3DataStructs::Create());
    const int n = int(doc->speciesList.size());
    const QString workbook = write(QStringLiteral("xlsx"), 1, QStringLiteral("acres"), doc.get());
    const QString species = workbook.section(QStringLiteral("== SPECIES\n"), 1).section(QStringLiteral("== "), 0, 0);
    EXPECT_EQ(species.count(u'\n'), n + 1);
    EXPECT_TRUE(workbook.contains(QStringLiteral("Species count|%1\n").arg(n)));
    const QString database = write(QStringLiteral("sqlite"), 1, QStringLiteral("acres"), doc.get());
    const QString rows = database.section(QStringLiteral("[Numeric]INTEGER )\n"), 1).section(QStringLiteral("== "), 0, 0);
    EXPECT_EQ(rows.count(u'\n'), n);
}

TEST_F(DataEntryTemplate, UnwritableDatabaseKeepsTheFileThere)
{
    const DataPtr doc = SmallDocument();
    CExcelAccessStand x;
    x.m_pDocData = doc.get();

    // An Access file cannot be made here; the file at the path stays.
    x.m_filePath = WriteTestFile(dir, QStringLiteral("old.mdb"), "old contents");
    QString error;
    EXPECT_FALSE(x.WriteAccessTemplate(&error));
    EXPECT_EQ(error, QStringLiteral("Could not create new Access file: '") + x.m_filePath + QStringLiteral("'.  "));
    QFile old(x.m_filePath);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));

    // A folder that does not exist.
    x.m_filePath = dir.filePath(QStringLiteral("missing/new.sqlite"));
    error.clear();
    EXPECT_FALSE(x.WriteAccessTemplate(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not create new Access file: '") + x.m_filePath));
    x.m_filePath = dir.filePath(QStringLiteral("missing/new.xlsx"));
    error.clear();
    EXPECT_FALSE(x.WriteExcelTemplate(&error));
    EXPECT_FALSE(error.isEmpty());

    // A database written over an older file replaces it whole.
    x.m_filePath = WriteTestFile(dir, QStringLiteral("old.sqlite"), "old contents");
    EXPECT_TRUE(x.WriteAccessTemplate(&error)) << error.toStdString();
    EXPECT_TRUE(DumpDatabase(x.m_filePath).startsWith(QStringLiteral("== CREATE TABLE [Stand]")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no file left behind
    EXPECT_TRUE(messages.shown.isEmpty());
}
