// The ZOL-3 data file: typed entries, versions of section names and plots,
// height completion, the stand import and the plant-list codes.

#include "CaseNames.h"
#include "ImportFixture.h"

#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "platform/Messages.h"

namespace {

// Checks the ZOL-3 reader at three depths: one typed entry split into value, id and type, the
// stand records built from a whole file, and the stands or species codes that an import puts into
// the shared data object. Tables of cases drive the entry test and the stand import test, while
// the other tests build bytes in memory or open fixture files. Several fixtures serve more than
// one depth, so changing one of them can move the expected records, the imported counts and the
// warning lines together.
struct ValueCase
{
    const char* entry;
    const char* value;
    int id;
    int type;
};

// GoogleTest finds PrintTo through the namespace of its argument and uses it to show a case.
// Without it the struct would be shown as raw bytes, which here are mostly pointers.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    PrintCaseText(c.entry, os);
    *os << " value ";
    PrintCaseText(c.value, os);
    *os << " id " << c.id << " type " << c.type;
}

class Zol3Value : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(Zol3Value, ValuePart)
{
    const ValueCase& c = GetParam();
    // No case expects -1, so an id or type that the parser leaves unwritten fails the test, even
    // for entries that have neither.
    int id = -1, type = -1;
    EXPECT_EQ(ParseZOL3Value(QString::fromUtf8(c.entry), &id, &type), QString::fromUtf8(c.value));
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(type, c.type);
}

// The value starts after the second comma, so "int, 3 , 5" gives " 5" with its blank kept, though
// the blanks around the id are ignored. With no comma the whole text is the value; with one comma
// the value is empty and the id is 0. A comma in quotes counts toward the start of the value:
// "a,b",2,c gives 2,c, while the id is still 2. A leading word that is not a known type gives type
// 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, Zol3Value,
    ::testing::Values(ValueCase{"str,7,Stand 12", "Stand 12", 7, 4},
                      ValueCase{"Stand 12", "Stand 12", 0, 0},
                      ValueCase{"str,7", "", 0, 0},
                      ValueCase{"int, 3 , 5", " 5", 3, 1},
                      ValueCase{"str,1,\"Smith, J\"", "\"Smith, J\"", 1, 4},
                      ValueCase{"\"a,b\",2,c", "2,c", 2, 0},
                      ValueCase{"dblint,1,x", "x", 1, 3},
                      ValueCase{"", "", 0, 0}));

// The stand reader takes the value part of an entry as ParseZOL3Value does,
// quoted commas included, whether the text is short or long.
TEST(Zol3Value, StandReaderTakesTheSameValuePart)
{
    // Besides well-formed entries the list has quotes that close late, never close or start inside
    // a word, because that is where two separate ways of finding the value could drift apart. One
    // entry is longer than sixteen bytes to cover long text as well.
    const char* entries[] = {"str,7,Stand 12",    "Stand 12",       "str,7",
                             "int, 3 , 5",        "str,1,\"Smith, J\"", "\"a,b\",2,c",
                             "\"a,b\" c",         "x\",\"y,z",        "str,\"1,x",
                             "a,b,c,d",           "str,12,an origin longer than sixteen bytes",
                             "a\"b,c\",d,e,f"};
    // Each level states how many children it has, and each section name repeats the indexes of its
    // parents, so the counts and the names must agree for the observations to be reached. The
    // version is 3.26.0 because the understory plot of a 3.25.0 file is not read. The observation
    // count comes from the array, so an entry can be added there alone.
    QByteArray bytes = "ZOL-3 data file\n3.26.0\n[zol_file]\nStand Count=1\n"
                       "[stand_snapshot: 0,-1]\nCluster Count=1\n"
                       "[cluster: 0,-1,0]\nUnderstory Plot Count=1\n"
                       "[under_plot: 0,-1,0,0]\nObservation Count=" +
                       QByteArray::number(int(std::size(entries))) + "\n";
    for (int i = 0; i < int(std::size(entries)); ++i)
        bytes += "[under_obs: 0,-1,0,0,0," + QByteArray::number(i) + "]\nunder_obs_origin=" +
                 entries[i] + "\nunder_obs_id=" + entries[i] + "\n";
    ZOL3File file(NewZOL3File());
    ASSERT_TRUE(ReadZOL3StandsBytes(file.get(), bytes, QString()));
    ASSERT_EQ(file->stands.size(), 1u);
    const auto& obs = file->stands[0]->plots.at(0)->observations;
    ASSERT_EQ(obs.size(), std::size(entries));
    // The expected text comes from ParseZOL3Value itself, not from literals, so this loop proves
    // only that both ways agree; the Entries cases above fix what the value is.
    for (size_t i = 0; i < obs.size(); ++i) {
        const QString expected = ParseZOL3Value(QString::fromLatin1(entries[i]));
        EXPECT_EQ(obs[i]->origin, expected) << entries[i];
        EXPECT_EQ(obs[i]->id, expected) << entries[i];
    }
}

