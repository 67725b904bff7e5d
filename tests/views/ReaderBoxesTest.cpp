// The program's readers run from the views: each reader's problems in the
// boxes it has always used; the readers themselves show nothing.

#include "tests/import/ImportFixture.h"

#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/zol/Zol3Import.h"
#include "platform/Messages.h"
#include "views/ReaderBoxes.h"

#include <QFile>
#include <QTemporaryDir>

// Small files, written on the spot or kept as fixtures, go through the Read... functions, and the
// tests compare the result, the data added and the text of the box. RecordingMessages keeps the
// boxes in call order, so within a test the expected count grows and the index tells which call
// showed a box. The calls of a test share one data object as well, so its counts show whether a
// refused file left something behind. Warnings go with a true result, errors and refusals with
// false.
TEST_F(ImportTest, QkbMessagesCapWarningsAt25)
{
    QTemporaryDir dir;
    // A file without the attribute line ends in the error checked below. The 30 names 'tree 1' to
    // 'tree 30' are not recognized and give one warning each.
    QByteArray text = "tavro_kb_name('Many').\ntavro_kb_id_attrib('k','a','b','c','d','e','f','g','h')\n";
    for (int i = 1; i <= 30; ++i)
        text += "tavro_species_name('" + QByteArray::number(i) + "','tree " +
                QByteArray::number(i) + "')\n";
    RecordingMessages shown;
    EXPECT_TRUE(ReadOldKbFile(WriteTestFile(dir, "many.qkb", text), data));
    ASSERT_EQ(shown.shown.size(), 1);
    const QString& box = shown.shown[0].text;
    EXPECT_TRUE(box.startsWith(u"WARNINGS: \n\n     - Unrecognized species 'tree 1'"));
    // 25 of the 30 warnings are written out; the other 5 appear only as a number in the last line.
    EXPECT_EQ(box.count(u"     - Unrecognized"), 25);
    EXPECT_TRUE(box.endsWith(u"'- records for this species will be ignored\n     - plus 5 more warnings...\n"));

    EXPECT_FALSE(ReadOldKbFile(Fixture("qkb", "no_attrib.qkb"), data));
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_EQ(shown.shown[1].text,
              u"ERRORS: \n\n     - Could not find the knowledgebase attributes- is this a valid "
              u"QKB file?\n\nThese must be resolved before the file can be imported.");
}

TEST_F(ImportTest, FlatMessagesCapWarningsAt10WithTheFormatHelp)
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 12; ++i)
        text += "ACRU 1 2\n";
    RecordingMessages shown;
    EXPECT_TRUE(ReadKbFlatFile(WriteTestFile(dir, "short.dat", text), data));
    ASSERT_EQ(shown.shown.size(), 1);
    const QString& box = shown.shown[0].text;
    EXPECT_TRUE(box.startsWith(u"WARNINGS: \n\n     - Line 1: not enough fields- need 15\n"));
    EXPECT_TRUE(box.contains(u"     - Line 10: not enough fields- need 15\n     - plus 2 more "
                             u"warnings...\n\nThe file must be a standard ASCII file"));
    // The field numbers are right-aligned, so 9 has one space more before it than 10.
    EXPECT_TRUE(box.contains(u"\n      9) Seedling probability \n     10) Seedling count\n"));
    EXPECT_TRUE(box.endsWith(u"go to the Species Codes module and set your numeric codes.  "));

    // A file that cannot be opened creates nothing.
    EXPECT_FALSE(ReadKbFlatFile(Fixture("ascii", "missing.txt"), data));
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_EQ(shown.shown[1].text, u"Could not open file");
    EXPECT_EQ(data->knowledgebases.size(), 1u);
}

TEST_F(ImportTest, XmlWrapperShowsTheParseErrorAndFails)
{
    RecordingMessages shown;
    EXPECT_FALSE(ReadXmlStandFile(Fixture("xml", "stray_end.xml"), data));
    ASSERT_EQ(shown.shown.size(), 1);
    EXPECT_EQ(shown.shown[0].caption, u"XML Parsing error");
    EXPECT_EQ(shown.shown[0].flags, Msg::Ok | Msg::IconError);
    EXPECT_TRUE(shown.shown[0].text.startsWith(u"XML Parsing error inside file '"));
    EXPECT_TRUE(data->stands.empty());

    EXPECT_TRUE(ReadXmlStandFile(Fixture("xml", "stumps.xml"), data));
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_TRUE(shown.shown[1].text.startsWith(
        u"WARNING: \n\nDBH list for stump sprouts should have 2 values"));
    // Without a data object the read fails and shows no box. The count below proves it: two boxes
    // so far and one from the next file make 3.
    EXPECT_FALSE(ReadXmlStandFile(Fixture("xml", "plain.xml"), nullptr));
    // Errors found after the parse are listed under their heading.
    EXPECT_FALSE(ReadXmlStandFile(Fixture("xml", "huge_sp.xml"), data));
    ASSERT_EQ(shown.shown.size(), 3);
    EXPECT_EQ(shown.shown[2].flags, Msg::Ok | Msg::IconError);
    EXPECT_TRUE(shown.shown[2].text.startsWith(
        u"ERROR: \n\n     - The value of 'sp' in plot 1 (2000000000) is more than the file can hold"));
    EXPECT_TRUE(shown.shown[2].text.endsWith(u'\n'));
}

