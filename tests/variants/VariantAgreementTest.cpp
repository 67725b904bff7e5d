// The catalogue against the model's built-in tables: the simulator's codes for
// the built-in species, their QOB codes, and the crosswalk's symbols.

#include "VariantFixture.h"
#include "model/BuiltinTable.h"
#include "variants/VariantData.h"
#include "variants/VariantTable.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The default-constructed table, built from the embedded data, is made on the first call and then
// shared by the tests here. It lives until the program ends, so plain pointers to its variants and
// species stay valid across calls.
const JYR_VariantTable& Catalogue()
{
    static const JYR_VariantTable table;
    return table;
}

// Collects into a set, so a symbol standing on several rows counts once; the sizes checked below
// are numbers of distinct symbols.
QSet<QString> SpeciesListSymbols()
{
    QSet<QString> symbols;
    const TsvTable& species = BuiltinTable("species");
    for (const QStringList& row : species.rows)
        symbols.insert(row[species.Column("symbol")]);
    return symbols;
}

}  // namespace

TEST(VariantAgreement, CatalogueNumbersAreCrownCompetitionPositions)
{
    // QV, QW and QX number their species as the crown-competition table lists
    // them; its "2NCH" and "2CH" groups are "2TREE" rows in the catalogue.
    const TsvTable& rows = BuiltinTable("ccf_rows");
    const int cVariant = rows.Column("variant");
    const int cSymbol = rows.Column("symbol");
    const int cSize = rows.Column("sizeClass");
    // The indexes are checked before a row is read, because a negative one cannot serve as a
    // subscript.
    ASSERT_TRUE(cVariant >= 0 && cSymbol >= 0 && cSize >= 0);
    for (const char* code : {"QV", "QW", "QX"}) {
        QStringList expected;
        for (const QStringList& row : rows.rows) {
            // Rows of other size classes are left out. The kept ones stay in table order, which
            // matters because two ordered lists are compared below.
            if (row[cVariant] != QLatin1StringView(code) || row[cSize] != "Small")
                continue;
            const QString& symbol = row[cSymbol];
            // Renaming keeps the row in its place and merges nothing, so a variant listing both
            // groups expects "2TREE" twice.
            expected << (symbol == "2NCH" || symbol == "2CH" ? QStringLiteral("2TREE") : symbol);
        }
        QStringList actual;
        int number = 0;
        for (const auto& s : Catalogue().variantsByCode.value(QString::fromLatin1(code))->speciesList) {
            // The count rises by one for each species, so the numbers must run 1, 2, 3 without a
            // gap. Together with equal lists this makes number n the n-th "Small" row of the
            // variant.
            EXPECT_EQ(s->number, ++number) << code;
            actual << s->symbol;
        }
        EXPECT_EQ(actual, expected) << code;
    }
}

TEST(VariantAgreement, CrownCompetitionVariantsGoByTheCatalogueNames)
{
    // One name per variant on the screens, in the reports and in the keyword file.
    const TsvTable& ccf = BuiltinTable("ccf_variants");
    const int cCode = ccf.Column("code");
    const int cName = ccf.Column("name");
    ASSERT_TRUE(cCode >= 0 && cName >= 0);
    // Without the fixed size an empty table would pass, since the loop checks just the rows that
    // are there.
    ASSERT_EQ(ccf.rows.size(), 3);
    for (const QStringList& row : ccf.rows) {
        const JYR_VariantStruct* variant = Catalogue().variantsByCode.value(row[cCode]);
        ASSERT_NE(variant, nullptr) << row[cCode];
        EXPECT_EQ(row[cName], variant->name) << row[cCode];
    }
}

