/*
 * Builds small catalogues from inline tables and checks which rows the constructor takes, which it
 * drops, and which row wins when two claim the same key. Each test passes its own tables to
 * InlineCatalogue and then reads the resulting lists and maps directly. A species list keeps the
 * rows of its variant in table order, while the maps by alpha code and by symbol hold one species
 * per key, so the tests look at both. The crosswalk takes effect after the species rows and
 * changes the symbol map alone.
 */
#include "VariantFixture.h"

#include <gtest/gtest.h>

namespace {

// QA stands last, against the alphabet, so that a catalogue sorted by code would not pass for one
// kept in table order.
const char* kVariants =
    "code|name|origin\n"
    "QV|First|supplied\n"
    "QX|Second|supplied\n"
    "QA|Third|supplied\n";

}  // namespace

TEST(VariantBuild, VariantsKeepTableOrderAndExactCodes)
{
    InlineCatalogue c(kVariants, "variant|number|alpha|qob|symbol|common|scientific|origin\n",
                      "symbol|QV|origin\n");
    ASSERT_EQ(c.table->variants.size(), 3u);
    EXPECT_EQ(c.table->variants[0]->code, "QV");
    EXPECT_EQ(c.table->variants[1]->name, "Second");
    EXPECT_EQ(c.table->variants[2]->code, "QA");
    // The hash must hold the very object that the vector owns, not an equal one.
    EXPECT_EQ(c.Variant("QX"), c.table->variants[1].get());
    // Wrong case, a space on either side, a prefix and the empty text must each miss.
    for (const char* code : {"qx", " QX", "QX ", "Q", ""})
        EXPECT_EQ(c.Variant(code), nullptr) << code;
}

TEST(VariantBuild, SpeciesRowsLaterRowWinsTheMapsAndUnknownVariantsLeaveNoTrace)
{
    InlineCatalogue c(kVariants,
                      "variant|number|alpha|qob|symbol|common|scientific|origin\n"
                      "QX|1|RN|125|PIRE|red pine (natural)|Pinus resinosa|given\n"
                      "QZ|1|ZZ|1|ZZZZ|nowhere| Odd  Name |supplied\n"
                      "QX|2|RP|125|PIRE|red pine (plantation)|Pinus resinosa|given\n"
                      "QV|1|FR|10|ABIES|fir species|Abies spp.|given\n"
                      "QX|3|RN|0|RNXX|later RN|Pinus x|supplied\n"
                      "QV|2|OS|298|2TE|other softwood species||given\n",
                      "symbol|QV|QX|origin\n");
    const JYR_VariantStruct* qx = c.Variant("QX");
    // The QX rows are mixed with rows of QZ and QV, so the list shows that rows are sorted out by
    // variant and keep their order.
    ASSERT_EQ(qx->speciesList.size(), 3u);
    EXPECT_EQ(qx->speciesList[0]->alphaCode, "RN");
    EXPECT_EQ(qx->speciesList[1]->alphaCode, "RP");
    // Rows 1 and 3 of QX share the alpha code RN, and the later one takes the map entry. The first
    // stays in the list, hence three species but two alpha keys.
    EXPECT_EQ(qx->speciesByAlpha.value("RN")->commonName, "later RN");
    EXPECT_EQ(qx->speciesBySymbol.value("PIRE")->alphaCode, "RP");
    EXPECT_EQ(qx->speciesByAlpha.size(), 2);

    const JYR_VariantStruct* qv = c.Variant("QV");
    ASSERT_EQ(qv->speciesList.size(), 2u);
    const JYR_VariantSpeciesStruct& fir = *qv->speciesList[0];
    EXPECT_EQ(fir.owner, qv);
    EXPECT_EQ(fir.number, 1);
    EXPECT_EQ(fir.qobCode, 10);
    EXPECT_EQ(fir.symbol, "ABIES");
    EXPECT_EQ(fir.commonName, "fir species");
    EXPECT_EQ(fir.scientificName, "Abies spp.");
    EXPECT_EQ(qv->speciesList[1]->scientificName, "");

    // The row of the unknown variant QZ is nowhere.
    EXPECT_EQ(c.table->variants.size(), 3u);
    // Each variant is searched, so the row cannot have ended up under another one either.
    for (const auto& variant : c.table->variants) {
        EXPECT_FALSE(variant->speciesByAlpha.contains("ZZ"));
        EXPECT_FALSE(variant->speciesBySymbol.contains("ZZZZ"));
    }
}

