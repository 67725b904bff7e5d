// Shape checks of the built-in species list, code sets and area units.

#include "model/BuiltinTable.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// A missing column is reported with its name, but the failure is non-fatal and the index found is
// still returned to the caller.
int Col(const TsvTable& t, const char* name)
{
    const int c = t.Column(QString::fromLatin1(name));
    EXPECT_GE(c, 0) << name;
    return c;
}

// Reads one cell by zero-based row and column name. It looks the name up on each call and checks
// nothing itself, so the row must be in range and the column must exist.
QString Cell(const TsvTable& t, int row, const char* column)
{
    return t.rows[row][t.Column(QString::fromLatin1(column))];
}

// One expected row of the species table whose origin is "given". The test compares the three texts
// exactly with the row at the stated position.
struct GivenSpecies
{
    // Counted from 1, so the test reads rows[row - 1]: ABAM with 1 is rows[0], and VIPR with 335
    // is rows[334], the last one.
    int row;
    const char* symbol;
    const char* commonName;
    const char* scientificName;
};

// This list has to be complete, because the test also compares its length with the number of rows
// marked "given". Marking another row so in the table needs an entry here, and inserting a row
// shifts the positions of those after it.
const GivenSpecies kGivenSpecies[] = {
        {1, "ABAM", "Pacific silver fir", "Abies amabilis"},
        {7, "ABIES", "fir", "Abies"},
        {9, "ABLAA", "corkbark fir", "Abies lasiocarpa var. arizonica"},
        {12, "ACACI", "acacia", "Acacia"},
        {14, "ACER", "maple", "Acer"},
        {29, "AESCU", "buckeye", "Aesculus"},
        {31, "AILAN", "ailanthus", "Ailanthus"},
        {33, "ALINR", "speckled alder", "Alnus incana ssp. rugosa"},
        {34, "ALNUS", "alder", "Alnus"},
        {38, "AMELA", "serviceberry", "Amelanchier"},
        {39, "ARBUT", "madrone", "Arbutus"},
        {50, "BETUL", "birch", "Betula"},
        {64, "CARYA", "hickory", "Carya"},
        {66, "CATAL", "catalpa", "Catalpa"},
        {72, "CELTI", "hackberry", "Celtis"},
        {77, "CHAMA4", "cedar", "Chamaecyparis"},
        {81, "CHRYS15", "chinquapin", "Chrysolepis"},
        {96, "CRATA", "hawthorn", "Crataegus"},
        {98, "CUPRE", "cypress", "Cupressus"},
        {102, "EUCAL", "gum", "Eucalyptus"},
        {105, "FRAXI", "ash", "Fraxinus"},
        {111, "GAYLU", "huckleberry", "Gaylussacia"},
        {116, "HALES", "silverbell", "Halesia"},
        {118, "ILEX", "holly", "Ilex"},
        {127, "JUGLA", "walnut", "Juglans"},
        {130, "JUNIP", "juniper", "Juniperus"},
        {146, "LONIC", "honeysuckle", "Lonicera"},
        {149, "MAGNO", "magnolia", "Magnolia"},
        {151, "MALUS", "apple", "Malus"},
        {158, "MORUS", "mulberry", "Morus"},
        {162, "NYSSA", "tupelo", "Nyssa"},
        {170, "PHOTI", "chokeberry", "Photinia"},
        {179, "PICEA", "spruce", "Picea"},
        {200, "PINUS", "pine", "Pinus"},
        {218, "PLATA", "sycamore", "Platanus"},
        {230, "POPUL", "cottonwood", "Populus"},
        {235, "PROSO", "mesquite", "Prosopis"},
        {238, "PRUNU", "plum", "Prunus"},
        {240, "PSEUD7", "Douglas-fir", "Pseudotsuga"},
        {242, "PSME", "Douglas-fir", "Pseudotsuga menziesii"},
        {254, "QUERC", "oak", "Quercus"},
        {276, "QUPR2", "chestnut oak", "Quercus montana"},
        {286, "RHAMN", "buckthorn", "Rhamnus"},
        {290, "RHODO", "rhododendron", "Rhododendron"},
        {296, "SALIX", "willow", "Salix"},
        {312, "TILIA", "basswood", "Tilia"},
        {320, "TSUGA", "hemlock", "Tsuga"},
        {324, "ULMUS", "elm", "Ulmus"},
        {335, "VIPR", "blackhaw", "Viburnum prunifolium"},
};

