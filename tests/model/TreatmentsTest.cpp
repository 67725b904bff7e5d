// Treatments and their application.

#include "DataObjectsFixture.h"

#include "model/StemSources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = CTAVRO3DataStructs;

// Checks how a stand's treatment rows are created, written and read by column heading, dropped
// when empty, and finally applied to tallied seedlings. A row holds the mortalities of one species
// and is reached both through the stand's list and through an index by symbol, which have to stay
// in step. Writing a value can create a row or remove it, so a row pointer is good only while some
// mortality in it is not zero. Applying the treatments reads the tallies and writes the survivors
// to separate fields.
class Treatments : public DataObjectsTest
{
protected:
    // Runs as soon as the base class constructor is done and before SetUp, so data must exist by
    // then. The stand belongs to data and is not deleted here.
    TAVRO3_StandStruct* stand = D::NewStand(data);
};

TEST_F(Treatments, ColumnWordsNameFields)
{
    // Which fields a word sets, as the letters s m l t (small, medium, large, stump).
    const struct {
        const char* word;
        const char* sets;
        char reads;  // field GetTreatmentValue returns, 0 for none
    } cases[] = {
        {"sm seed", "s", 's'},
        {"Sm. Seed.", "s", 's'},
        {"small seedlings", "s", 's'},
        {"med seed", "m", 'm'},
        {"Med. Seed.", "m", 'm'},
        {"medium seedlings", "m", 'm'},
        {"lg seed", "l", 'l'},
        {"Lg. Seed.", "l", 'l'},
        {"large seedlings", "l", 'l'},
        {"LARGE SEEDLINGS", "l", 'l'},
        {"sap sm", "s", 's'},
        {"sapling md", "m", 'm'},
        {"sap lar", "l", 'l'},
        {"stump", "t", 't'},
        {"Stump spr.", "t", 't'},
        {"stump sprouts", "t", 't'},
        {"STUMP", "t", 't'},
        {"seed sm md", "sm", 'm'},  // several tests pass: the last one reads
        {"small seedling stump", "st", 't'},
        {"height", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QLatin1StringView(c.word);
        // Every pass gets the same row, because it always holds non-zero values and so is never
        // dropped between words.
        TAVRO3_TreatmentStruct* t = D::GetTreatment(stand, Sp("ACRU"));
        // Four different values show which field a write has touched or a read has picked.
        t->smSeed = 0.1, t->mdSeed = 0.2, t->lgSeed = 0.3, t->stump = 0.4;
        // True even for "height", which matches no field and changes nothing.
        EXPECT_TRUE(D::SetTreatmentValue(stand, Sp("ACRU"), word, 0.9));
        const QString sets = QLatin1StringView(c.sets);
        // For "seed sm md" the letters are s and m, so the row should now read 0.9, 0.9, 0.3, 0.4.
        EXPECT_EQ(t->smSeed, sets.contains(u's') ? 0.9 : 0.1);
        EXPECT_EQ(t->mdSeed, sets.contains(u'm') ? 0.9 : 0.2);
        EXPECT_EQ(t->lgSeed, sets.contains(u'l') ? 0.9 : 0.3);
        EXPECT_EQ(t->stump, sets.contains(u't') ? 0.9 : 0.4);
        // Put back before the read, since after a write to two fields 0.9 would not tell which of
        // them was returned.
        t->smSeed = 0.1, t->mdSeed = 0.2, t->lgSeed = 0.3, t->stump = 0.4;
        // For "small seedling stump" the write sets both small and stump, but the read gives only
        // the stump value, 0.4.
        const double expected = c.reads == 's' ? 0.1 : c.reads == 'm' ? 0.2
                              : c.reads == 'l' ? 0.3 : c.reads == 't' ? 0.4 : 0.0;
        // Values are stored and returned without arithmetic, so an exact comparison holds.
        EXPECT_EQ(D::GetTreatmentValue(stand, Sp("ACRU"), word), expected);
    }
}

TEST_F(Treatments, RowsComeAndGo)
{
    EXPECT_TRUE(D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("height"), 0.5));
    EXPECT_TRUE(stand->treatments.empty());  // created and at once removed: all zero

    EXPECT_TRUE(D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("stump"), 0.5));
    EXPECT_TRUE(D::SetTreatmentValue(stand, Sp("QURU"), QStringLiteral("lg seed"), 0.2));
    ASSERT_EQ(stand->treatments.size(), 2u);
    // Asking for an existing row returns that row and adds no second one.
    EXPECT_EQ(D::GetTreatment(stand, Sp("ACRU")), stand->treatments[0].get());
    EXPECT_EQ(stand->treatmentsBySymbol.size(), 2);

    // Stump was the only non-zero value of ACRU, so writing 0 removes the row from list and index,
    // and QURU moves up to index 0.
    EXPECT_TRUE(D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("stump"), 0));
    ASSERT_EQ(stand->treatments.size(), 1u);
    EXPECT_FALSE(stand->treatmentsBySymbol.contains(QStringLiteral("ACRU")));
    EXPECT_EQ(D::GetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("stump")), 0.0);
    EXPECT_TRUE(stand->treatments.size() == 1u);  // the read created nothing

    // Index 0 is QURU by now. A direct deletion must clear the symbol index as well, or it would
    // point to a freed row.
    D::DeleteTreatment(stand->treatments[0].get(), true);
    EXPECT_TRUE(stand->treatments.empty());
    EXPECT_TRUE(stand->treatmentsBySymbol.isEmpty());

    EXPECT_EQ(D::GetTreatment(nullptr, Sp("ACRU")), nullptr);
    EXPECT_EQ(D::GetTreatment(stand, nullptr), nullptr);
    EXPECT_FALSE(D::SetTreatmentValue(nullptr, Sp("ACRU"), QStringLiteral("stump"), 1));
    EXPECT_FALSE(D::SetTreatmentValue(stand, nullptr, QStringLiteral("stump"), 1));
    EXPECT_EQ(D::GetTreatmentValue(nullptr, Sp("ACRU"), QStringLiteral("stump")), 0.0);
    D::DeleteTreatment(nullptr, true);
}