// The default depends on the full key, not just on the kind of field: a missing under_obs_count is
// 1 and a missing ground_obs_count is 0, and alive is likewise true for one and false for the
// other.
TEST(Zol3Fields, DefaultsByKey)
{
    // Without a record every field gives its default.
    EXPECT_EQ(GetZOL3Text(nullptr, "s", "under_obs_spp"), u"ZOL999");
    EXPECT_EQ(GetZOL3Text(nullptr, "s", "ground_obs_spp"), u"");
    EXPECT_TRUE(GetZOL3Bool(nullptr, "s", "under_obs_alive"));
    EXPECT_FALSE(GetZOL3Bool(nullptr, "s", "ground_obs_alive"));
    EXPECT_EQ(GetZOL3Int(nullptr, "s", "under_obs_count"), 1);
    EXPECT_EQ(GetZOL3Int(nullptr, "s", "ground_obs_count"), 0);
    EXPECT_EQ(GetZOL3Double(nullptr, "s", "inventory_under_size"), 0.01);
    EXPECT_EQ(GetZOL3Double(nullptr, "s", "height_class_max"), 0.0);
}

// Ground plots complete their heights from the height classes or the diameter.
TEST(Zol3File, GroundHeightsAndClassCodes)
{
    ZOL3File file(NewZOL3File());
    ASSERT_TRUE(ReadZOL3Stands(file.get(), TestDataPath("import/zol/ground_3_25.zol3")));
    EXPECT_EQ(file->version, u"3.25.0");
    ASSERT_EQ(file->stands.size(), 1u);
    const ZOL3_StandStruct* s = file->stands[0].get();
    ASSERT_EQ(s->heightClasses.size(), 2u);
    EXPECT_EQ(s->heightClasses[0]->code, 1);
    EXPECT_EQ(s->heightClasses[1]->code, 9);
    ASSERT_EQ(s->plots.size(), 1u);  // the understory plot of a 3.25.0 file is not read
    EXPECT_EQ(s->plots[0]->plotId, u"G1");
    const auto& o = s->plots[0]->observations;
    ASSERT_EQ(o.size(), 5u);
    // The three arrays run side by side with the observations: the third one has height 1.5, dbh
    // 0.1 and count 5. The ground_3_25.zol3 case of Zol3Stands imports the same five, so a change
    // in the completed heights also moves counts there.
    const double heights[] = {5.0, 2.0, 1.5, 4.0, 15.0};
    const double dbhs[] = {0.1, 0.05, 0.1, 2.0, 0.5};
    const int counts[] = {3, 4, 5, 6, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(o[i]->height, heights[i]) << i;
        EXPECT_EQ(o[i]->dbh, dbhs[i]) << i;
        EXPECT_EQ(o[i]->count, counts[i]) << i;
        EXPECT_FALSE(o[i]->alive) << i;
    }
}

TEST(Zol3File, BannerAndVersion)
{
    QString version;
    EXPECT_TRUE(IsZOL3DataFile(TestDataPath("import/zol/understory_3_26.zol3"), &version));
    EXPECT_EQ(version, u"3.26.0");
    // The same string is passed again while it still holds 3.26.0, so the empty result shows that
    // a file with a banner but no version clears it.
    EXPECT_TRUE(IsZOL3DataFile(TestDataPath("import/zol/short.zol3"), &version));
    EXPECT_EQ(version, u"");
    EXPECT_FALSE(IsZOL3DataFile(TestDataPath("import/zol/banner_lower.zol3")));
    EXPECT_FALSE(IsZOL3DataFile(TestDataPath("import/zol/banner_blank.zol3")));
    EXPECT_FALSE(IsZOL3DataFile(TestDataPath("import/zol/missing.zol3")));
}

// A null stands text selects the failing branch of the test. An empty one is different: the file
// is read without error and holds no stand, as with short.zol3.
struct StandsCase
{
    const char* file;
    const char* stands;  // "name (plot size): plots" joined by " || "; null: the read fails
    const char* error;   // after "Could not open file", when the read fails
};

