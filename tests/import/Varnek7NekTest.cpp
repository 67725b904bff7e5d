// The version-7 stand record: defaults, repair, site index and summaries; and
// the old format's column readers, look-ups and code vocabulary.

#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekFile.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the stand record of CVarnek7File and, in the VarnekOld tests, the older CVarnekFile. The
// record tests create a record, put values into its header, plots or observations, call the repair
// or summary and compare what is left. Plots and observations are made through the New functions,
// which tie them to their record, because the repair of a single row depends on settings of the
// whole stand. Species are rows of the record's own definition and are compared by address, so
// they must come from the same record. The old format's tests handle plain pointers and free them
// by hand.
struct NekDeleter
{
    void operator()(Varnek7NEK_Struct* n) const { CVarnek7File::FreeNek(n); }
};
using NekPtr = std::unique_ptr<Varnek7NEK_Struct, NekDeleter>;

// The row belongs to the definition inside this record, so it must not be mixed with rows of
// another record or kept after the record is freed.
Varnek7Species* Sp(const Varnek7NEK_Struct* nek, const char* code)
{
    return nek->Def->CodeMap.value(QString::fromLatin1(code));
}

class Varnek7Nek : public ::testing::Test
{
protected:
    // A new record takes its tally month and year from today, and the repair measures the year
    // against it, so the expected 6 and 2020 hold only with a fixed day.
    void SetUp() override { SetTodayForTesting(QDate(2020, 6, 15)); }
    // Takes the fixed day away again, so that it does not carry over into tests that run later in
    // the same process.
    void TearDown() override { SetTodayForTesting(QDate()); }
};

TEST_F(Varnek7Nek, NewRecord)
{
    const NekPtr nek(CVarnek7File::CreateNek());
    EXPECT_EQ(nek->Version, u"7.0.12");
    EXPECT_EQ(nek->TallyMonth, 6);
    EXPECT_EQ(nek->TallyYear, 2020);
    EXPECT_EQ(nek->OverCruiseType, 5);
    EXPECT_EQ(nek->OverPlotSize, 0.1);
    EXPECT_EQ(nek->UnderCruiseType, 4);
    EXPECT_EQ(nek->UnderPlotSize, 1);
    EXPECT_EQ(nek->HeightClassSystem, 1);
    EXPECT_EQ(nek->SiteClass, 2);
    EXPECT_EQ(nek->SiteIndex, 65);
    EXPECT_EQ(nek->SiteSpecies, Sp(nek.get(), "QUVE"));
    EXPECT_EQ(nek->DeerImpact, 3);
    EXPECT_EQ(nek->TopoPosition, 6);
    EXPECT_EQ(nek->Access, 2);
    EXPECT_EQ(nek->SecondaryObj, 5);
    EXPECT_EQ(nek->MgmtGoal, 2);
    EXPECT_TRUE(nek->OverPlots.empty() && nek->UnderPlots.empty());
}