TEST_F(Treatments, AMortalityOfAnyOneClassKeepsTheRow)
{
    // Going through the shared table means that a source added to it is covered here too.
    for (const StemSource& s : kTreatedSources) {
        // A new row in each pass, as the pass before ended by dropping its own.
        TAVRO3_TreatmentStruct* t = D::GetTreatment(stand, Sp("ACRU"));
        // The pointer to member picks the field of this source; the other mortalities of the new
        // row are zero.
        t->*s.mortality = 0.5;
        EXPECT_FALSE(D::DropTreatmentIfEmpty(t)) << s.name;
        ASSERT_EQ(stand->treatments.size(), 1u) << s.name;
        t->*s.mortality = 0;
        // True means that the row has been freed, so t must not be used after this call.
        EXPECT_TRUE(D::DropTreatmentIfEmpty(t)) << s.name;
        EXPECT_TRUE(stand->treatments.empty()) << s.name;
    }
}

TEST_F(Treatments, ApplyTurnsTalliesIntoSurvivors)
{
    TAVRO3_PlotStruct* plot = D::NewPlot(stand);
    // Each row starts with the same 10, 20 and 40 seedlings, so differences afterwards come from
    // the treatments alone. A null symbol gives a row without species.
    auto row = [&](const char* symbol) {
        TAVRO3_ObsStruct* o = D::NewObservation(plot);
        o->species = symbol ? Sp(symbol) : nullptr;
        o->smSeed = 10, o->mdSeed = 20, o->lgSeed = 40;
        return o;
    };
    TAVRO3_ObsStruct* untreated = row("ABAM");
    TAVRO3_ObsStruct* noSpecies = row(nullptr);
    TAVRO3_ObsStruct* half = row("ACRU");
    TAVRO3_ObsStruct* out = row("QURU");
    TAVRO3_ObsStruct* wild = row("ABBA");
    TAVRO3_ObsStruct* notANumber = row("ACSA3");
    D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("sm seed"), 0.5);
    D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("lg seed"), 0.25);
    // Expected for half: 10 x (1 - 0.5) = 5 small, 20 medium untouched, 40 x (1 - 0.25) = 30
    // large, and a stump survival of 1 - 0.75 = 0.25.
    D::SetTreatmentValue(stand, Sp("ACRU"), QStringLiteral("stump"), 0.75);
    for (const char* w : {"sm seed", "med seed", "lg seed", "stump"})
        D::SetTreatmentValue(stand, Sp("QURU"), QLatin1StringView(w), 1);
    // Values outside 0..1 are stored as given but used clamped.
    D::SetTreatmentValue(stand, Sp("ABBA"), QStringLiteral("sm seed"), 1.5);
    D::SetTreatmentValue(stand, Sp("ABBA"), QStringLiteral("med seed"), -0.5);
    // Clamped, the three values act as 1, 0 and 1: the 10 small seedlings die, the 20 medium ones
    // stay and stump survival is 0.
    D::SetTreatmentValue(stand, Sp("ABBA"), QStringLiteral("stump"), 3);
    EXPECT_EQ(D::GetTreatmentValue(stand, Sp("ABBA"), QStringLiteral("sm seed")), 1.5);
    // A value that is not a number kills nothing.
    D::SetTreatmentValue(stand, Sp("ACSA3"), QStringLiteral("lg seed"), NAN);
    D::SetTreatmentValue(stand, Sp("ACSA3"), QStringLiteral("stump"), NAN);
    // A leftover survivor count must be overwritten with 5, neither kept nor added to.
    half->postSmSeed = 99;

    // Rows with no treatment or no species are processed too: their tallies pass over unchanged,
    // with a stump survival of 1.
    EXPECT_TRUE(D::ApplyTreatments(stand));
    const struct {
        TAVRO3_ObsStruct* obs;
        double sm, md, lg, survival;
    } cases[] = {
        {untreated, 10, 20, 40, 1},
        {noSpecies, 10, 20, 40, 1},
        {half, 5, 20, 30, 0.25},
        {out, 0, 0, 0, 0},
        {wild, 0, 20, 40, 0},
        {notANumber, 10, 20, 40, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.obs->postSmSeed, c.sm);
        EXPECT_DOUBLE_EQ(c.obs->postMdSeed, c.md);
        EXPECT_DOUBLE_EQ(c.obs->postLgSeed, c.lg);
        EXPECT_DOUBLE_EQ(c.obs->stumpSurvival, c.survival);
    }
    EXPECT_FALSE(D::ApplyTreatments(nullptr));
}

}  // namespace
