/*
 * Checks the four static look-ups of JYR_VariantStruct, by alpha code, by symbol, by genus and by
 * category, on a small made-up catalogue. The fixture builds it from the three inline tables
 * below, and each test runs a list of cases that pair a variant and a search text with the
 * expected alpha code, "-" meaning a null result. The look-ups are linked: a symbol that leads to
 * a catch-all group is resolved further by category. A change to one species or crosswalk row can
 * therefore shift the expected results in several tests.
 */
#include "VariantFixture.h"

#include <gtest/gtest.h>

namespace {

// QZ, QX and QW carry the group codes the category look-up names; QA has
// ordinary species coded "NC" and "CH"; QB has a catch-all group but neither
// "OH" nor "OT"; QG holds scientific names for the genus look-up.
const char* kVariants =
    "code|name|origin\n"
    "QZ|Z|supplied\nQX|X|supplied\nQW|W|supplied\nQA|A|supplied\nQB|B|supplied\nQG|G|supplied\n";

// Group rows leave the scientific name empty, which the genus look-up takes as genus level. Row
// order matters where a symbol repeats: the four "2TREE" rows of QZ leave "NC" in the symbol map
// because it comes last.
const char* kSpecies =
    "variant|number|alpha|qob|symbol|common|scientific|origin\n"
    "QZ|1|LP|131|PITA|loblolly pine|Pinus taeda|supplied\n"
    "QZ|2|OS|298|2TE|other softwood species||given\n"
    "QZ|3|HS|0|2TREE|select hickory||given\n"
    "QZ|4|UH|0|2TREE|other upland hardwoods||given\n"
    "QZ|5|OL|0|2TREE|other lowland species||given\n"
    "QZ|6|NC|0|2TREE|non-commercial hardwoods||given\n"
    "QX|1|RN|125|PIRE|red pine (natural)|Pinus resinosa|given\n"
    "QX|2|RP|125|PIRE|red pine (plantation)|Pinus resinosa|given\n"
    "QX|3|OS|298|2TE|other softwoods||given\n"
    "QX|4|CH|0|2TREE|commercial hardwoods||given\n"
    "QX|5|NC|0|2TREE|non-commercial hardwoods||given\n"
    "QW|1|BF|12|ABBA|balsam fir|Abies balsamea|given\n"
    "QW|2|OK|800|QUERC|oak species|Quercus spp.|supplied\n"
    "QW|3|OS|298|2TE|other softwood species||given\n"
    "QW|4|OH|998|2TD|other hardwoods||given\n"
    "QW|5|NC|0|2TREE|non-commercial hardwoods||given\n"
    "QA|1|NC|749|POAN3|narrowleaf cottonwood|Populus angustifolia|supplied\n"
    "QA|2|CH|431|CHCH7|giant chinquapin|Chrysolepis chrysophylla|supplied\n"
    "QA|3|OH|998|2TD|other hardwoods||supplied\n"
    "QA|4|OT|999|2TREE|other species||supplied\n"
    "QB|1|RO|833|QURU|northern red oak|Quercus rubra|supplied\n"
    "QB|2|HS|0|2TREE|select hickory||supplied\n"
    "QG|1|A1|0|QURU|northern red oak|Quercus rubra|supplied\n"
    "QG|2|A2|0|XXXX|odd|spp. quercus|supplied\n"
    "QG|3|A3|0|2TE|other softwoods||supplied\n"
    "QG|4|A4|0|QUERC|oak species|Quercus spp.|supplied\n"
    "QG|5|A5|0|CARYA|hickory|Carya|supplied\n"
    "QG|6|A6|0|QURUX|red oak group|Quercus rubra spp.|supplied\n";

// An empty cell leaves the variant's symbol map as the species rows made it. QG has no column, so
// its symbols come from its species rows alone.
const char* kCrosswalk =
    "symbol|QZ|QX|QW|QA|QB|origin\n"
    "ABAM|||BF|||supplied\n"
    "ACPE|NC|NC|NC|OH||supplied\n"
    "ACPL||CH|OH|||supplied\n"
    "CAOV2|HS|CH|OH|OH|HS|supplied\n"
    "FRNI|OL|CH|OH|||supplied\n"
    "PIRE||RN||||supplied\n"
    "QUAL|UH|CH|OH|OT||supplied\n";

// gtest makes a new fixture object for each test, so each one starts from a freshly built
// catalogue.
class VariantLookup : public ::testing::Test
{
protected:
    InlineCatalogue c{kVariants, kSpecies, kCrosswalk};
};

}  // namespace

TEST_F(VariantLookup, ByAlphaTrimsAndUpperCases)
{
    // Blanks are trimmed at the ends only: " rn" with a tab finds RN, while "R N" finds nothing. A
    // prefix such as "R" is no match.
    const struct {
        const char* variant;
        const char* text;
        const char* alpha;
    } cases[] = {
        {"QZ", "nc", "NC"},   {"QX", " rn\t", "RN"}, {"QX", "RP", "RP"},
        {"QX", "R", "-"},     {"QX", "R N", "-"},    {"QW", "", "-"},
        {"QA", "Ch", "CH"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByAlpha(c.Variant(k.variant), k.text)),
                  k.alpha)
            << k.variant << " '" << k.text << "'";
}