// Symbols of the species with a four-word scientific name, in table order. The test collects such
// symbols while walking the rows and compares the two lists as a whole, so order matters as much
// as content.
const char* const kVarieties[] = {"ABLAA", "ALINR", "BEPAC", "CAPUO", "CEMOG", "CEMOP", "COSES", "JUVIS", "POBAT", "PODEM", "QUSIS", "SANIC4", "VINUC", "VIOPA2"};

TEST(SpeciesTable, ShapeAndGivenRows)
{
    const TsvTable& t = BuiltinTable("species");
    // Fatal on purpose: the given rows are read further down by fixed positions up to 335, which
    // must exist.
    ASSERT_EQ(t.rows.size(), 335);
    const int sym = Col(t, "symbol"), com = Col(t, "commonName"), sci = Col(t, "scientificName"),
              org = Col(t, "origin");
    // One capital followed by three to six capitals or digits, so a symbol has 4 to 7 characters.
    // These are the same lengths that are tallied in byLength.
    const QRegularExpression symbolShape(QStringLiteral("^[A-Z][A-Z0-9]{3,6}$"));
    QMap<int, int> byLength;
    int withDigits = 0, genus = 0;
    QSet<QString> seen;
    QStringList varieties;
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        const QStringList& r = t.rows[i];
        SCOPED_TRACE(r[sym].toStdString());
        EXPECT_TRUE(symbolShape.match(r[sym]).hasMatch());
        ++byLength[int(r[sym].size())];
        withDigits += r[sym].contains(QRegularExpression(QStringLiteral("[0-9]"))) ? 1 : 0;
        // The first row has no predecessor to compare with. For the others the comparison is
        // strict, so equal neighbours fail too, and digits sort before letters because QString
        // compares character codes.
        if (i > 0) {
            EXPECT_LT(t.rows[i - 1][sym], r[sym]);  // ordinal ascending
        }
        // Symbols must stay distinct even when case is ignored, which the ordinal comparison above
        // would not show by itself.
        EXPECT_FALSE(seen.contains(r[sym].toLower()));
        seen.insert(r[sym].toLower());
        EXPECT_FALSE(r[com].isEmpty());
        EXPECT_LE(r[com].size(), 28);
        EXPECT_LE(r[sci].size(), 39);
        // The word count tells the kind of name: "Abies" has 1, "Abies amabilis" 2 and "Abies
        // lasiocarpa var. arizonica" 4. A doubled space gives an extra empty word, so "Abies
        // amabilis" would count 3 and fail.
        const QStringList words = r[sci].split(u' ');
        if (words.size() == 1) {
            ++genus;
        } else if (words.size() == 4) {
            EXPECT_TRUE(words[2] == u"var." || words[2] == u"ssp.");
            varieties.append(r[sym]);
        } else {
            EXPECT_EQ(words.size(), 2);
        }
        EXPECT_TRUE(words[0][0].isUpper());
        EXPECT_TRUE(r[org] == u"given" || r[org] == u"supplied");
    }
    // The four counts add up to the 335 rows, 165 + 156 + 13 + 1. Comparing the whole map also
    // fails on a length that is not listed.
    EXPECT_EQ(byLength, (QMap<int, int>{{4, 165}, {5, 156}, {6, 13}, {7, 1}}));
    EXPECT_EQ(withDigits, 120);
    // With 43 one-word names and the 14 varieties, 278 two-word names remain of the 335.
    EXPECT_EQ(genus, 43);
    QStringList expected;
    for (const char* v : kVarieties)
        expected.append(QString::fromLatin1(v));
    EXPECT_EQ(varieties, expected);

    int given = 0;
    for (const GivenSpecies& g : kGivenSpecies) {
        const QStringList& r = t.rows[g.row - 1];
        EXPECT_EQ(r[sym], QLatin1StringView(g.symbol));
        EXPECT_EQ(r[com], QLatin1StringView(g.commonName));
        EXPECT_EQ(r[sci], QLatin1StringView(g.scientificName));
        EXPECT_EQ(r[org], u"given");
        ++given;
    }
    // The loop above showed that each listed row is marked "given". Equal totals then mean that no
    // row outside the list carries that mark.
    EXPECT_EQ(std::count_if(t.rows.begin(), t.rows.end(),
                            [&](const QStringList& r) { return r[org] == u"given"; }),
              given);
}