void PrintTo(const StandsCase& c, std::ostream* os)
{
    *os << c.file;
}

class Zol3Stands : public ImportTest, public ::testing::WithParamInterface<StandsCase>
{
};

TEST_P(Zol3Stands, Import)
{
    const StandsCase& c = GetParam();
    const ReadProblems r = ImportZol3Stands(data, Fixture("zol", c.file));
    if (!c.stands) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.errors.value(0), u"Could not open file");
        EXPECT_EQ(r.errors.value(1), QString::fromUtf8(c.error));
        // A refused count must leave nothing behind, not even a stand made before the error was
        // met.
        EXPECT_TRUE(data->stands.empty());
        return;
    }
    ASSERT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    // All stands go into one string, so a missing, extra or misplaced stand shows up in a single
    // comparison. With no stands the join is empty, which matches the empty text of short.zol3.
    QStringList got;
    for (const auto& s : data->stands)
        got.append(s->name + QStringLiteral(" (") + QString::number(s->plotSize) +
                   QStringLiteral("): ") + Describe(s.get()));
    EXPECT_EQ(got.join(QStringLiteral(" || ")), QString::fromUtf8(c.stands));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Zol3Stands,
    ::testing::Values(
        // Understory plots of two clusters numbered on; the size limits 2.0,
        // 4.0 and 1.5 are strict; unknown species skipped; a typed count is 0.
        StandsCase{"understory_3_26.zol3",
                   "North \"A\" (0.02): 1: ACRU 7/0/0; ACSA3 0/1/0 | "
                   "2: ACSA3 0/2/0; ACRU 0/0/4; ACRU 0/0/0 | 3: "
                   " ||  (0.01): ",
                   nullptr},
        StandsCase{"ground_3_25.zol3",
                   "Ground (0.01): 1: ACRU 0/0/0; ACRU 0/4/0; ACRU 5/0/0; ACRU 0/0/6; ACRU 0/0/0",
                   nullptr},
        StandsCase{"spaced_3_24.zol3", "Old (0.005): 1: ACSA3 2/0/0", nullptr},
        StandsCase{"short.zol3", "", nullptr},
        StandsCase{"banner_lower.zol3", nullptr,
                   "The file is not a ZOL-3 data file: its first line is not 'ZOL-3 data file'."},
        StandsCase{"zeros.zol3", nullptr,
                   "The file is not a ZOL-3 data file: its first line is not 'ZOL-3 data file'."},
        StandsCase{"huge_count.zol3", nullptr,
                   "The value of 'Stand Count' in section 'zol_file' (2000000000) is more than "
                   "the file can hold"},
        // The count as the file writes it, not as far as an int reaches.
        StandsCase{"overlong_count.zol3", nullptr,
                   "The value of 'Stand Count' in section 'zol_file' (99999999999999999999) is more "
                   "than the file can hold"},
        StandsCase{"missing.zol3", nullptr, ""}),
    NameFromFile());

TEST_F(ImportTest, Zol3PlantCodes)
{
    using D = CTAVRO3DataStructs;
    ASSERT_TRUE(ImportZol3SpeciesCodes(data, Fixture("zol", "plants_3_26.zol3")).ok());
    EXPECT_EQ(data->speciesBySymbol.value("ACRU")->mnemonic, u"RM2");
    EXPECT_EQ(data->speciesBySymbol.value("ACSA3")->numericCode, 42);
    EXPECT_EQ(data->speciesBySymbol.value("ACSA3")->mnemonic, u"SM");
    EXPECT_EQ(data->speciesBySymbol.value("FAGR")->mnemonic, u"AB");
    // The lookup by text shows that the new code can be found as well as stored: the digits in
    // "42" match the numeric code.
    EXPECT_EQ(D::FindSpecies(data, "42"), data->speciesBySymbol.value("ACSA3"));

    // The spaced names of an older file.
    ASSERT_TRUE(ImportZol3SpeciesCodes(data, Fixture("zol", "spaced_3_24.zol3")).ok());
    EXPECT_EQ(data->speciesBySymbol.value("ACRU")->mnemonic, u"RM2");
}