TEST_F(VariantLookup, ByPlants)
{
    // A hit on a "2TREE" species is a first step. In QZ the symbol FRNI leads to OL, "other
    // lowland species", and the category step turns that into UH. In QB the symbol CAOV2 leads to
    // HS, the category step finds nothing, and HS is kept. A hit with another symbol, such as OH
    // with "2TD" in QA, is returned at once.
    const struct {
        const char* variant;
        const char* text;
        const char* alpha;
    } cases[] = {
        {"QW", "ABAM", "BF"},    // only the crosswalk knows it
        {"QW", "Abam", "BF"},   {"QW", " abam\n", "BF"},
        {"QW", "ABA", "-"},     {"QW", "ABAMX", "-"},
        {"QZ", "ABAM", "-"},     // empty cell, no species carries it
        {"QW", "ABBA", "BF"},    // the species' own symbol
        {"QX", "PIRE", "RN"},    // the crosswalk took PIRE from RP
        {"QZ", "ACPE", "NC"},   {"QX", "ACPE", "NC"}, {"QW", "ACPE", "NC"},
        {"QA", "QUAL", "OT"},    // "other species" resolves to itself
        {"QX", "ACPL", "CH"},   {"QX", "CAOV2", "CH"},
        {"QZ", "QUAL", "UH"},
        {"QZ", "FRNI", "UH"},    // "other lowland species" resolves to "UH"
        {"QZ", "CAOV2", "UH"},   // so does "select hickory"
        {"QZ", "2TREE", "NC"},   // last of the four catch-all rows
        {"QX", "2TREE", "NC"},
        {"QA", "ACPE", "OH"},    // not a catch-all group: taken as it is
        {"QB", "CAOV2", "HS"},   // the category finds nothing: the group stands
        {"QB", "2TREE", "HS"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByPlants(c.Variant(k.variant), k.text)),
                  k.alpha)
            << k.variant << " '" << k.text << "'";

    // Pointers are compared, so both spellings must reach the very same row.
    const JYR_VariantStruct* qx = c.Variant("QX");
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(qx, "PIRE"),
              JYR_VariantStruct::FindSpeciesByPlants(qx, "pire"));
    // The species found keeps its own symbol, so a caller cannot expect it to equal the symbol
    // searched for.
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(c.Variant("QW"), "ABAM")->symbol, "ABBA");
}

TEST_F(VariantLookup, ByGenus)
{
    const JYR_VariantStruct* qg = c.Variant("QG");
    // The text is matched against the start of the scientific name, and the first genus-level row
    // wins. "quercus" passes A1, a full species name, and A3, an empty one, and stops at A4 before
    // it can reach A6. "quercusx" and "Carya ovata" run on past the names they would have to
    // begin.
    const struct {
        const char* text;
        const char* alpha;
    } cases[] = {
        {"quercus", "A4"},        {"QUERC", "A4"},  {" Quercus\t", "A4"},
        {"Quercus spp.", "A4"},   {"carya", "A5"},  {"Carya ovata", "-"},
        {"quercus rubra", "A6"},  // only a genus-level name may match
        {"", "A3"},               // first genus-level species: the group row
        {"   ", "A3"},
        {"spp.", "-"},            // "spp. quercus" is not genus level
        {"fagus", "-"},           {"quercusx", "-"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByGenus(qg, k.text)), k.alpha)
            << "'" << k.text << "'";
    EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByGenus(c.Variant("QW"), "querc")), "OK");
    // Row 1 of QB is a full species name and so is skipped; row 2 has no scientific name and
    // matches the empty text.
    EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByGenus(c.Variant("QB"), "")), "HS");
}

TEST_F(VariantLookup, ByCategory)
{
    // The wood text picks the branch, and the class text matters for hardwoods: QZ with
    // "Non-Commercial" but no wood text gives UH, just as with two empty texts. In QA the code NC
    // belongs to a cottonwood, so the step for non-commercial hardwoods moves on to OH. QB has HS
    // as its one group, which no category asks for, so it yields "-".
    const struct {
        const char* variant;
        const char* classText;
        const char* woodText;
        const char* alpha;
    } cases[] = {
        {"QZ", "Non-Commercial", "Hardwoods", "NC"},
        {"QX", "Non-Commercial", "Hardwoods", "NC"},
        {"QW", "Non-Commercial", "Hardwoods", "NC"},
        {"QA", "Non-Commercial", "Hardwoods", "OH"},  // its "NC" is an ordinary species
        {"QB", "Non-Commercial", "Hardwoods", "-"},
        {"QX", "commercial", "hardwood", "CH"},
        {"QW", "commercial", "hardwood", "OH"},
        {"QA", "commercial", "hardwood", "OH"},
        {"QZ", "commercial", "hardwood", "UH"},
        {"QW", "noncommercial", "hard", "NC"},
        {"QW", "none", "hard", "OH"},                 // "none" stays as it is
        {"QW", "", "Softwood or hardwood", "OH"},     // both words: hard
        {"QW", "", "SOFTWOODS", "OS"},
        {"QZ", "", "soft", "OS"},
        {"QZ", "", "", "UH"},
        {"QX", "", "", "NC"},
        {"QW", "", "", "NC"},
        {"QA", "", "", "OT"},
        {"QB", "", "", "-"},
        {"QW", " Non Comm ", " HARD ", "NC"},         // words are found anywhere
        {"QZ", "Non-Commercial", "", "UH"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AlphaOf(JYR_VariantStruct::FindSpeciesByCategory(c.Variant(k.variant),
                                                                   k.classText, k.woodText)),
                  k.alpha)
            << k.variant << " '" << k.classText << "' '" << k.woodText << "'";
}

TEST_F(VariantLookup, NoVariantFindsNothing)
{
    // A null variant gives a null result, so the outcome of a failed variant look-up can be passed
    // straight on.
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByAlpha(nullptr, "NC"), nullptr);
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByPlants(nullptr, "PIRE"), nullptr);
    // Empty text would match the first genus-level row of a real variant, so the null result here
    // comes from the missing variant and not from the text.
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByGenus(nullptr, ""), nullptr);
    EXPECT_EQ(JYR_VariantStruct::FindSpeciesByCategory(nullptr, "", ""), nullptr);
}