// A species symbol with the letter code and number expected for it in the tavroMnemonic and
// tavroNumeric columns.
struct ProgramCode
{
    const char* symbol;
    const char* mnemonic;
    int numeric;
};

// The 87 entries equal the filled count that the test expects for the tavro columns. Since each
// entry has a nonzero number, the list and the count together leave no room for a further code in
// the table. The lowest number, 10, and the highest, 975, are also the bounds stated there.
const ProgramCode kProgramCodes[] = {
        {"ABIES", "FR", 10},
        {"ACBA3", "FM", 311},
        {"ACNE2", "BE", 313},
        {"ACRU", "RM", 316},
        {"ACSA2", "SV", 317},
        {"ACSA3", "SM", 318},
        {"AESCU", "BU", 330},
        {"BELE", "SB", 372},
        {"BETUL", "BB", 370},
        {"CACA18", "AH", 391},
        {"CARYA", "HI", 400},
        {"CATAL", "CA", 450},
        {"CECA4", "RD", 471},
        {"CELTI", "HB", 460},
        {"COFL2", "DW", 491},
        {"DIVI5", "PS", 521},
        {"FAGR", "AB", 531},
        {"FRAM2", "WA", 541},
        {"FRAXI", "AS", 540},
        {"FRNI", "BA", 543},
        {"FRPE", "GA", 544},
        {"GLTR", "HL", 552},
        {"GOLA", "LB", 555},
        {"HALES", "HA", 580},
        {"ILOP", "HY", 591},
        {"JUCI", "BN", 601},
        {"JUNI", "WN", 602},
        {"JUNIP", "JU", 57},
        {"LIST2", "SU", 611},
        {"LITU", "YP", 621},
        {"MAAC", "CT", 651},
        {"MAGNO", "MG", 650},
        {"MAGR4", "MS", 652},
        {"MALUS", "AP", 660},
        {"MAMA2", "ML", 654},
        {"MAVI2", "MV", 653},
        {"MORUS", "MB", 680},
        {"NYAQ2", "WT", 691},
        {"NYBI", "TS", 694},
        {"NYSY", "BG", 693},
        {"OSVI", "HH", 701},
        {"OXAR", "SD", 711},
        {"PEBO", "RA", 721},
        {"PICEA", "PI", 90},
        {"PICL", "PU", 107},
        {"PIEC2", "SP", 110},
        {"PIEL", "SA", 111},
        {"PIGL2", "SR", 115},
        {"PIPA2", "LL", 121},
        {"PIPU5", "TM", 123},
        {"PIRI", "PP", 126},
        {"PISE", "PD", 128},
        {"PIST", "WP", 129},
        {"PITA", "LP", 131},
        {"PIVI2", "VP", 132},
        {"PLOC", "SY", 731},
        {"POGR4", "BT", 743},
        {"POPUL", "CW", 740},
        {"PRSE2", "BC", 762},
        {"QUAL", "WO", 802},
        {"QUCO2", "SO", 806},
        {"QUFA", "SK", 812},
        {"QULA2", "TO", 819},
        {"QULA3", "LK", 820},
        {"QULY", "OV", 822},
        {"QUMA3", "BJ", 824},
        {"QUMI", "SN", 825},
        {"QUMU", "CK", 826},
        {"QUNI", "WK", 827},
        {"QUPA5", "CB", 813},
        {"QUPR2", "CO", 832},
        {"QURU", "RO", 833},
        {"QUSH", "QS", 834},
        {"QUST", "PO", 835},
        {"QUVE", "BO", 837},
        {"QUVI", "LO", 838},
        {"ROPS", "BK", 901},
        {"SAAL5", "SS", 931},
        {"SALIX", "WI", 920},
        {"TAAS", "PC", 222},
        {"TADI2", "BY", 221},
        {"TILIA", "BW", 950},
        {"TSUGA", "HM", 260},
        {"ULAL", "WE", 971},
        {"ULAM", "AE", 972},
        {"ULMUS", "EL", 970},
        {"ULRU", "RL", 975},
};

