// The built-in catalogue: the shapes, counts and fixed rows its tables must have.

#include "VariantFixture.h"
#include "platform/Tsv.h"
#include "variants/VariantData.h"
#include "variants/VariantTable.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// Parses the embedded text anew, so a test can look at the cells as written and not at what the
// catalogue made of them. The parse is checked with EXPECT because gtest's fatal ASSERT needs a
// function that returns void; a test therefore goes on after a failed parse with whatever the
// table holds.
TsvTable BuiltInTable(const char* name)
{
    TsvTable table;
    QString error;
    EXPECT_TRUE(ParseTsv(variants_data::EmbeddedTable(QLatin1StringView(name)), &table, &error))
        << name << ": " << error.toStdString();
    return table;
}

// One catalogue serves the tests of this file, so a species pointer from one look-up can be
// compared with a pointer from another.
const JYR_VariantTable& Catalogue()
{
    static const JYR_VariantTable table;
    return table;
}

// An unknown code gives null. Callers that dereference the result must pass a code that the
// variant table holds.
const JYR_VariantStruct* Variant(const char* code)
{
    return Catalogue().variantsByCode.value(QString::fromLatin1(code));
}

// These four are held to stricter rules than the others: no gaps in their numbers, and group rows
// that match a written list cell by cell.
bool IsNamedVariant(const QString& code)
{
    return code == "QV" || code == "QW" || code == "QX" || code == "QZ";
}

// Group symbols are exempt from the usual symbol pattern, and their rows are the ones that must
// have no scientific name.
bool IsGroupSymbol(const QString& symbol)
{
    return symbol == "2TE" || symbol == "2TD" || symbol == "2TREE";
}

// Anchored at both ends, so "qv" and "QVX" both fail. It serves for variant codes and for alpha
// codes.
const QRegularExpression kTwoLetters(QStringLiteral("^[A-Z]{2}$"));

}  // namespace

TEST(BuiltInCatalogue, VariantTable)
{
    const JYR_VariantTable& catalogue = Catalogue();
    ASSERT_EQ(catalogue.variants.size(), 22u);
    // Equal sizes of list and hash mean that no two variants share a code, as a repeated key would
    // leave the hash smaller.
    ASSERT_EQ(catalogue.variantsByCode.size(), 22);
    QStringList named;
    for (size_t i = 0; i < catalogue.variants.size(); ++i) {
        const JYR_VariantStruct* v = catalogue.variants[i].get();
        EXPECT_TRUE(kTwoLetters.match(v->code).hasMatch()) << v->code;
        EXPECT_FALSE(v->name.isEmpty()) << v->code;
        EXPECT_EQ(catalogue.variantsByCode.value(v->code), v);
        if (IsNamedVariant(v->code))
            named << QString::number(i + 1);
    }
    // The crosswalk's columns name every other position, so the four named
    // variants stand at the four positions it leaves out.
    EXPECT_EQ(named.join(','), "6,11,12,15");
    // Codes are matched exactly, without trimming or change of case. "QY" has the right form but
    // names no variant.
    for (const char* code : {"qv", " QV", "QV ", "QY"})
        EXPECT_EQ(Variant(code), nullptr) << code;

    // The origin is read from the raw table, where row[0] is the variant's code.
    const TsvTable raw = BuiltInTable("variants");
    for (const QStringList& row : raw.rows)
        EXPECT_EQ(row[raw.Column("origin")], IsNamedVariant(row[0]) ? "given" : "supplied");
}