// An all-digit code too large for a numeric code is skipped, with a warning
// that names its line; the species keeps the code it had.
TEST_F(ImportTest, Zol3PlantCodeTooLargeIsSkipped)
{
    using D = CTAVRO3DataStructs;
    TAVRO3_SpeciesStruct* acru = data->speciesBySymbol.value("ACRU");
    const int before = acru->numericCode;
    SpeciesCodeCounts counts;
    const ReadProblems r =
        ImportZol3SpeciesCodes(data, Fixture("zol", "overflow_code.zol3"), &counts);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.warnings, QStringList{"Line 7: the code '99999999999' of 'ACRU' is too large for "
                                      "a numeric code and was skipped"});
    EXPECT_EQ(acru->numericCode, before);
    // The largest int is a valid code, as the ACSA3 check below shows, so a too large code cut
    // down to that limit would look like a real one. This line rules that out for ACRU.
    EXPECT_NE(acru->numericCode, 2147483647);
    EXPECT_EQ(data->speciesBySymbol.value("ACSA3")->numericCode, 2147483647);
    EXPECT_EQ(D::FindSpecies(data, "AB"), data->speciesBySymbol.value("FAGR"));
    EXPECT_EQ(counts.numeric, 1);
    EXPECT_EQ(counts.mnemonic, 1);

    SpeciesCodeCounts plain;
    ASSERT_TRUE(ImportZol3SpeciesCodes(data, Fixture("zol", "plants_3_26.zol3"), &plain).ok());
    EXPECT_EQ(plain.numeric, 1);
    EXPECT_EQ(plain.mnemonic, 1);
}

}  // namespace

// Values the user entered that are not plain keep the reading as written,
// each warned of at its line; section counts are no such values, and an
// entry with one comma ("0,5") is no value at all: the key's default.
TEST_F(ImportTest, Zol3ValuesReadAsWrittenAndWarned)
{
    ZOL3File file(NewZOL3File());
    ASSERT_TRUE(ReadZOL3Stands(file.get(), Fixture("zol", "values_3_26.zol3")));
    ASSERT_EQ(file->stands.size(), 1u);
    const ZOL3_StandStruct* s = file->stands[0].get();
    EXPECT_EQ(s->plotSize, 0.0);
    ASSERT_EQ(s->heightClasses.size(), 1u);
    EXPECT_EQ(s->heightClasses[0]->upper, 0.0);
    EXPECT_EQ(s->heightClasses[0]->code, 2);
    ASSERT_EQ(s->plots.size(), 1u);
    const auto& o = s->plots[0]->observations;
    struct Row
    {
        int count;
        double height;
        double dbh;
        int heightClass;
    };
    // The same text reads differently by the type of its field: 1e3 is 1000 as the height in the
    // first row, but 1 as the count in the fourth, since a whole number stops at the first
    // character that is not a digit. In the same way 12abc gives 12 and TRUE gives 0. Negative
    // values are kept, not raised to zero.
    const Row rows[] = {{12, 1000, 0, 0}, {0, -3, -3, 0}, {-3, 1, 0, 1}, {1, 2.5, 0, 0}, {3, 0.75, 0.2, 0}};
    ASSERT_EQ(o.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(o[i]->count, rows[i].count) << i;
        EXPECT_EQ(o[i]->height, rows[i].height) << i;
        EXPECT_EQ(o[i]->dbh, rows[i].dbh) << i;
        EXPECT_EQ(o[i]->heightClass, rows[i].heightClass) << i;
    }
    const QStringList warnings = {
        "Line 14: the value '0,5' in the column 'inventory_under_size' is not a number with a decimal "
        "point- read as 0",
        "Line 10: the value 'TRUE' in the column 'height_class_max' is not a number with a decimal point- "
        "read as 0",
        "Line 12: the value '2.7' in the column 'height_class_code' is not a whole number- read as 2",
        "Line 23: the value '12abc' in the column 'under_obs_count' is not a whole number- read as 12",
        "Line 24: the value '1e3' in the column 'under_obs_height' is not a number with a decimal point- "
        "read as 1000",
        "Line 28: the value 'TRUE' in the column 'under_obs_count' is not a whole number- read as 0",
        "Line 30: the value '-3' in the column 'under_obs_dbh' is negative- read as -3",
        "Line 33: the value '-3' in the column 'under_obs_count' is negative- read as -3",
        "Line 35: the value '1e3' in the column 'under_obs_height_class' is not a whole number- read as 1",
        "Line 38: the value '1e3' in the column 'under_obs_count' is not a whole number- read as 1",
    };
    EXPECT_EQ(file->warnings.texts(), warnings);
    // The import passes on the warnings of the reader unchanged and in the same order, and adds
    // none of its own for this file.
    EXPECT_EQ(ImportZol3Stands(data, Fixture("zol", "values_3_26.zol3")).warnings.texts(), warnings);
}