// The expected codes of one species across the sets other than tavro. An empty mnemonic with
// number 0 means that the species has no code in that set; zol, qobEast and qobWest have numbers
// only.
struct TellingCodes
{
    const char* symbol;
    const char* varnekMnemonic;
    int varnekNumeric, zol, qobEast, qobWest;
    const char* qxMnemonic;
    int qxNumeric;
    const char* qwMnemonic;
    int qwNumeric;
    const char* qvMnemonic;
    int qvNumeric;
};

// Samples in which the sets disagree or leave gaps. MALUS is 661 in zol but 660 in both qob
// columns, QUERC has no qobEast number, and ACNE2 is written BEM in one set and BE in the others.
const TellingCodes kTellingCodes[] = {
        {"ABAM", "", 0, 11, 0, 11, "", 0, "", 0, "", 0},
        {"ABBA", "BF", 12, 12, 12, 0, "BF", 8, "BF", 1, "", 0},
        {"ABIES", "", 0, 10, 10, 0, "", 0, "", 0, "FR", 1},
        {"ACNE2", "BEM", 313, 313, 313, 313, "BE", 50, "BE", 99, "BE", 19},
        {"JUNIP", "", 0, 60, 60, 0, "", 0, "OC", 15, "JU", 2},
        {"MALUS", "CRB", 660, 661, 660, 660, "AP", 58, "AP", 83, "AP", 51},
        {"POAN3", "", 0, 753, 753, 749, "", 0, "", 0, "", 0},
        {"QUERC", "O", 800, 850, 0, 800, "", 0, "OK", 59, "", 0},
        {"QURU", "NRO", 833, 833, 833, 0, "RO", 34, "RO", 67, "RO", 75},
};

// What one code set must look like over the whole table: its column names, how many species have a
// code, and the inclusive range of the nonzero numbers.
struct CodeColumn
{
    const char* mnemonic;  // null for a numeric-only set
    const char* numeric;
    int filled, low, high;
    // The value 2 is also taken as the exact length. With 3, shorter codes are allowed, such as
    // "O", "BF" and "BEM" in the varnek set. It is 0 and unused where there is no mnemonic column.
    int mnemonicMaxLength;
};