TEST(BuiltInCatalogue, SpeciesCountsAndNumbering)
{
    std::vector<int> counts;
    int total = 0;
    // Variants with gaps are counted by their pattern and not named, so the test fixes how many
    // there are but not which.
    int skipping38 = 0;
    int skipping6and38 = 0;
    QSet<QString> symbols, alphas;
    for (const auto& v : Catalogue().variants) {
        const int n = int(v->speciesList.size());
        counts.push_back(n);
        total += n;
        std::vector<int> numbers;
        QSet<QString> ownAlphas;
        std::map<QString, int> ownSymbols;
        for (const auto& s : v->speciesList) {
            EXPECT_EQ(s->owner, v.get());
            numbers.push_back(s->number);
            symbols.insert(s->symbol);
            alphas.insert(s->alphaCode);
            EXPECT_TRUE(kTwoLetters.match(s->alphaCode).hasMatch()) << s->alphaCode;
            // Alpha codes must be unique within a variant. The later of two rows with the same
            // code would take the entry in speciesByAlpha, and the earlier one could no longer be
            // found by its code.
            EXPECT_FALSE(ownAlphas.contains(s->alphaCode)) << v->code << " " << s->alphaCode;
            ownAlphas.insert(s->alphaCode);
            ++ownSymbols[s->symbol];
            // Zero is allowed, as several group rows carry it.
            EXPECT_TRUE(s->qobCode >= 0 && s->qobCode <= 999) << s->qobCode;
            EXPECT_FALSE(s->commonName.isEmpty());
            // An ordinary symbol is a letter followed by three to five letters or digits, so four
            // to six characters long. The group symbols begin with a digit and need the exemption.
            EXPECT_TRUE(IsGroupSymbol(s->symbol)
                        || QRegularExpression("^[A-Z][A-Z0-9]{3,5}$").match(s->symbol).hasMatch())
                << s->symbol;
        }
        // Numbers from 1, rising, no repeats; gaps only where stated.
        ASSERT_FALSE(numbers.empty()) << v->code;
        EXPECT_EQ(numbers.front(), 1) << v->code;
        // adjacent_find with greater_equal looks for a neighbour pair whose left number is not
        // smaller than the right. Both 5, 5 and 6, 5 would be found, so finding none means
        // strictly rising numbers.
        EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>())
                    == numbers.end())
            << v->code;
        std::vector<int> missing;
        // k walks from 1 to the last number, and i moves on only when k is present. For 1, 2, 4
        // the step k = 3 is noted as missing, and k = 4 then matches. This needs the numbers to
        // rise from 1, as checked just above.
        for (int k = 1, i = 0; k <= numbers.back(); ++k) {
            if (numbers[i] == k)
                ++i;
            else
                missing.push_back(k);
        }
        // The row count is tested along with the gap: 38 rows and one gap end at number 39, and so
        // do 37 rows with two gaps.
        if (missing == std::vector<int>{38} && n == 38)
            ++skipping38;
        else if (missing == std::vector<int>{6, 38} && n == 37)
            ++skipping6and38;
        else
            EXPECT_TRUE(missing.empty()) << v->code;
        // The two gap patterns accepted above are still barred for the named variants.
        if (IsNamedVariant(v->code)) {
            EXPECT_TRUE(missing.empty()) << v->code;
        }

        // Repeated symbols only where the table holds them.
        for (const auto& [symbol, times] : ownSymbols) {
            if (times == 1)
                continue;
            // The exceptions fix the count as well, so a third PIRE row in QX would fail.
            const bool expected = (v->code == "QZ" && symbol == "2TREE" && times == 4)
                                  || (v->code == "QX" && symbol == "2TREE" && times == 2)
                                  || (v->code == "QX" && symbol == "PIRE" && times == 2);
            EXPECT_TRUE(expected) << v->code << " " << symbol << " x" << times;
        }
    }
    // This equals the row count that SpeciesTableRows demands of the raw table, so no species row
    // was dropped while building.
    EXPECT_EQ(total, 875);
    // Sorted first, so the list below fixes the sizes without tying them to positions in the
    // variant table. The 22 sizes add up to the 875 above.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{11, 11, 13, 18, 18, 19, 19, 23, 24, 32, 33, 37, 38, 38, 38,
                                        43, 49, 49, 68, 90, 96, 108}));
    EXPECT_EQ(Variant("QV")->speciesList.size(), 90u);
    EXPECT_EQ(Variant("QW")->speciesList.size(), 108u);
    EXPECT_EQ(Variant("QX")->speciesList.size(), 68u);
    EXPECT_EQ(Variant("QZ")->speciesList.size(), 96u);
    EXPECT_EQ(skipping38, 2);
    EXPECT_EQ(skipping6and38, 1);
    // Distinct values over the whole catalogue; the group symbols are counted among the 244.
    EXPECT_EQ(symbols.size(), 244);
    EXPECT_EQ(alphas.size(), 206);
}