TEST_F(ImportTest, Zol3WrapperShowsCouldNotOpen)
{
    RecordingMessages shown;
    EXPECT_FALSE(ReadZol3StandFile(Fixture("zol", "banner_blank.zol3"), data));
    // This is the reader itself, called without its box function: the problem comes back in the
    // errors list, and the single box counted below belongs to the stand file above.
    const ReadProblems missing = ImportZol3SpeciesCodes(data, Fixture("zol", "missing.zol3"));
    EXPECT_EQ(missing.errors, QStringList{"Could not open file"});
    ASSERT_EQ(shown.shown.size(), 1);
    EXPECT_EQ(shown.shown[0].text, u"Could not open file\nThe file is not a ZOL-3 data file: its first line is not "
                                   u"'ZOL-3 data file'.");
    EXPECT_EQ(shown.shown[0].flags, Msg::Ok);
    EXPECT_TRUE(ReadZol3StandFile(Fixture("zol", "spaced_3_24.zol3"), data));
    // A read without problems shows no box, so the count stays at 1.
    EXPECT_EQ(shown.shown.size(), 1);
    EXPECT_EQ(data->stands.size(), 1u);
}

// A stand file read with values that were not plain says so once the
// stands are in: the warnings the readers collect reach the user.
TEST_F(ImportTest, StandFilesReadWithValuesThatAreNotPlainShowTheirWarnings)
{
    struct Case
    {
        const char* folder;
        const char* file;
        bool (*read)(const QString&, CTAVRO3DataStructs*);
        const char* firstWarning;
    } cases[] = {
        {"zol", "values_3_26.zol3", ReadZol3StandFile,
         "Line 14: the value '0,5' in the column 'inventory_under_size' is not a number with a decimal "
         "point- read as 0"},
        {"varnek", "values.nek7", ReadNek7StandFile,
         "Understory plot 5, observation 1: the value '12abc' in the column 'count' is not a whole "
         "number- read as 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingMessages shown;
        // The recorder is new for each case but the data is kept, so the stands are counted before
        // each read and only growth is checked.
        const size_t stands = data->stands.size();
        EXPECT_TRUE(c.read(Fixture(c.folder, c.file), data));
        EXPECT_GT(data->stands.size(), stands);
        ASSERT_EQ(shown.shown.size(), 1);
        EXPECT_TRUE(shown.shown[0].text.startsWith(u"WARNINGS: \n\n")) << shown.shown[0].text.toStdString();
        // The number kept is the part before the first character that does not fit: '0,5' gives 0
        // and '12abc' gives 12.
        EXPECT_TRUE(shown.shown[0].text.contains(QString::fromUtf8(c.firstWarning)))
            << shown.shown[0].text.toStdString();
    }
}

// A stand file that was read but cannot be used is refused in a plain box;
// errors come after "ERROR:\n".
TEST_F(ImportTest, Nek7WrapperShowsTheRefusalOrTheErrors)
{
    // Imported without the box function and before the recorder exists, so that the data already
    // holds one stand. The later checks for a count of 1 then show that the refused files added
    // nothing.
    ASSERT_TRUE(CVarnek7File::ImportNek7Stand(Fixture("varnek", "north.block.nek7"), data).read);
    RecordingMessages shown;
    EXPECT_FALSE(ReadNek7StandFile(Fixture("varnek", "weighted.nek7"), data));
    EXPECT_FALSE(ReadNek7StandFile(Fixture("varnek", "lower_type.def7"), data));
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_EQ(shown.shown[0].text,
              u"Can not import data from understory plots containing weighted counts.  You must "
              u"have 'Detailed counts' as the understory cruise type.");
    EXPECT_EQ(shown.shown[1].text,
              u"ERROR:\n     - The file is not recognized as a VARNEK NEK7 file");
    EXPECT_EQ(data->stands.size(), 1u);

    // An old stand file reads (with the old reader's warnings), but its
    // understory counts are weighted: that is the one thing said. A missing
    // old file is an error.
    shown.shown.clear();
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("ridge.nek"));
    ASSERT_TRUE(QFile::copy(Fixture("varnek", "old_v60.nek"), old));
    EXPECT_FALSE(ReadNek7StandFile(old, data));
    EXPECT_FALSE(ReadNek7StandFile(dir.filePath(QStringLiteral("gone.nek")), data));
    // The list was emptied, so the indexes start at 0 again. A separate box for the old reader's
    // warnings would make the count 3.
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_EQ(shown.shown[0].text,
              u"Can not import data from understory plots containing weighted counts.  You must "
              u"have 'Detailed counts' as the understory cruise type.");
    EXPECT_EQ(shown.shown[1].text,
              u"ERROR:\n     - Could not open file for import, does it exist?");
    EXPECT_EQ(data->stands.size(), 1u);
}