TEST_F(Varnek7Nek, HeaderRepair)
{
    // The plot size helps to choose the cruise type: type 0 becomes 2 with a size of 20, but 5
    // with a size of 0, which then gets the size 0.1. A usable size is kept, as 0.5 is under the
    // unknown type 9, and -1 ends as 10 with type 2.
    const struct
    {
        int cruise;
        double size;
        int wantCruise;
        double wantSize;
    } cruises[] = {{0, 20.0, 2, 20.0}, {0, 0.0, 5, 0.1}, {9, 0.5, 5, 0.5}, {3, -1.0, 2, 10.0}};
    for (const auto& c : cruises) {
        // A fresh record for each case, so that a type or size repaired in one case cannot
        // influence the next.
        const NekPtr nek(CVarnek7File::CreateNek());
        nek->OverCruiseType = c.cruise;
        nek->OverPlotSize = c.size;
        CVarnek7File::ValidateNek(nek.get());
        EXPECT_EQ(nek->OverCruiseType, c.wantCruise) << c.cruise;
        EXPECT_EQ(nek->OverPlotSize, c.wantSize) << c.cruise;
    }
    const NekPtr nek(CVarnek7File::CreateNek());
    // 1700 is the first year accepted. A year before it, or after the fixed year 2020, is replaced
    // by 2020 and not moved to the nearer limit, as 1699 shows.
    const struct
    {
        int year, want;
    } years[] = {{1699, 2020}, {1700, 1700}, {2021, 2020}};
    for (const auto& y : years) {
        nek->TallyYear = y.year;
        CVarnek7File::ValidateNek(nek.get());
        EXPECT_EQ(nek->TallyYear, y.want);
    }
    // An aspect above 360 is reduced by full turns and loses its fraction: 725 - 720 = 5, and
    // 370.5 - 360 = 10.5 becomes 10. Exactly 360 stays, and a negative aspect becomes 0.
    const struct
    {
        double aspect, want;
    } aspects[] = {{725.0, 5.0}, {360.0, 360.0}, {370.5, 10.0}, {-3.0, 0.0}};
    for (const auto& a : aspects) {
        nek->Aspect = a.aspect;
        CVarnek7File::ValidateNek(nek.get());
        EXPECT_EQ(nek->Aspect, a.want);
    }
    Varnek7Species* a = Sp(nek.get(), "ACRU");
    Varnek7Species* b = Sp(nek.get(), "ABBA");
    // Null entries and repeats are dropped, and the first appearance of each species keeps its
    // place.
    nek->NnisOffPlot = {a, b, a, nullptr, b};
    CVarnek7File::ValidateNek(nek.get());
    EXPECT_EQ(nek->NnisOffPlot, (std::vector<Varnek7Species*>{a, b}));

    // Class 0 means that the class is still to be derived; the repair works it out from the index
    // 70 and leaves the index itself alone.
    nek->SiteClass = 0;
    nek->SiteIndex = 70;
    nek->SiteSpecies = Sp(nek.get(), "QURU");
    CVarnek7File::ValidateNek(nek.get());
    EXPECT_EQ(nek->SiteClass, 2);
    EXPECT_EQ(nek->SiteIndex, 70);
}

TEST_F(Varnek7Nek, UnderPlotAndObservationRepair)
{
    const NekPtr nek(CVarnek7File::CreateNek());
    nek->UnderCruiseType = 3;
    // A new plot gets the next number and starts with the same deer impact and site index that a
    // new record has, 3 and 65.
    Varnek7NEK_UnderPlot_Struct* plot = CVarnek7File::NewUnderPlot(nek.get());
    EXPECT_EQ(plot->Number, 1);
    EXPECT_EQ(plot->DeerImpact, 3);
    EXPECT_EQ(plot->SiteIndex, 65);
    // The table uses QUVE because its index needs no conversion (60 stays 60 in the SiteIndex
    // test), so the class follows from the number as written: 50 gives 3, 60 gives 2 and 75 gives
    // 1.
    const struct
    {
        int index, want;
    } sites[] = {{50, 3}, {75, 1}, {60, 2}};
    for (const auto& s : sites) {
        // The class must be cleared in each round, or the class derived for the previous index
        // would still be there.
        plot->SiteClass = 0;
        plot->SiteIndex = s.index;
        plot->SiteSpecies = Sp(nek.get(), "QUVE");
        CVarnek7File::ValidateUnderPlot(plot);
        EXPECT_EQ(plot->SiteClass, s.want) << s.index;
    }

    // Height 3 exists in system 2 but not in system 1, where it is reset to 0. For QURU and CAOV2
    // a code that does not fit is derived from the height: 0 becomes 1 at height 1 of system 1,
    // and 1 is raised to 3 at height 5 of system 2. ACRU carries no such code, so its 2 is
    // cleared.
    const struct
    {
        int system;
        const char* species;
        int height, code;
        int wantHeight, wantCode;
    } obs[] = {
            {1, "QURU", 3, 2, 0, 2}, {2, "QURU", 3, 0, 3, 2}, {1, "QURU", 1, 0, 1, 1},
            {1, "ACRU", 1, 2, 1, 0}, {2, "CAOV2", 5, 1, 5, 3}, {1, "QURU", 2, 9, 2, 3},
    };
    for (const auto& o : obs) {
        // ValidateUnderObs is handed only the row and reaches this setting through the row's plot
        // and record, so it has to be set before the call.
        nek->HeightClassSystem = o.system;
        Varnek7NEK_UnderObs_Struct* row = CVarnek7File::NewUnderObs(plot);
        row->Species = Sp(nek.get(), o.species);
        row->HeightClass = o.height;
        row->EstComp = o.code;
        // Negative in all cases, to show that the count is brought to 0 whatever happens to the
        // height and the code.
        row->Count = -4;
        CVarnek7File::ValidateUnderObs(row);
        EXPECT_EQ(row->HeightClass, o.wantHeight) << o.species << o.height;
        EXPECT_EQ(row->EstComp, o.wantCode) << o.species << o.height;
        EXPECT_EQ(row->Count, 0);
    }
}