TEST(BuiltInCatalogue, GroupRows)
{
    struct Row
    {
        QString variant;
        int number;
        QString alpha;
        int qob;
        QString symbol, common;
        // Variant and number are enough for sorting, since a number does not repeat within a
        // variant. Equality compares all the members, so a changed common name still fails the
        // test.
        bool operator<(const Row& o) const
        {
            return std::tie(variant, number) < std::tie(o.variant, o.number);
        }
        bool operator==(const Row& o) const = default;
    };
    // Written in the order of operator<, by variant and then number, because the collected rows
    // are sorted before the two lists are compared.
    const std::vector<Row> namedGroups = {
        {"QV", 88, "OS", 298, "2TE", "other softwood species"},
        {"QV", 89, "OH", 998, "2TD", "other hardwood species"},
        {"QV", 90, "OT", 999, "2TREE", "other species"},
        {"QW", 25, "OS", 298, "2TE", "other softwood species"},
        {"QW", 71, "OH", 998, "2TD", "other hardwoods"},
        {"QW", 98, "NC", 0, "2TREE", "non-commercial hardwoods"},
        {"QX", 13, "OS", 298, "2TE", "other softwoods"},
        {"QX", 44, "CH", 0, "2TREE", "commercial hardwoods"},
        {"QX", 49, "NC", 0, "2TREE", "non-commercial hardwoods"},
        {"QZ", 6, "OS", 298, "2TE", "other softwood species"},
        {"QZ", 14, "HS", 0, "2TREE", "select hickory"},
        {"QZ", 68, "UH", 0, "2TREE", "other upland hardwoods"},
        {"QZ", 78, "OL", 0, "2TREE", "other lowland species"},
        {"QZ", 85, "NC", 0, "2TREE", "non-commercial hardwoods"},
    };
    std::vector<Row> named;
    std::map<QString, int> bySymbol;
    std::map<QString, int> otherGroups;  // "symbol alpha qob common" in the other variants
    int groups = 0;
    for (const auto& v : Catalogue().variants) {
        int own = 0;
        for (const auto& s : v->speciesList) {
            // Comparing the two truth values checks both directions: a group row must lack a
            // scientific name and an ordinary row must have one.
            EXPECT_EQ(s->scientificName.isEmpty(), IsGroupSymbol(s->symbol))
                << v->code << " " << s->number;
            if (!IsGroupSymbol(s->symbol))
                continue;
            ++own;
            ++bySymbol[s->symbol];
            // Rows of the named variants are kept whole. Those of the others are tallied by their
            // text, without variant or number, so like rows from different variants add up under
            // one key.
            if (IsNamedVariant(v->code))
                named.push_back({v->code, s->number, s->alphaCode, s->qobCode, s->symbol,
                                 s->commonName});
            else
                ++otherGroups[QStringList{s->symbol, s->alphaCode, QString::number(s->qobCode),
                                          s->commonName}
                                  .join('|')];
        }
        EXPECT_GE(own, 1) << v->code;
        groups += own;
    }
    // The total can be reached in two ways: 18 + 16 + 12 by symbol, or the 14 named rows plus 14 +
    // 14 + 4 in the other variants.
    EXPECT_EQ(groups, 46);
    EXPECT_EQ(bySymbol, (std::map<QString, int>{{"2TE", 18}, {"2TD", 16}, {"2TREE", 12}}));
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, namedGroups);
    EXPECT_EQ(otherGroups, (std::map<QString, int>{{"2TE|OS|298|other softwoods", 14},
                                                   {"2TD|OH|998|other hardwoods", 14},
                                                   {"2TREE|OT|999|other species", 4}}));
}