TEST(VariantAgreement, SimulatorCodeSetsNameTheCatalogueRows)
{
    const TsvTable& codes = BuiltinTable("species_codes");
    const QSet<QString> listed = SpeciesListSymbols();
    // The listed symbols decide which catalogue rows are counted further down, so a wrong set must
    // stop the test here.
    ASSERT_EQ(listed.size(), 335);
    const struct {
        const char* variant;
        const char* mnemonic;
        const char* numeric;
        int unnamedRows;  // catalogue rows of listed species the code set cannot name
    } sets[] = {
        {"QV", "jyrQvMnemonic", "jyrQvNumeric", 0},
        {"QW", "jyrQwMnemonic", "jyrQwNumeric", 0},
        {"QX", "jyrQxMnemonic", "jyrQxNumeric", 1},  // one species, two red pine rows
    };
    for (const auto& set : sets) {
        const JYR_VariantStruct* variant =
            Catalogue().variantsByCode.value(QString::fromLatin1(set.variant));
        ASSERT_NE(variant, nullptr);
        const int cSymbol = codes.Column("symbol");
        const int cMnemonic = codes.Column(QString::fromLatin1(set.mnemonic));
        const int cNumeric = codes.Column(QString::fromLatin1(set.numeric));
        ASSERT_TRUE(cSymbol >= 0 && cMnemonic >= 0 && cNumeric >= 0);
        int named = 0;
        for (const QStringList& row : codes.rows) {
            // toInt() gives 0 for an empty cell. Species numbers start at 1, so 0 can stand for
            // "not in this code set" and the row is skipped.
            const int number = row[cNumeric].toInt();
            if (number == 0)
                continue;
            ++named;
            const JYR_VariantSpeciesStruct* species = nullptr;
            // Searched by the number a species carries, not by its place in the list.
            for (const auto& s : variant->speciesList) {
                if (s->number == number)
                    species = s.get();
            }
            ASSERT_NE(species, nullptr) << set.variant << " " << number;
            EXPECT_EQ(species->symbol, row[cSymbol]) << set.variant << " " << number;
            EXPECT_EQ(species->alphaCode, row[cMnemonic]) << set.variant << " " << number;
        }
        int listedRows = 0;
        // contains() adds 1 or 0 for each row, so rows are counted and not distinct symbols. In QX
        // both red pine rows carry PIRE and both count, which gives named + 1.
        for (const auto& s : variant->speciesList)
            listedRows += listed.contains(s->symbol);
        EXPECT_EQ(listedRows, named + set.unnamedRows) << set.variant;
    }
}

TEST(VariantAgreement, QobCodesOfListedSpeciesComeFromTheQobSets)
{
    const TsvTable& codes = BuiltinTable("species_codes");
    QHash<QString, std::pair<int, int>> qob;
    for (const QStringList& row : codes.rows)
        qob.insert(row[codes.Column("symbol")], {row[codes.Column("qobEastNumeric")].toInt(),
                                                 row[codes.Column("qobWestNumeric")].toInt()});
    int checked = 0;
    for (const auto& v : Catalogue().variants) {
        for (const auto& s : v->speciesList) {
            const auto it = qob.constFind(s->symbol);
            // A symbol unknown to the code table, or one with 0 on both sides, offers nothing to
            // compare with.
            if (it == qob.constEnd() || (it->first == 0 && it->second == 0))
                continue;
            ++checked;
            // Either side may match, as the test does not tie a variant to east or west.
            EXPECT_TRUE(s->qobCode == it->first || s->qobCode == it->second)
                << v->code << " " << s->symbol << " " << s->qobCode;
        }
    }
    // Fails if the skips above leave no species to compare.
    EXPECT_GT(checked, 0);
}

TEST(VariantAgreement, CrosswalkAndSpeciesListOverlap)
{
    TsvTable crosswalk;
    ASSERT_TRUE(ParseTsv(variants_data::EmbeddedTable(QLatin1StringView("crosswalk")), &crosswalk));
    const QSet<QString> listed = SpeciesListSymbols();
    QSet<QString> symbols;
    for (const QStringList& row : crosswalk.rows)
        symbols.insert(row[0]);
    // The three sizes fit together: 812 less 498 leaves 314 symbols in both tables, and 314 plus
    // 21 gives the 335 listed symbols.
    EXPECT_EQ(symbols.size(), 812);
    EXPECT_EQ((symbols - listed).size(), 498);
    EXPECT_EQ((listed - symbols).size(), 21);
}