TEST_F(Varnek7Nek, SiteIndex)
{
    EXPECT_EQ(CVarnek7File::ConvertSiteIndex(60, QStringLiteral("QUST")), 64);
    EXPECT_EQ(CVarnek7File::ConvertSiteIndex(60, QStringLiteral("QUVE")), 60);
    EXPECT_EQ(CVarnek7File::ConvertSiteIndex(60, QStringLiteral("LITU")), 66);
    EXPECT_EQ(CVarnek7File::ConvertSiteIndex(70, QStringLiteral("QURU")), 71);
    // The largest int must come back unchanged; converting it must not overflow into a negative
    // index.
    EXPECT_EQ(CVarnek7File::ConvertSiteIndex(2147483647, QStringLiteral("QUAL")), 2147483647);

    const NekPtr nek(CVarnek7File::CreateNek());
    // With neither index nor species, the index is taken from the class, and class 3 gives 60.
    nek->SiteClass = 3;
    nek->SiteIndex = 0;
    nek->SiteSpecies = nullptr;
    EXPECT_EQ(CVarnek7File::GetSiteIndex(nek.get()), 60);
    EXPECT_EQ(CVarnek7File::GetSiteIndex(nullptr), 0);

    nek->UnderCruiseType = 4;
    // A deer impact of 0 means not recorded and is left out: (2 + 3) / 2 = 2.5 is rounded to 3,
    // while counting the 0 would give 5 / 3, rounded to 2.
    const int deer[] = {2, 0, 3};
    const char* species[] = {"QURU", "QUAL", nullptr};
    const int index[] = {70, 60, 0};
    for (int i = 0; i < 3; ++i) {
        Varnek7NEK_UnderPlot_Struct* p = CVarnek7File::NewUnderPlot(nek.get());
        p->DeerImpact = deer[i];
        p->SiteSpecies = species[i] ? Sp(nek.get(), species[i]) : nullptr;
        p->SiteIndex = index[i];
    }
    EXPECT_EQ(CVarnek7File::AverageDeerImpact(nek.get()), 3);
    // The plot without a species is left out as well: 70 and 60 meet at 65, but with its 0 the
    // mean would be about 43. The result is an index for QUVE, so the stand's site species changes
    // together with the number.
    EXPECT_EQ(CVarnek7File::UpdateSiteFromUnderPlots(nek.get()), 65);
    EXPECT_EQ(nek->SiteSpecies, Sp(nek.get(), "QUVE"));
    EXPECT_EQ(nek->SiteClass, 2);
    // With no plots left there is nothing to average, and the stand keeps its own index of 55.
    nek->UnderPlots.clear();
    nek->SiteIndex = 55;
    EXPECT_EQ(CVarnek7File::UpdateSiteFromUnderPlots(nek.get()), 55);
    EXPECT_EQ(nek->SiteClass, 2);  // the stand rule; the repair would give 3
}