TEST(BuiltInCatalogue, FixedRowsAndMaps)
{
    // The index counts from 0, so index 2 in QX is species number 3. at() throws on an index past
    // the end where plain subscripting would read out of bounds.
    const auto row = [](const char* variant, int index) {
        return Variant(variant)->speciesList.at(size_t(index)).get();
    };
    const JYR_VariantSpeciesStruct* fir = row("QW", 0);
    // Joined into string lists, so one comparison covers the whole row and a failure shows each
    // cell.
    EXPECT_EQ(QStringList({QString::number(fir->number), fir->alphaCode,
                           QString::number(fir->qobCode), fir->symbol, fir->commonName,
                           fir->scientificName}),
              QStringList({"1", "BF", "12", "ABBA", "balsam fir", "Abies balsamea"}));
    const JYR_VariantSpeciesStruct* firs = row("QV", 0);
    EXPECT_EQ(QStringList({QString::number(firs->number), firs->alphaCode,
                           QString::number(firs->qobCode), firs->symbol, firs->commonName,
                           firs->scientificName}),
              QStringList({"1", "FR", "10", "ABIES", "fir species", "Abies spp."}));

    // Red pine in QX: two rows, both codes found, the crosswalk gives PIRE to "RN".
    const JYR_VariantStruct* qx = Variant("QX");
    EXPECT_EQ(row("QX", 2)->symbol, "PIRE");
    EXPECT_EQ(row("QX", 2)->alphaCode, "RN");
    EXPECT_EQ(row("QX", 2)->commonName, "red pine (natural)");
    EXPECT_EQ(row("QX", 3)->symbol, "PIRE");
    EXPECT_EQ(row("QX", 3)->alphaCode, "RP");
    EXPECT_EQ(row("QX", 3)->commonName, "red pine (plantation)");
    EXPECT_EQ(qx->speciesByAlpha.value("RN"), row("QX", 2));
    EXPECT_EQ(qx->speciesByAlpha.value("RP"), row("QX", 3));
    // By row order alone the later row, RP, would own PIRE. The crosswalk is applied afterwards
    // and gives the symbol to RN.
    EXPECT_EQ(qx->speciesBySymbol.value("PIRE"), row("QX", 2));
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(qx, "pire"), row("QX", 2));

    // The catch-all symbol keeps the last of several group rows.
    const JYR_VariantStruct* qz = Variant("QZ");
    for (const char* alpha : {"HS", "UH", "OL", "NC"})
        EXPECT_EQ(qz->speciesByAlpha.value(alpha)->symbol, "2TREE") << alpha;
    // QZ has group rows 14, 68, 78 and 85 under this symbol, and each replaces the one before, so
    // 85, "NC", remains. In QX row 49 replaces row 44 in the same way.
    EXPECT_EQ(qz->speciesBySymbol.value("2TREE")->alphaCode, "NC");
    EXPECT_EQ(qx->speciesBySymbol.value("2TREE")->alphaCode, "NC");
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(qz, "2TREE")->alphaCode, "NC");

    // Symbols are matched whole and without regard to case, in every variant.
    int found = 0;
    for (const auto& v : Catalogue().variants) {
        // The result may be null in a variant that does not know the symbol. The other spellings
        // must then give null as well, and the count after the loop makes sure that at least one
        // variant does find it.
        const JYR_VariantSpeciesStruct* s = JYR_VariantStruct::FindSpeciesByPlants(v.get(), "ABAM");
        EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(v.get(), "Abam"), s);
        EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(v.get(), " abam "), s);
        EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(v.get(), "ABA"), nullptr);
        found += s != nullptr;
    }
    EXPECT_GT(found, 0);

    // "quercus" and "QUERC" both reach the oak genus row of QW.
    const JYR_VariantSpeciesStruct* oaks = JYR_VariantStruct::FindSpeciesByGenus(Variant("QW"), "quercus");
    ASSERT_NE(oaks, nullptr);
    EXPECT_EQ(oaks->scientificName, "Quercus spp.");
    // The same pointer is expected, so the shortened text must lead to the same row and not just
    // to some oak.
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByGenus(Variant("QW"), "QUERC"), oaks);
}

