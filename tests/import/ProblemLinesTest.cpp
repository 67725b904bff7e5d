// Each reader's problems name the file and, where the reader knows it, the
// line; the readers show nothing themselves.

#include "ImportFixture.h"

#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3Import.h"
#include "platform/Messages.h"

#include <functional>

namespace {

// Runs one reader per case over a file of the test data and checks a single entry of the problems
// it returns. A case names the file, the reader, the list to look in, the position in that list,
// and the line and text expected there. Small wrapper functions give the readers one signature, so
// that the table can hold them side by side. Besides the entry, the test checks that the reader
// put no message on show while it ran.
struct LineCase
{
    const char* name;
    const char* file;  // under import/
    // One call shape for readers whose own parameter order differs, which is why the table holds
    // the wrappers below.
    std::function<ReadProblems(CTAVRO3DataStructs*, const QString&)> read;
    bool error;  // else a warning
    // Counted from 0 in the order of reporting, so a problem newly reported ahead of this one
    // shifts the index.
    int index;   // in its list
    // 0 stands for an entry tied to no line, as in the case Def7NoLine.
    int line;
    const char* text;  // the start of the entry's text
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProblemLines : public ImportTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(ProblemLines, NameTheFileAndLine)
{
    const LineCase& c = GetParam();
    const QString path = TestDataPath(QStringLiteral("import/") + QString::fromLatin1(c.file));
    // Has to exist before the reader runs, or the check for shown messages at the end would not
    // cover the read.
    RecordingMessages shown;
    const ReadProblems p = c.read(data, path);
    const ReadProblemList& list = c.error ? p.errors : p.warnings;
    // Stops the test before list[c.index] could reach past the end, and prints the problems that
    // did come.
    ASSERT_GT(list.size(), c.index) << ProblemsText(p, "E:", "W:").toStdString();
    const ReadProblem& entry = list[c.index];
    EXPECT_EQ(entry.file, path);
    EXPECT_EQ(entry.line, c.line) << entry.text.toStdString();
    // Only the start is compared, so a case can leave out the tail of a long message.
    EXPECT_TRUE(entry.text.startsWith(QString::fromUtf8(c.text))) << entry.text.toStdString();
    EXPECT_TRUE(shown.shown.isEmpty());
}

ReadProblems Flat(CTAVRO3DataStructs* d, const QString& path) { return ImportKbFlatFile(d, path); }
ReadProblems Qkb(CTAVRO3DataStructs* d, const QString& path) { return ImportOldKb(d, path); }
ReadProblems ZolStands(CTAVRO3DataStructs* d, const QString& path) { return ImportZol3Stands(d, path); }
ReadProblems ZolCodes(CTAVRO3DataStructs* d, const QString& path)
{
    return ImportZol3SpeciesCodes(d, path);
}
ReadProblems Xml(CTAVRO3DataStructs* d, const QString& path) { return ImportXmlStand(d, path); }
ReadProblems Nek7(CTAVRO3DataStructs* d, const QString& path)
{
    // CVarnek7File takes the path first and the data second, the reverse of the table's signature.
    return CVarnek7File::ImportNek7Stand(path, d);
}
ReadProblems DefCodes(CTAVRO3DataStructs* d, const QString& path)
{
    return CVarnek7File::ImportDefCodes(path, d);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ProblemLines,
    ::testing::Values(
        LineCase{"FlatEmptyLine", "ascii/flat.txt", Flat, false, 2, 4, "Line 4: empty line"},
        LineCase{"FlatUnknownCode", "ascii/flat.txt", Flat, false, 5, 7,
                 "Line 7: unrecognized species code 'XX9'"},
        LineCase{"QkbShortAttributes", "qkb/codes_only.qkb", Qkb, false, 0, 3,
                 "The knowledgebase attributes list does not have enough fields"},
        LineCase{"QkbUnknownName", "qkb/full.qkb", Qkb, false, 0, 10,
                 "Unrecognized species 'no such tree'"},
        LineCase{"ZolCount", "zol/huge_count.zol3", ZolStands, true, 1, 4,
                 "The value of 'Stand Count'"},
        LineCase{"ZolCodeTooLarge", "zol/overflow_code.zol3", ZolCodes, false, 0, 7,
                 "Line 7: the code '99999999999' of 'ACRU'"},
        LineCase{"XmlParseError", "xml/stray_end.xml", Xml, true, 0, 2,
                 "XML Parsing error inside file '"},
        LineCase{"XmlCodeSet", "xml/fallback.xml", Xml, false, 0, 4, "setting 'XQ' as code"},
        LineCase{"XmlUnknownCode", "xml/fallback.xml", Xml, false, 2, 6,
                 "could not find species code 'ZZZ9'"},
        LineCase{"XmlShortDbhList", "xml/stumps.xml", Xml, false, 1, 4,
                 "DBH list for stump sprouts should have 3"},
        LineCase{"XmlCount", "xml/huge_sp.xml", Xml, true, 0, 2, "The value of 'sp'"},
        LineCase{"Nek7Count", "varnek/counts.nek7", Nek7, true, 0, 8, "The value of 'Tree count'"},
        LineCase{"Def7NoLine", "varnek/lower_type.def7", DefCodes, true, 0, 0,
                 "The file is not recognized as a VARNEK DEF7 file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