// One detailed-count plot: observations (species, count, height, code) and what they add up to.
// A species' groups follow its code when the code changes.
TEST_F(Varnek7Nek, SpeciesGroupsFollowTheCode)
{
    const NekPtr nek(CVarnek7File::CreateNek());
    Varnek7Species* sp = Sp(nek.get(), "QURU");
    ASSERT_NE(sp, nullptr);
    EXPECT_TRUE(CVarnek7File::IsOak(sp));
    EXPECT_FALSE(CVarnek7File::IsBirch(sp));
    // The code is changed directly in the row, with no call to announce it, so the groups must be
    // worked out from the present text and not from a result stored earlier.
    sp->Code = QStringLiteral("BEAL2");
    EXPECT_FALSE(CVarnek7File::IsOak(sp));
    EXPECT_TRUE(CVarnek7File::IsBirch(sp));
    // A row without a code belongs to neither group, even though it was a birch a moment ago.
    sp->Code.clear();
    EXPECT_FALSE(CVarnek7File::IsBirch(sp));
    sp->Code = QStringLiteral("QU") + QStringLiteral("RU");  // the same text, other characters
    EXPECT_TRUE(CVarnek7File::IsOak(sp));
}

TEST_F(Varnek7Nek, DetailedSummary)
{
    struct Obs
    {
        const char* species;
        int count, height, code;
    };
    // The first two cases differ only in the site index: the same 3 QURU count as 6 at index 80 (2
    // each) and as 15 at index 50 (5 each), so an oak weighs more on the poorer site.
    const struct
    {
        int system, siteIndex;
        std::vector<Obs> obs;
        // Totals are weighted counts, not plain ones: 4 PRPE2 of height 1 give 8 undesirables, and
        // 1 PRSE2 of height 8 gives 2 black cherry. A row of height 0 adds nothing, as the last
        // case shows with 2 ACRU.
        int competitiveOak, undesirables, otherDesirables, blackCherry;
        // In the first named case ACRU wins with 3 against 2 for PRSE2. In the second both totals
        // are 6, and PRSE2 is the one named.
        const char* sapling;
    } cases[] = {
            {1, 80, {{"QURU", 3, 8, 3}}, 6, 0, 0, 0, nullptr},
            {1, 50, {{"QURU", 3, 8, 3}}, 15, 0, 0, 0, nullptr},
            // Of two undesirable rows only the one as tall as the tallest desirable counts.
            {1, 65, {{"AMELA", 2, 2, 0}, {"AMELA", 5, 4, 0}, {"ACRU", 1, 4, 0}}, 0, 5, 1, 0, nullptr},
            {1, 65, {{"PRPE2", 4, 1, 0}}, 0, 8, 0, 0, nullptr},
            // Tall seedlings name the sapling species: the highest score wins.
            {1, 65, {{"PRSE2", 1, 8, 0}, {"ACRU", 3, 8, 0}}, 0, 0, 3, 2, "ACRU"},
            {2, 65, {{"PRSE2", 3, 6, 0}, {"QURU", 2, 6, 0}}, 6, 0, 0, 6, "PRSE2"},
            {2, 65, {{"ACRU", 2, 0, 0}}, 0, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const NekPtr nek(CVarnek7File::CreateNek());
        nek->UnderCruiseType = 3;
        nek->HeightClassSystem = c.system;
        // In place before the plot is made, so that a plot filled from its record starts with the
        // site of this case.
        nek->SiteIndex = c.siteIndex;
        nek->SiteSpecies = Sp(nek.get(), "QUVE");
        Varnek7NEK_UnderPlot_Struct* p = CVarnek7File::NewUnderPlot(nek.get());
        nek->SiteIndex = c.siteIndex;
        nek->SiteSpecies = Sp(nek.get(), "QUVE");
        for (const Obs& o : c.obs) {
            Varnek7NEK_UnderObs_Struct* row = CVarnek7File::NewUnderObs(p);
            row->Species = Sp(nek.get(), o.species);
            row->Count = o.count;
            row->HeightClass = o.height;
            row->EstComp = o.code;
        }
        // The totals below mean something only after a successful summary, so a refusal ends the
        // test here.
        ASSERT_TRUE(CVarnek7File::SummarizeUnderPlot(p));
        const std::string at = c.obs.front().species + std::to_string(c.siteIndex);
        EXPECT_EQ(p->CompetitiveOak, c.competitiveOak) << at;
        EXPECT_EQ(p->Undesirables, c.undesirables) << at;
        EXPECT_EQ(p->OtherDesirables, c.otherDesirables) << at;
        EXPECT_EQ(p->BlackCherry, c.blackCherry) << at;
        EXPECT_EQ(p->SaplingSpecies, c.sapling ? Sp(nek.get(), c.sapling) : nullptr) << at;
    }

    // An exotic species of class 0 adds nothing but joins the shrub list.
    const NekPtr nek(CVarnek7File::CreateNek());
    nek->UnderCruiseType = 3;
    Varnek7NEK_UnderPlot_Struct* p = CVarnek7File::NewUnderPlot(nek.get());
    Varnek7NEK_UnderObs_Struct* row = CVarnek7File::NewUnderObs(p);
    row->Species = Sp(nek.get(), "AIAL");
    row->Count = 4;
    ASSERT_TRUE(CVarnek7File::SummarizeUnderPlot(p));
    EXPECT_EQ(p->NnsSpecies, std::vector<Varnek7Species*>{Sp(nek.get(), "AIAL")});
    EXPECT_EQ(p->Undesirables, 0);
    // The summary adds up detailed counts and refuses other cruise types. It reads the type at the
    // time of the call, so changing the record is enough to have the same plot refused.
    nek->UnderCruiseType = 2;
    EXPECT_FALSE(CVarnek7File::SummarizeUnderPlot(p));
}

TEST(VarnekOld, ColumnReaders)
{
    // Columns count from 1 and both ends are included, so the 5 stands in column 3. Columns 2 to 5
    // hold " 5.6", which is trimmed to "5.6" and cuts off the last digit. A start at 0, an end
    // before the start or a range past the line gives an empty text, which reads as the number 0.
    const QString line = QStringLiteral("  5.61  ");
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 2, 5), u"5.6");
    EXPECT_EQ(CVarnekFile::GetColumnDouble(line, 2, 5), 5.6);
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 1, 8), u"5.61");
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 9, 12), u"");
    EXPECT_EQ(CVarnekFile::GetColumnInt(line, 9, 12), 0);
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 7, 6), u"");
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 0, 4), u"");
    EXPECT_EQ(CVarnekFile::GetColumnText(line, 5, 100), u"61");  // only what the line has
}