TEST(BuiltInCatalogue, CategoryGroupsPerVariant)
{
    // The category steps reach the intended group in every variant: the three
    // named eastern variants lack "OH"/"OT" where the steps need them to.
    for (const auto& v : Catalogue().variants) {
        const JYR_VariantStruct* variant = v.get();
        // Tells whether the code exists in the variant, not whether it belongs to a group row.
        const auto has = [&](const char* alpha) {
            return variant->speciesByAlpha.contains(QString::fromLatin1(alpha));
        };
        // With both texts empty the look-up has to fall back on the variant's general group.
        const JYR_VariantSpeciesStruct* empty =
            JYR_VariantStruct::FindSpeciesByCategory(variant, "", "");
        const JYR_VariantSpeciesStruct* nonCommercial =
            JYR_VariantStruct::FindSpeciesByCategory(variant, "Non-Commercial", "Hardwoods");
        const QString& code = variant->code;
        if (code == "QZ" || code == "QX" || code == "QW") {
            EXPECT_EQ(AlphaOf(nonCommercial), "NC");
            EXPECT_EQ(AlphaOf(empty), code == "QZ" ? "UH" : "NC");
            EXPECT_FALSE(has("OT")) << code;
        } else {
            // The fallback runs from "OH" to "OT" to nothing. QV has both codes, so non-commercial
            // hardwoods give "OH" there, while empty texts give "OT".
            EXPECT_EQ(AlphaOf(nonCommercial), has("OH") ? "OH" : has("OT") ? "OT" : "-");
            EXPECT_EQ(AlphaOf(empty), has("OT") ? "OT" : "-");
        }
        // QX has a group of its own for commercial hardwoods. The others try "OH" and then "OT",
        // and QZ ends at "UH" if it has neither.
        EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByCategory(variant, "commercial",
                                                                       "hardwood")),
                  code == "QX" ? "CH" : has("OH") ? "OH" : has("OT") ? "OT" : code == "QZ" ? "UH" : "-");
    }
    // Elsewhere "NC" and "CH" may be ordinary species.
    int ordinary = 0;
    for (const auto& v : Catalogue().variants) {
        for (const char* alpha : {"NC", "CH"}) {
            const JYR_VariantSpeciesStruct* s = v->speciesByAlpha.value(alpha);
            // The null test comes first, as many variants may lack the code. Such ordinary species
            // are why a category step cannot go by the alpha code alone: it would take a real
            // species for a group.
            ordinary += s && !IsGroupSymbol(s->symbol);
        }
    }
    EXPECT_GT(ordinary, 0);
}

TEST(BuiltInCatalogue, SpeciesTableRows)
{
    const TsvTable raw = BuiltInTable("variant_species");
    // The column order is fixed here because the loop reads cells by plain index: 0 variant, 1
    // number, 4 symbol, 7 origin.
    ASSERT_EQ(raw.columns, QStringList({"variant", "number", "alpha", "qob", "symbol", "common",
                                        "scientific", "origin"}));
    ASSERT_EQ(raw.rows.size(), 875);
    // Each variant's rows stand together in one block.
    QStringList blocks;
    for (const QStringList& row : raw.rows) {
        // A new entry starts whenever the code changes from one row to the next. A variant split
        // into two parts would thus appear twice.
        if (blocks.isEmpty() || blocks.last() != row[0])
            blocks << row[0];
        EXPECT_TRUE(Catalogue().variantsByCode.contains(row[0])) << row[0];
        EXPECT_TRUE(row[7] == "given" || row[7] == "derived" || row[7] == "supplied") << row[7];
        // Given rows are the fixed rows and the named variants' group rows.
        if (row[7] == "given") {
            // Cells are text, so the number is compared with "1". The check runs one way: it
            // limits where "given" may stand but does not demand it.
            EXPECT_TRUE(IsNamedVariant(row[0]) && (IsGroupSymbol(row[4]) || row[1] == "1"))
                << row.join(' ');
        }
        // Derived rows are those of the three variants numbered by their symbol lists.
        if (row[7] == "derived") {
            EXPECT_TRUE(row[0] == "QV" || row[0] == "QW" || row[0] == "QX") << row.join(' ');
        }
    }
    // 22 blocks and 22 distinct codes together mean that no variant's rows are split.
    EXPECT_EQ(blocks.size(), 22);
    EXPECT_EQ(QSet<QString>(blocks.begin(), blocks.end()).size(), 22);
}