TEST(SpeciesCodeTable, ShapeAndGivenCells)
{
    const TsvTable& codes = BuiltinTable("species_codes");
    const TsvTable& species = BuiltinTable("species");
    // Both tables need the same number of rows, because the next loop walks them side by side and
    // requires the same symbol at each position.
    ASSERT_EQ(codes.rows.size(), 335);
    for (qsizetype i = 0; i < codes.rows.size(); ++i)
        ASSERT_EQ(Cell(codes, int(i), "symbol"), Cell(species, int(i), "symbol"));

    const CodeColumn columns[] = {
        {"tavroMnemonic", "tavroNumeric", 87, 10, 975, 2},
        {"varnekMnemonic", "varnekNumeric", 126, 12, 998, 3},
        {nullptr, "zolNumeric", 335, 10, 990, 0},
        {nullptr, "qobEastNumeric", 194, 10, 986, 0},
        {nullptr, "qobWestNumeric", 111, 11, 990, 0},
        {"jyrQxMnemonic", "jyrQxNumeric", 63, 1, 68, 2},
        {"jyrQwMnemonic", "jyrQwNumeric", 104, 1, 108, 2},
        {"jyrQvMnemonic", "jyrQvNumeric", 87, 1, 87, 2},
    };
    const QRegularExpression capitals(QStringLiteral("^[A-Z]+$"));
    for (const CodeColumn& c : columns) {
        SCOPED_TRACE(c.numeric);
        const int num = Col(codes, c.numeric);
        // The value -1 marks a numeric-only set, and the mnemonic checks below are skipped for it.
        const int mn = c.mnemonic ? Col(codes, c.mnemonic) : -1;
        QSet<int> numbers;
        QSet<QString> mnemonics;
        int filled = 0;
        for (const QStringList& r : codes.rows) {
            // toInt also returns 0 for text that is no number, so ok is what separates a real "0"
            // from a blank or malformed cell.
            bool ok = false;
            const int n = r[num].toInt(&ok);
            ASSERT_TRUE(ok) << r[num].toStdString();
            // Zero means that the species has no code in this set. The mnemonic must then be blank
            // too, and the row stays out of the range and uniqueness checks, since many species
            // share the zero.
            if (n == 0) {
                if (mn >= 0) {
                    EXPECT_TRUE(r[mn].isEmpty()) << r[0].toStdString();
                }
                continue;
            }
            ++filled;
            EXPECT_GE(n, c.low);
            EXPECT_LE(n, c.high);
            // Numbers are unique within one set only. Across sets they may repeat: ACNE2 is 313 in
            // the varnek, zol and both qob columns.
            EXPECT_FALSE(numbers.contains(n)) << n;
            numbers.insert(n);
            if (mn >= 0) {
                const QString& m = r[mn];
                // The pattern needs at least one letter, so a nonzero number with a blank mnemonic
                // fails here.
                EXPECT_TRUE(capitals.match(m).hasMatch()) << r[0].toStdString();
                EXPECT_LE(m.size(), c.mnemonicMaxLength);
                if (c.mnemonicMaxLength == 2) {
                    EXPECT_EQ(m.size(), 2);
                }
                EXPECT_FALSE(mnemonics.contains(m)) << m.toStdString();
                mnemonics.insert(m);
            }
        }
        // For the tavro set 87 rows are filled, which leaves 248 of the 335 with zero.
        EXPECT_EQ(filled, c.filled);
    }

    // The program's own set, whole.
    QHash<QString, int> row;
    for (qsizetype i = 0; i < codes.rows.size(); ++i)
        row.insert(codes.rows[i][0], int(i));
    for (const ProgramCode& p : kProgramCodes) {
        // An unknown symbol gives -1, and the assertion stops the test before that could be used
        // as a row index.
        const int i = row.value(QLatin1StringView(p.symbol), -1);
        ASSERT_GE(i, 0) << p.symbol;
        EXPECT_EQ(Cell(codes, i, "tavroMnemonic"), QLatin1StringView(p.mnemonic));
        EXPECT_EQ(Cell(codes, i, "tavroNumeric").toInt(), p.numeric);
    }
    for (const TellingCodes& tc : kTellingCodes) {
        SCOPED_TRACE(tc.symbol);
        const int i = row.value(QLatin1StringView(tc.symbol), -1);
        ASSERT_GE(i, 0);
        EXPECT_EQ(Cell(codes, i, "varnekMnemonic"), QLatin1StringView(tc.varnekMnemonic));
        EXPECT_EQ(Cell(codes, i, "varnekNumeric").toInt(), tc.varnekNumeric);
        EXPECT_EQ(Cell(codes, i, "zolNumeric").toInt(), tc.zol);
        EXPECT_EQ(Cell(codes, i, "qobEastNumeric").toInt(), tc.qobEast);
        EXPECT_EQ(Cell(codes, i, "qobWestNumeric").toInt(), tc.qobWest);
        EXPECT_EQ(Cell(codes, i, "jyrQxMnemonic"), QLatin1StringView(tc.qxMnemonic));
        EXPECT_EQ(Cell(codes, i, "jyrQxNumeric").toInt(), tc.qxNumeric);
        EXPECT_EQ(Cell(codes, i, "jyrQwMnemonic"), QLatin1StringView(tc.qwMnemonic));
        EXPECT_EQ(Cell(codes, i, "jyrQwNumeric").toInt(), tc.qwNumeric);
        EXPECT_EQ(Cell(codes, i, "jyrQvMnemonic"), QLatin1StringView(tc.qvMnemonic));
        EXPECT_EQ(Cell(codes, i, "jyrQvNumeric").toInt(), tc.qvNumeric);
    }

    // The third growth-simulator set is the program's own set under variant numbers.
    for (const QStringList& r : codes.rows) {
        EXPECT_EQ(r[Col(codes, "jyrQvMnemonic")], r[Col(codes, "tavroMnemonic")]) << r[0].toStdString();
        // The numbers themselves differ, so only presence is compared: ABIES is 10 in the tavro
        // set and 1 in the jyrQv set, while a species without one must lack the other.
        EXPECT_EQ(r[Col(codes, "jyrQvNumeric")] == u"0", r[Col(codes, "tavroNumeric")] == u"0");
    }

    // Every cell says where it comes from.
    const QSet<QString> origins{QStringLiteral("given"), QStringLiteral("derived"),
                                QStringLiteral("supplied")};
    // The columns are found by their ending, so a further column whose name ends in "Origin" is
    // checked without a change here. The match is case-sensitive.
    for (qsizetype c = 0; c < codes.columns.size(); ++c) {
        if (!codes.columns[c].endsWith(u"Origin"))
            continue;
        for (const QStringList& r : codes.rows)
            EXPECT_TRUE(origins.contains(r[c])) << codes.columns[c].toStdString();
    }
    for (const QStringList& r : codes.rows)
        EXPECT_EQ(r[Col(codes, "tavroOrigin")], u"given");
}