TEST(VarnekOld, DefaultDefinitionAndLookups)
{
    // A plain pointer: the record made from it below refers to its rows, so the definition must
    // outlive that record.
    VarnekDEF_Struct* def = CVarnekFile::CreateDefaultDef(QString());
    ASSERT_EQ(def->Species.size(), 162u);
    const VarnekDEF_Species_Struct* acru = def->CodeMap.value(QStringLiteral("ACRU"));
    EXPECT_EQ(def->CodeMap.value(QStringLiteral("ZOL001"))->LocalCode, 2);
    EXPECT_EQ(def->CodeMap.value(QStringLiteral("ABBA"))->LocalCode, 0);
    EXPECT_EQ(def->CodeMap.value(QStringLiteral("ZOL004"))->LocalCode, 88);
    EXPECT_EQ(def->LocalCodeMap.value(88)->Code, u"ZOL004");
    const struct
    {
        const char* text;
        const VarnekDEF_Species_Struct* want;
    } cases[] = {{"acru", acru}, {"316", acru}, {"rm", acru}, {"red maple", acru}, {"zz", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(CVarnekFile::FindSpecies(def, SpeciesKindCode, QString::fromLatin1(c.text)), c.want)
                << c.text;
    VarnekNEK_Struct* nek = CVarnekFile::CreateNek(def);
    EXPECT_EQ(nek->SiteSpecies->Code, u"QUVE");
    EXPECT_EQ(nek->SpeciesCodeType, 1);
    VarnekNEK_UnderPlot_Struct* plot = CVarnekFile::NewUnderPlot(nek);
    // The name picks the field, in upper case only, and the value is fitted to the field's type:
    // -2.9 is cut toward zero to -2 and not rounded to -3, and -1 in a yes/no field counts as
    // true.
    EXPECT_TRUE(CVarnekFile::SetUnderPlotValue(plot, 3, QStringLiteral("GRS")));
    EXPECT_EQ(plot->GRS, 3.0);
    EXPECT_TRUE(CVarnekFile::SetUnderPlotValue(plot, -2.9, QStringLiteral("BCR")));
    EXPECT_EQ(plot->BCR, -2);
    EXPECT_TRUE(CVarnekFile::SetUnderPlotValue(plot, -1, QStringLiteral("WET")));
    EXPECT_TRUE(plot->WET);
    EXPECT_FALSE(CVarnekFile::SetUnderPlotValue(plot, 1, QStringLiteral("bcr")));
    // BCR holds a number, so it is refused as the name of a species field. LWI is a species field,
    // and null is a valid value for it.
    EXPECT_FALSE(CVarnekFile::SetUnderPlotSpecies(plot, nullptr, QStringLiteral("BCR")));
    EXPECT_TRUE(CVarnekFile::SetUnderPlotSpecies(plot, nullptr, QStringLiteral("LWI")));
    VarnekDEF_Species_Struct* aial = def->CodeMap.value(QStringLiteral("AIAL"));
    EXPECT_TRUE(CVarnekFile::SetUnderPlotSpecies(plot, aial, QStringLiteral("NNS")));
    EXPECT_TRUE(CVarnekFile::AddUnderPlotInvasive(plot, aial));
    // A species that is not invasive is refused and leaves the list as it was, so AIAL stays its
    // only entry.
    EXPECT_FALSE(CVarnekFile::AddUnderPlotInvasive(plot, def->CodeMap.value(QStringLiteral("ACRU"))));
    EXPECT_EQ(plot->Invasive.size(), 1u);
    // The record goes first because it points into the definition. It does not free a definition
    // that was handed to it, so that is freed separately.
    CVarnekFile::FreeNek(nek);
    CVarnekFile::FreeDef(def);
    CVarnekFile::FreeDef(nullptr);

    // Without a definition there is no row for the usual site species QUVE, so users of such a
    // record must expect null.
    VarnekNEK_Struct* bare = CVarnekFile::CreateNek(nullptr);
    EXPECT_EQ(bare->SiteSpecies, nullptr);
    CVarnekFile::FreeNek(bare);
}

TEST(VarnekOld, CodeVocabulary)
{
    // A code means something only together with its key: 2 is "mixed oak" as a desired forest type
    // but "Allegheny hardwood" as a forest type, so the key must match as a whole. An unknown key
    // or code gives an empty text, while month 0 has a text of its own.
    const struct
    {
        const char* key;
        int code;
        const char* text;
    } cases[] = {
            {"Over Cruise", 5,
             "Fixed area cruise; individual trees; counts recorded; plots recorded separately."},
            {"under cruise", 2, "Extended"},
            {"under cruise", 7, ""},
            {"month", 0, "unknown"},
            {"month", 12, "Dec"},
            {"cruise type", 2, ""},
            {"stand size class", 3, "large poletimber"},
            {"desired forest type", 2, "mixed oak"},
            {"forest type", 2, "Allegheny hardwood"},
            {"report", 163, "Overstory Species x Diameter Table: Number of Trees"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVarnekFile::GetStringForCode(QString::fromLatin1(c.key), c.code),
                  QString::fromLatin1(c.text))
                << c.key << c.code;
}

}  // namespace
