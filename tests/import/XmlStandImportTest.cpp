// The older XML stand file: one stand per file, fixtures by case.

#include "CaseNames.h"
#include "ImportFixture.h"

#include "import/xml/XmlNode.h"
#include "import/xml/XmlStandImport.h"
#include "platform/Messages.h"

namespace {

using D = CTAVRO3DataStructs;

struct StandCase
{
    const char* file;
    const char* name;
    const char* plots;
    QStringList warnings;
};

void PrintTo(const StandCase& c, std::ostream* os)
{
    *os << c.file;
}

class XmlStandImport : public ImportTest, public ::testing::WithParamInterface<StandCase>
{
};

TEST_P(XmlStandImport, ReadsTheStand)
{
    const StandCase& c = GetParam();
    const XmlStandImportResult r = ImportXmlStand(data, Fixture("xml", c.file));
    ASSERT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    ASSERT_EQ(data->stands.size(), 1u);
    EXPECT_EQ(data->stands[0]->name, QString::fromUtf8(c.name));
    EXPECT_EQ(Describe(data->stands[0].get()), QString::fromUtf8(c.plots));
    EXPECT_EQ(r.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, XmlStandImport,
    ::testing::Values(
        // Numeric and lower-case mnemonic codes; names in any case; a plot
        // without id keeps its number; counts as read, a negative one warned
        // of; "sp" 0 ignores the list.
        StandCase{"plain.xml", "North slope",
                  "A1: ACRU 3/2/1 [4.5 6]; ACSA3 5/0/0 | 2: FAGR -2/0/0",
                  {"Plot '2': the value '-2' in the column 's' is negative- read as -2"}},
        // A leading declaration encloses the stand; UTF-8 text and an entity.
        StandCase{"declaration.xml", "Crème & co", "1: ACRU 1/0/0", {}},
        // Declared 8-bit text with CR LF line ends.
        StandCase{"latin1.xml", "Crème", "1: ACRU 1/0/0", {}},
        // 16-bit text with a byte-order mark.
        StandCase{"utf16.xml", "Wide é", "W: ACRU 0/4/0", {}},
        // An unknown code falls back to the common name and sets the code.
        StandCase{"fallback.xml", "Fallback", "P: PRSE2 1/0/0; LIST2 0/0/2",
                  {"setting 'XQ' as code for Black CHERRY", "setting '77' as code for sweetgum",
                   "could not find species code 'ZZZ9' (no such tree) in plot P"}},
        // Short diameter lists are filled with zeros; longer ones stay whole.
        StandCase{"stumps.xml", "Stumps",
                  "S: ACRU 0/0/0 [7.5 0]; ACRU 0/0/0 [0 0 0]; ACRU 0/0/0 [0 3 0]; "
                  "ACRU 0/0/0 [2 0 5 8]",
                  {"DBH list for stump sprouts should have 2 values, but only has 1- filling "
                   "with zeros.",
                   "DBH list for stump sprouts should have 3 values, but only has 1- filling "
                   "with zeros.",
                   "Plot 'S': the value 'x' in the column 'dbhlist' is not a list of numbers with "
                   "decimal points- read as 0"}},
        // Counts, diameters and a numeric code that are not plain keep the
        // reading as written, each with its warning.
        StandCase{"values.xml", "Values",
                  "V: ACRU 12/12/0 [4.5 1000]; ACRU 1/0/-3 [0]; ACRU 2/7/0 [-3 0 12]; LIST2 4/0/0",
                  {"Plot 'V': the value '12abc' in the column 'm' is not a whole number- read as 12",
                   "Plot 'V': the value '0,5' in the column 'l' is not a whole number- read as 0",
                   "Plot 'V': the value '1e3' in the column 'dbhlist' is not a list of numbers "
                   "with decimal points- read as 1000",
                   "Plot 'V': the value '1e3' in the column 's' is not a whole number- read as 1",
                   "Plot 'V': the value 'TRUE' in the column 'm' is not a whole number- read as 0",
                   "Plot 'V': the value '-3' in the column 'l' is negative- read as -3",
                   "Plot 'V': the value '0,5' in the column 'dbhlist' is not a list of numbers "
                   "with decimal points- read as 0",
                   "Plot 'V': the value '2.7' in the column 's' is not a whole number- read as 2",
                   "Plot 'V': the value '-3' in the column 'dbhlist' is negative- read as -3",
                   "Plot 'V': the value 'TRUE' in the column 'dbhlist' is not a list of numbers "
                   "with decimal points- read as 0",
                   "Plot 'V': the value '12abc' in the column 'dbhlist' is not a list of numbers "
                   "with decimal points- read as 12",
                   "Plot 'V': the value '99999999999' in the column 'code' is not an index "
                   "(-2147483648 to 2147483647)- read as 2147483647",
                   "setting '99999999999' as code for sweetgum"}}),
    NameFromFile());

TEST_F(ImportTest, XmlFallbackSetsTheFileCodes)
{
    ASSERT_TRUE(ImportXmlStand(data, Fixture("xml", "fallback.xml")).ok());
    EXPECT_EQ(data->speciesBySymbol.value("PRSE2")->mnemonic, u"XQ");
    EXPECT_EQ(data->speciesBySymbol.value("LIST2")->numericCode, 77);
}

// An empty code is no code: the species found by its name keeps its codes.
TEST_F(ImportTest, XmlEmptyCodeSetsNoCode)
{
    TAVRO3_SpeciesStruct* sweetgum = data->speciesBySymbol.value("LIST2");
    D::SetNumericCode(sweetgum, 77);
    D::SetMnemonic(sweetgum, QStringLiteral("SG"));
    const XmlStandImportResult r = ImportXmlStand(data, Fixture("xml", "empty_code.xml"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(sweetgum->numericCode, 77);
    EXPECT_EQ(sweetgum->mnemonic, u"SG");
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
    EXPECT_EQ(Describe(data->stands[0].get()), QStringLiteral("E: LIST2 3/0/0"));
}

struct FailCase
{
    const char* file;
    bool parseError;
    const char* text;
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.file;
}

class XmlStandFailure : public ImportTest, public ::testing::WithParamInterface<FailCase>
{
};

// A failed read leaves the import object as it was: the stand it made is gone.
TEST_P(XmlStandFailure, LeavesNoStand)
{
    const FailCase& c = GetParam();
    D::NewStand(data);
    const XmlStandImportResult r = ImportXmlStand(data, Fixture("xml", c.file));
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.parseError, c.parseError);
    EXPECT_TRUE(r.errors[0].text.contains(QString::fromUtf8(c.text))) << r.errors[0].text.toStdString();
    EXPECT_EQ(data->stands.size(), 1u);
    EXPECT_EQ(data->stands[0]->name, u"Stand 1");
}

INSTANTIATE_TEST_SUITE_P(
    Files, XmlStandFailure,
    ::testing::Values(
        // The warnings of the parser fail the read too.
        FailCase{"unmatched_end.xml", true,
                 "'.\nWarning: Unmatched end tag\nAt line 4, column 26.\n"},
        FailCase{"stray_end.xml", true, "Error: Unmatched end tag\nAt line 2, column 14."},
        FailCase{"wrong_first.xml", true,
                 "Error: First Tag not found\nAt line 0, column 0.\n"
                 "First Tag should be 'TAVRO_STAND_DEFINITION'.\n"},
        FailCase{"bad_entity.xml", true, "Character code above 255"},
        FailCase{"empty.xml", true, "Error: No XML data"},
        FailCase{"missing.xml", true, "Error: File not found"},
        FailCase{"huge_sp.xml", false,
                 "The value of 'sp' in plot 1 (2000000000) is more than the file can hold"},
        FailCase{"overlong_sp.xml", false,
                 "The value of 'sp' in plot 1 (99999999999999999999) is more than the file can hold"}),
    NameFromFile());

// Bounds that keep a hostile file from taking many times its size: plots per
// stand, and warnings of one kind kept for the message.
TEST_F(ImportTest, XmlBoundsPlotsAndWarnings)
{
    const auto times = [](const QByteArray& piece, int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    const QByteArray plots = "<TAVRO_STAND_DEFINITION name='Many'>" +
                             times("<TAVRO_PLOT/>", 100001) + "</TAVRO_STAND_DEFINITION>";
    XmlStandImportResult r = ImportXmlStandBytes(data, plots, "many.xml");
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors[0], u"The file holds more than 100000 plots in one stand, more than can "
                           u"be imported- nothing was imported.");
    EXPECT_TRUE(data->stands.empty());

    const QByteArray rows = "<TAVRO_STAND_DEFINITION name='Rows'><TAVRO_PLOT id='P'>" +
                            times("<TAVRO_SPECIES code='ZZZ9' name='none'/>", 150) +
                            times("<TAVRO_SPECIES code='ACRU' sp='2'/>", 120) +
                            "<TAVRO_SPECIES code='ACRU' sp='1' dbhlist='4&apos; &quot;5&quot; "
                            "&apos;6'/>"
                            "</TAVRO_PLOT></TAVRO_STAND_DEFINITION>";
    r = ImportXmlStandBytes(data, rows, "rows.xml");
    ASSERT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    ASSERT_EQ(r.warnings.size(), 201);
    EXPECT_EQ(r.warnings[0], u"could not find species code 'ZZZ9' (none) in plot P");
    EXPECT_EQ(r.warnings[100], u"DBH list for stump sprouts should have 2 values, but only has "
                               u"1- filling with zeros.");
    EXPECT_EQ(r.warnings.last(), u"plus 70 more warnings");
    ASSERT_EQ(data->stands.size(), 1u);
    const auto& obs = data->stands[0]->plots.at(0)->observations;
    ASSERT_EQ(obs.size(), 121u);
    EXPECT_EQ(obs.back()->dbhList, (std::vector<double>{4, 5, 6}));
}

}  // namespace

// What one file declares holds for that file alone: a 16-bit file read after
// an 8-bit one keeps every character.
TEST_F(ImportTest, XmlEncodingDoesNotCarryOver)
{
    const int before = CXmlNode::Settings().encoding;
    ASSERT_TRUE(ImportXmlStand(data, Fixture("xml", "latin1.xml")).ok());
    ASSERT_TRUE(ImportXmlStand(data, Fixture("xml", "utf16_nonlatin.xml")).ok());
    ASSERT_EQ(data->stands.size(), 2u);
    EXPECT_EQ(data->stands[0]->name, u"Crème");
    EXPECT_EQ(data->stands[1]->name, u"\u0141\u0105ka \u03a9");
    EXPECT_EQ(CXmlNode::Settings().encoding, before);
}