// The growth-simulator numeric codes are the positions of the symbols in the
// variant's crown-competition order (its Small rows), first occurrence counting.
TEST(SpeciesCodeTable, VariantNumbersFollowCrownCompetitionOrder)
{
    // Two tables maintained separately are tied together here: inserting or moving a Small row in
    // ccf_rows changes the numbers that species_codes must hold for the symbols after it.
    const TsvTable& codes = BuiltinTable("species_codes");
    const TsvTable& ccf = BuiltinTable("ccf_rows");
    ASSERT_FALSE(ccf.rows.isEmpty());
    const int variant = Col(ccf, "variant"), symbol = Col(ccf, "symbol"), size = Col(ccf, "sizeClass");
    const struct {
        const char* variant;
        const char* column;
    } sets[] = {{"QX", "jyrQxNumeric"}, {"QW", "jyrQwNumeric"}, {"QV", "jyrQvNumeric"}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.variant);
        QHash<QString, int> position;
        int n = 0;
        for (const QStringList& r : ccf.rows) {
            if (r[variant] == QLatin1StringView(set.variant) && r[size] == u"Small") {
                // Each Small row of the variant takes a number, also a repeated symbol or one that
                // is no species. PIRE stands twice in QX, so it keeps its first position while the
                // second row still pushes the following symbols one further.
                ++n;
                if (!position.contains(r[symbol]))
                    position.insert(r[symbol], n);
            }
        }
        // Symbols without a Small row in the variant are expected to hold 0, the same value that
        // means "no code" in the test above.
        const int num = Col(codes, set.column);
        for (const QStringList& r : codes.rows)
            EXPECT_EQ(r[num].toInt(), position.value(r[0], 0)) << r[0].toStdString();
    }
}

// Cells are compared as text, so the spelling of a number counts: "4046.856422" for square meters
// and "4046.8564224" for the meter radius are both expected as written, and "1000.0" for "1000"
// would fail.
TEST(AreaUnitTable, RowsExactly)
{
    const TsvTable& t = BuiltinTable("area_units");
    const QStringList expected[] = {
        {"acres", "ac.", "base", "1", "%0.4f", "given"},
        {"mil-acres", "mil-ac.", "factor", "1000", "%0.2f", "given"},
        {"hectares", "ha.", "factor", "0.404686", "%0.5f", "given"},
        {"square feet", "sq.ft.", "factor", "43560", "%0.2f", "given"},
        {"square yards", "sq.yd.", "factor", "4840", "%0.2f", "given"},
        {"square miles", "sq.mi.", "factor", "0.001563", "%0.8f", "given"},
        {"square meters", "sq.m.", "factor", "4046.856422", "%0.2f", "given"},
        {"square kilometers", "sq.km.", "factor", "0.004047", "%0.8f", "given"},
        {"foot radius", "ft.radius", "radius", "43560", "%0.2f", "given"},
        {"yard radius", "yd.radius", "radius", "4840", "%0.2f", "given"},
        {"meter radius", "m.radius", "radius", "4046.8564224", "%0.2f", "given"},
    };
    // Rows are compared as whole lists below, so the column order is part of what is fixed here.
    EXPECT_EQ(t.columns, (QStringList{"name", "abbreviation", "kind", "value", "format", "origin"}));
    ASSERT_EQ(t.rows.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(t.rows[i], expected[i]);
}

}  // namespace