TEST(VariantBuild, CrosswalkAddsAndReplacesButNeverRemoves)
{
    InlineCatalogue c(kVariants,
                      "variant|number|alpha|qob|symbol|common|scientific|origin\n"
                      "QX|1|RN|125|PIRE|red pine (natural)|Pinus resinosa|given\n"
                      "QX|2|RP|125|PIRE|red pine (plantation)|Pinus resinosa|given\n"
                      "QX|3|JP|105|PIBA2|jack pine|Pinus banksiana|supplied\n"
                      "QV|1|FR|10|ABIES|fir species|Abies spp.|given\n",
                      // QQ names no variant; "rn" and "XX" name no species of QX.
                      "symbol|QQ|QX|QV|origin\n"
                      "ABAM|FR|RP|FR|supplied\n"
                      "PIBA2|JP|XX||supplied\n"
                      "PIRE|RP|RN||supplied\n"
                      "PIRES|RN|rn| FR|supplied\n"
                      "PIRI||||supplied\n"
                      "abam||JP||supplied\n");
    const JYR_VariantStruct* qx = c.Variant("QX");
    const JYR_VariantStruct* qv = c.Variant("QV");
    // An absent symbol gives a null species, which AlphaOf turns into "-".
    const auto symbolAlpha = [](const JYR_VariantStruct* v, const char* symbol) {
        return AlphaOf(v->speciesBySymbol.value(QString::fromLatin1(symbol)));
    };
    // The species rows alone would leave PIRE with RP, the later row; the cell "RN" then moves it
    // to the first.
    EXPECT_EQ(symbolAlpha(qx, "PIRE"), "RN");   // replaced: the crosswalk wins
    EXPECT_EQ(symbolAlpha(qx, "ABAM"), "RP");   // added
    EXPECT_EQ(symbolAlpha(qx, "PIBA2"), "JP");  // unknown alpha code: entry kept
    EXPECT_EQ(symbolAlpha(qx, "PIRES"), "-");   // cells match exactly
    EXPECT_EQ(symbolAlpha(qx, "abam"), "JP");   // symbols keep their case
    EXPECT_EQ(symbolAlpha(qv, "ABAM"), "FR");
    EXPECT_EQ(symbolAlpha(qv, "PIRES"), "-");
    EXPECT_EQ(symbolAlpha(qv, "ABIES"), "FR");
    // PIRE and PIBA2 come from the species rows, ABAM and abam from the crosswalk. PIRES has no
    // usable cell for QX and PIRI has empty ones, so neither adds a key.
    EXPECT_EQ(qx->speciesBySymbol.size(), 4);
    EXPECT_EQ(qv->speciesBySymbol.size(), 2);
    // Lists and alpha maps are as the species rows left them.
    EXPECT_EQ(qx->speciesList.size(), 3u);
    EXPECT_EQ(qx->speciesByAlpha.size(), 3);
    // The species that lost its symbol is still found by its code.
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByAlpha(qx, "RP")->number, 2);
}

TEST(VariantBuild, MalformedTablesBuildWhatTheyCan)
{
    // A species table with a short row is refused whole; the variants still stand.
    InlineCatalogue c(kVariants,
                      "variant|number|alpha|qob|symbol|common|scientific|origin\n"
                      "QV|1|FR|10|ABIES|fir species|Abies spp.|given\n"
                      "QV|2|OS\n",
                      "");
    EXPECT_EQ(c.table->variants.size(), 3u);
    // QV stays empty too, although its first species row is well formed.
    for (const auto& variant : c.table->variants)
        EXPECT_TRUE(variant->speciesList.empty());

    // The header lacks "name", so no variant is built even though the row has as many cells as the
    // header.
    InlineCatalogue missingColumn("code|origin\nQV|x\n", "", "");
    EXPECT_TRUE(missingColumn.table->variants.empty());
}