TEST(BuiltInCatalogue, CrosswalkTable)
{
    const TsvTable raw = BuiltInTable("crosswalk");
    // Columns: the symbol, QZ, QX, QW, QV, then the other variants by these
    // positions in the variant table, then the origin.
    QStringList expected{"symbol", "QZ", "QX", "QW", "QV"};
    // Positions count from 1, hence the subtraction. The order is not simply rising: 13 comes
    // before 10 and 9, so the list must not be sorted.
    for (int position : {1, 2, 3, 4, 5, 7, 8, 13, 10, 9, 14, 16, 17, 18, 19, 20, 21, 22})
        expected << Catalogue().variants.at(size_t(position - 1))->code;
    expected << "origin";
    // This must stop the test on a mismatch, because the loop below relies on the layout: symbol
    // at 0, variants at 1 to 22, origin at 23.
    ASSERT_EQ(raw.columns, expected);
    ASSERT_EQ(raw.rows.size(), 812);

    const QRegularExpression symbolForm(QStringLiteral("^[A-Z0-9]{4,7}$"));
    std::vector<int> perColumn(22, 0);
    int cells = 0;
    QString previous;
    for (const QStringList& row : raw.rows) {
        EXPECT_TRUE(symbolForm.match(row[0]).hasMatch()) << row[0];
        // The empty starting text sorts before any symbol, so the first row passes.
        EXPECT_LT(previous, row[0]);  // ascending by character code, no repeats
        previous = row[0];
        int filled = 0;
        // Column c of the table is counted at c - 1, as column 0 holds the symbol.
        for (int c = 1; c <= 22; ++c) {
            ++cells;
            if (row[c].isEmpty())
                continue;
            ++filled;
            ++perColumn[size_t(c - 1)];
            // Every cell names a species of its own variant.
            EXPECT_TRUE(Variant(raw.columns[c].toLatin1())->speciesByAlpha.contains(row[c]))
                << row[0] << " " << raw.columns[c] << " " << row[c];
        }
        // A row without a single filled cell would have no effect on any variant.
        EXPECT_GT(filled, 0) << row[0];
        EXPECT_EQ(row[23], "supplied");
    }
    // 812 rows times 22 variant columns.
    EXPECT_EQ(cells, 17864);
    // The order follows the columns: the four named variants, sixteen others, then the last two. 4
    // x 454 + 16 x 506 + 47 + 37 gives the 9996 checked below.
    std::vector<int> expectedPerColumn(4, 454);
    expectedPerColumn.insert(expectedPerColumn.end(), 16, 506);
    expectedPerColumn.push_back(47);
    expectedPerColumn.push_back(37);
    EXPECT_EQ(perColumn, expectedPerColumn);
    int nonEmpty = 0;
    for (int n : perColumn)
        nonEmpty += n;
    EXPECT_EQ(nonEmpty, 9996);

    // Each variant's own symbols still lead to its own species, but for PIRE in QX.
    for (const auto& v : Catalogue().variants) {
        for (const auto& s : v->speciesList) {
            if (IsGroupSymbol(s->symbol) || (v->code == "QX" && s->alphaCode == "RP"))
                continue;
            // The symbol is read back from the species found. Had a crosswalk cell handed it to a
            // species with another symbol, the two would differ.
            EXPECT_EQ(v->speciesBySymbol.value(s->symbol)->symbol, s->symbol)
                << v->code << " " << s->symbol;
        }
    }
}
