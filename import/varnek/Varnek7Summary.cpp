// Species groups, site index and the summaries of understory plots.

#include "import/varnek/Varnek7File.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <utility>

namespace {

bool CodeIn(const Varnek7Species* sp, std::initializer_list<const char*> codes)
{
    if (!sp)
        return false;
    for (const char* c : codes) {
        if (sp->Code == QLatin1StringView(c))
            return true;
    }
    return false;
}

// Species groups by code.
enum SpeciesClass : unsigned {
    // One bit for each group, so a species can belong to several at once and one mask can test for
    // a set of them.
    ClassOak = 1u << 0,
    ClassHickory = 1u << 1,
    ClassAspen = 1u << 2,
    ClassBirch = 1u << 3,
    ClassNut = 1u << 4,  // walnuts
    ClassBlackCherry = 1u << 5,
    ClassPinCherry = 1u << 6,
    ClassYellowPoplar = 1u << 7,
    ClassMaple = 1u << 8,
    ClassWhiteOak = 1u << 9,
    ClassRedOakWhitePine = 1u << 10,
};
constexpr unsigned kOakOrNut = ClassOak | ClassHickory | ClassNut;

// Tests all lists with no early exit, because groups overlap: QUAL gets ClassOak and
// ClassWhiteOak, QURU gets ClassOak and ClassRedOakWhitePine, while PIST gets the last one alone.
// A null species ends with 0.
unsigned ClassesOf(const Varnek7Species* sp)
{
    unsigned c = 0;
    if (CodeIn(sp, {"QUERC", "QUAL", "QUBI", "QUCO2", "QUEL", "QUFA", "QUPA5", "QULY", "QUMA2",
                    "QUMA3", "QUMI", "QUMU", "QUPA2", "QUPR2", "QURU", "QUSH", "QUST", "QUVE"}))
        c |= ClassOak;
    if (CodeIn(sp, {"CARYA", "CACO15", "CAGL8", "CAIL2", "CALA21", "CAOV2", "CAAL27"}))
        c |= ClassHickory;
    if (CodeIn(sp, {"POPUL", "POGR4", "POTR5"}))
        c |= ClassAspen;
    if (CodeIn(sp, {"BETUL", "BEAL2", "BELE", "BENI", "BEPA", "BEPO"}))
        c |= ClassBirch;
    if (CodeIn(sp, {"JUCI", "JUNI"}))
        c |= ClassNut;
    if (CodeIn(sp, {"PRSE2"}))
        c |= ClassBlackCherry;
    if (CodeIn(sp, {"PRPE2"}))
        c |= ClassPinCherry;
    if (CodeIn(sp, {"LITU", "MAAC"}))
        c |= ClassYellowPoplar;
    if (CodeIn(sp, {"ACRU", "ACSA3"}))
        c |= ClassMaple;
    if (CodeIn(sp, {"QUAL"}))
        c |= ClassWhiteOak;
    if (CodeIn(sp, {"QURU", "PIST"}))
        c |= ClassRedOakWhitePine;
    return c;
}

// The groups of a species, kept on its row with the code they were found
// for: a stand file asks for them for every observation, many times over.
[[gnu::noinline]] void FindGroups(const Varnek7Species* sp)
{
    // Equal text held in different storage needs no new search; the groups already found still
    // apply.
    if (sp->GroupsCode != sp->Code)
        sp->Groups = ClassesOf(sp);
    // Assigned even when the text was equal, so that both strings share storage again and the
    // pointer test in GroupsOf succeeds on the next call.
    sp->GroupsCode = sp->Code;
}

// Fast path to the kept groups: the same start address and length mean the same text, so no
// characters are compared. Anything else goes through FindGroups first. A null species has no
// groups.
inline unsigned GroupsOf(const Varnek7Species* sp)
{
    if (!sp)
        return 0;
    // The text kept shares its characters with the code until the code changes.
    if (sp->GroupsCode.constData() != sp->Code.constData() || sp->GroupsCode.size() != sp->Code.size())
        FindGroups(sp);
    return sp->Groups;
}

inline bool Is(const Varnek7Species* sp, unsigned classes)
{
    // One common bit is enough; the species need not be in all the groups asked for.
    return (GroupsOf(sp) & classes) != 0;
}

int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Counts from files may be large: sums saturate instead of wrapping.
void Add(int& field, long long value)
{
    // The int field is widened to long long before the addition, so the sum is exact until it is
    // clamped: 2,000,000,000 plus 2,000,000,000 is stored as 2,147,483,647.
    field = ClampToInt(field + value);
}

// Decided by a flag on the species row and not by its code, so it is independent of the group
// bits.
bool IsConifer(const Varnek7Species* sp)
{
    return sp && sp->TraitFlag[2];
}

bool IsYellowPoplar(const Varnek7Species* sp)
{
    return Is(sp, ClassYellowPoplar);
}

// The summary group of a species of groups g, or -1.
[[gnu::always_inline]] inline int SummaryGroup(unsigned g)
{
    // The order matters for species with more than one bit. QUAL and QURU also carry ClassOak, so
    // their own groups must be tested before the general oak and hickory test at the end. Walnuts
    // and pin cherry have no summary group and fall through to -1.
    if (g & ClassBlackCherry)
        return SummaryBlackCherry;
    if (g & ClassYellowPoplar)
        return SummaryYellowPoplar;
    if (g & ClassMaple)
        return SummaryMaples;
    if (g & (ClassBirch | ClassAspen))
        return SummaryBirchAspen;
    if (g & ClassWhiteOak)
        return SummaryWhiteOak;
    if (g & ClassRedOakWhitePine)
        return SummaryRedOakWhitePine;
    if (g & (ClassHickory | ClassOak))
        return SummaryOtherOakHickory;
    return -1;
}

// The summary column (0-3) of a height class, or -1.
int SummaryColumn(int system, int h)
{
    // System 1 knows just the classes 1, 2, 4 and 8, one for each column. System 2 runs from 1 to
    // 7, with 1 to 3 sharing column 0 and 6 and 7 sharing column 3.
    if (system == 1) {
        switch (h) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
        }
    }
    if (system == 2) {
        if (h >= 1 && h <= 3)
            return 0;
        if (h == 4)
            return 1;
        if (h == 5)
            return 2;
        if (h == 6 || h == 7)
            return 3;
    }
    return -1;
}

// Category counts of one observation of class h (above 0) and count c, of a
// species of groups g.
void CountObservation(Varnek7NEK_UnderPlot_Struct* p, const Varnek7NEK_UnderObs_Struct* o,
                      int system, int si, unsigned g)
{
    // Must not be null here, since its fields are read below without a test; SummarizeUnderPlot
    // skips observations without a species before it calls.
    const Varnek7Species* sp = o->Species;
    const long long c = o->Count;
    const int h = o->HeightClass, e = o->EstComp;
    if (system == 1) {
        if (g & ClassOak) {
            // Weight of a class 8 oak, which grows as the site index falls: 2 at index 80, 3 at
            // 65, 5 at 50. Both 55 and 75 belong to the middle band. Four such oaks at index 65
            // add 12 to CompetitiveOak.
            const int m = si > 75 ? 2 : si >= 55 ? 3 : 5;
            if (h == 1 && e == 1)
                Add(p->NewOak, c);
            else if ((h == 1 && e == 2) || (h == 2 && e == 2))
                Add(p->EstablishedOak, c);
            else if ((h == 2 && e == 3) || h == 4)
                Add(p->CompetitiveOak, c);
            else if (h == 8)
                Add(p->CompetitiveOak, m * c);
        } else if (h == 2 || h == 4 || h == 8) {
            // The first match wins. Black cherry, conifers and yellow poplar are counted whether
            // or not the species is marked desirable; the rest need that mark. Oaks were handled
            // above, so kOakOrNut can match just hickories and walnuts here, and for them EstComp
            // sets the weight: 0, 1 or 2 times the count for 1, 2 or 3.
            if (g & ClassBlackCherry)
                Add(p->BlackCherry, 2 * c);
            else if (IsConifer(sp))
                Add(p->Conifer, 2 * c);
            else if (g & ClassYellowPoplar)
                Add(p->YellowPoplar, h == 2 ? c : 2 * c);
            else if (!sp->Desirable)
                return;
            else if ((g & kOakOrNut) && (e == 1 || e == 2 || e == 3))
                Add(p->OtherDesirables, e == 1 ? 0 : e == 2 ? c : 2 * c);
            else
                Add(p->OtherDesirables, c);
        } else if (h == 1 && sp->Desirable && !(g & ClassBlackCherry) && !IsConifer(sp)
                   && !(g & ClassYellowPoplar) && (g & kOakOrNut)) {
            // In class 1, hickories and walnuts are the sole species besides oaks that can count,
            // and they need an EstComp of 2 or 3.
            Add(p->OtherDesirables, e == 2 ? c : e == 3 ? 2 * c : 0);
        }
        return;
    }
    if (system != 2 || h < 1 || h > 7)
        return;
    if (g & ClassOak) {
        // Weights for classes 6 and 7, on the same site bands as in system 1: 2 and 3 above 75, 3
        // and 5 from 55 to 75, 5 and 10 below 55.
        const int m6 = si > 75 ? 2 : si >= 55 ? 3 : 5;
        const int m7 = si > 75 ? 3 : si >= 55 ? 5 : 10;
        switch (h) {
        case 1: Add(p->NewOak, c); break;
        case 2:
            // EstComp decides within this class. Values other than 1 and 2 count as competitive on
            // sites below 55 and add nothing elsewhere.
            if (e == 1)
                Add(p->NewOak, c);
            else if (e == 2)
                Add(p->EstablishedOak, c);
            else if (si < 55)
                Add(p->CompetitiveOak, c);
            break;
        case 3: Add(p->EstablishedOak, c); break;
        case 4:
            // Here 2 and 3 count on any site, while other values need a site index below 55.
            if (e == 2)
                Add(p->EstablishedOak, c);
            else if (e == 3)
                Add(p->CompetitiveOak, c);
            else if (si < 55)
                Add(p->CompetitiveOak, c);
            break;
        case 5: Add(p->CompetitiveOak, c); break;
        case 6: Add(p->CompetitiveOak, m6 * c); break;
        case 7: Add(p->CompetitiveOak, m7 * c); break;
        }
        return;
    }
    const long long weighted = h >= 4 ? 2 * c : c;  // classes 2 and 3 count once
    // The lowest class that counts differs by species: 2 for black cherry and yellow poplar, 3 for
    // conifers. Three conifers of class 5 add 6, three of class 3 add 3, and three of class 2 add
    // nothing.
    if (g & ClassBlackCherry) {
        if (h >= 2)
            Add(p->BlackCherry, weighted);
    } else if (IsConifer(sp)) {
        if (h >= 3)
            Add(p->Conifer, weighted);
    } else if (g & ClassYellowPoplar) {
        if (h >= 2)
            Add(p->YellowPoplar, weighted);
    } else if (!sp->Desirable) {
        return;
    } else if ((g & kOakOrNut) && (e == 1 || e == 2)) {
        // EstComp replaces the height class as the source of the weight, so even class 1 counts
        // for these species.
        Add(p->OtherDesirables, e == 1 ? c : 2 * c);
    } else if (h >= 2) {
        Add(p->OtherDesirables, weighted);
    }
}

// A tall seedling of a species that can give the plot its sapling species.
bool IsTallCandidate(const Varnek7NEK_UnderObs_Struct* o, int system, unsigned g)
{
    const Varnek7Species* sp = o->Species;
    const int h = o->HeightClass;
    // Class 6 of system 2 needs more than two seedlings in this one observation; two observations
    // of 2 each do not qualify.
    const bool tall = (system == 1 && h == 8) || (system == 2 && (h == 7 || (h == 6 && o->Count > 2)));
    if (!tall || (g & ClassOak))
        return false;
    // Black cherry and yellow poplar qualify without the desirable mark. Other species need it and
    // must not be conifers.
    return (g & (ClassBlackCherry | ClassYellowPoplar)) || (!IsConifer(sp) && sp->Desirable);
}

// How much a seedling of class h adds to its species' tall score.
int TallWeight(int system, int h)
{
    // Looks at the class alone, not at the count or species, so it can be nonzero for an
    // observation that IsTallCandidate turns down. Five seedlings of class 6 and two of class 7
    // score 5 + 4 = 9.
    if (system == 1)
        return h == 8 ? 2 : 0;
    if (system == 2)
        return h == 6 ? 1 : h == 7 ? 2 : 0;
    return 0;
}

}  // namespace

bool CVarnek7File::IsOak(const Varnek7Species* sp)
{
    return Is(sp, ClassOak);
}

bool CVarnek7File::IsHickory(const Varnek7Species* sp)
{
    return Is(sp, ClassHickory);
}

bool CVarnek7File::IsAspen(const Varnek7Species* sp)
{
    return Is(sp, ClassAspen);
}

bool CVarnek7File::IsBirch(const Varnek7Species* sp)
{
    return Is(sp, ClassBirch);
}

bool CVarnek7File::IsOakOrNutSpecies(const Varnek7NEK_UnderObs_Struct* obs)
{
    if (!obs || !obs->Species)
        return false;
    return Is(obs->Species, ClassOak | ClassHickory | ClassNut);
}

// A code that is not in the table keeps its index. An index of 70 becomes 73 for LITU (0.627 * 70
// + 28.823 = 72.713) and 71 for QURU (71.29), and stays 70 for QUVE.
int CVarnek7File::ConvertSiteIndex(int siteIndex, const QString& code)
{
    // Each species' index is converted by the equation of its basis species.
    static const struct
    {
        QLatin1StringView code;
        double slope, intercept;
    } kBases[] = {{QLatin1StringView("QUPR2"), 0.981, 3.223}, {QLatin1StringView("QURU"), 0.931, 6.12},
                  {QLatin1StringView("QUSH"), 0.931, 6.12},   {QLatin1StringView("QUERC"), 0.931, 6.12},
                  {QLatin1StringView("QUFA"), 0.931, 6.12},   {QLatin1StringView("QUAL"), 1.002, 4.033},
                  {QLatin1StringView("QUBI"), 1.002, 4.033},  {QLatin1StringView("QUMA2"), 1.002, 4.033},
                  {QLatin1StringView("QUMU"), 1.002, 4.033},  {QLatin1StringView("QUST"), 1.002, 4.033},
                  {QLatin1StringView("QUCO2"), 0.903, 5.452}, {QLatin1StringView("QUEL"), 0.903, 5.452},
                  {QLatin1StringView("LITU"), 0.627, 28.823}};
    const double x = siteIndex;
    double v = x;
    for (const auto& b : kBases) {
        if (code == b.code) {
            v = b.slope * x + b.intercept;
            break;
        }
    }
    // Adding a half before the cast rounds the positive values that the callers pass. The clamp
    // comes before the cast because converting a double outside the range of int is undefined.
    return int(std::clamp(v + 0.5, double(INT_MIN), double(INT_MAX)));
}

// Gives the converted index when the stand has both an index and a species for it; otherwise a
// fixed value stands in for the site class. The stand is not changed.
int CVarnek7File::GetSiteIndex(const Varnek7NEK_Struct* nek)
{
    if (!nek)
        return 0;
    if (nek->SiteIndex > 0 && nek->SiteSpecies)
        return ConvertSiteIndex(nek->SiteIndex, nek->SiteSpecies->Code);
    switch (nek->SiteClass) {
    case 1: return 80;
    case 3: return 60;
    default: return 65;
    }
}

int CVarnek7File::AverageDeerImpact(Varnek7NEK_Struct* nek)
{
    if (!nek)
        return 0;
    // For this cruise type the stand's value is replaced by the mean of its plots. Plots with 0 or
    // less are left out of both sum and count, so 2, 3 and 0 average to 2.5 and are stored as 3.
    // With no usable plot the old value stays.
    if (nek->UnderCruiseType == 4) {
        long long sum = 0, n = 0;
        for (const auto& p : nek->UnderPlots) {
            if (p->DeerImpact > 0) {
                sum += p->DeerImpact;
                ++n;
            }
        }
        if (n > 0)
            nek->DeerImpact = int(double(sum) / double(n) + 0.5);
    }
    return nek->DeerImpact;
}

// Refreshes the stand's index and species from its plots for cruise type 4, then derives the site
// class for any type. The result is the stored index, before conversion, unlike that of
// GetSiteIndex.
int CVarnek7File::UpdateSiteFromUnderPlots(Varnek7NEK_Struct* nek)
{
    if (!nek)
        return 0;
    if (nek->UnderCruiseType == 4) {
        QString chosen;
        bool mixed = false;
        long long sum = 0, n = 0;
        for (const auto& p : nek->UnderPlots) {
            if (p->SiteSpecies) {
                // The first species met is the reference. A plot with a species but no index still
                // takes part here and can make the stand mixed, though it adds nothing to the
                // mean.
                if (chosen.isEmpty())
                    chosen = p->SiteSpecies->Code;
                else if (p->SiteSpecies->Code != chosen)
                    mixed = true;
                if (p->SiteIndex > 0) {
                    sum += p->SiteIndex;
                    ++n;
                }
            }
        }
        // Plots that disagree get one common code, which has no equation in ConvertSiteIndex, so
        // their mean is used unconverted: 60 for QURU and 71 for QUAL give 66 for QUVE.
        if (mixed || chosen.isEmpty())
            chosen = QStringLiteral("QUVE");
        // Index and species are replaced together or not at all, since the index is meaningful
        // just for its own species.
        if (n > 0) {
            nek->SiteIndex = int(double(sum) / double(n) + 0.5);
            nek->SiteSpecies = FindSpecies(nek->Def, SpeciesKindCode, chosen);
        }
    }
    if (nek->SiteIndex > 0 && nek->SiteSpecies) {
        const int c = ConvertSiteIndex(nek->SiteIndex, nek->SiteSpecies->Code);
        // The class comes from the converted index: 50 for QURU converts to 53 and gives class 3.
        // The limits 55 and 75 both fall in class 2.
        nek->SiteClass = c < 55 ? 3 : c <= 75 ? 2 : 1;
    } else if (nek->SiteClass != 1) {
        // Without an index and species, class 1 is kept and any other value becomes 2.
        nek->SiteClass = 2;
    }
    return nek->SiteIndex;
}

bool CVarnek7File::AddNnisSpecies(Varnek7NEK_Struct* nek, Varnek7Species* sp, bool offPlot,
                                  bool nearStand)
{
    if (!nek)
        return false;
    // Handles both lists by the same rule through pointers into the stand, so a species can be in
    // both but is not added twice to either. A null species adds nothing, yet the result is still
    // true.
    for (auto [asked, list] : {std::pair{offPlot, &nek->NnisOffPlot},
                               std::pair{nearStand, &nek->NnisNearStand}}) {
        if (asked && sp && std::find(list->begin(), list->end(), sp) == list->end())
            list->push_back(sp);
    }
    return true;
}

// True means the species is on the plot's list afterwards, whether it was added now or was there
// before.
bool CVarnek7File::AddNnsSpecies(Varnek7NEK_UnderPlot_Struct* plot, Varnek7Species* sp)
{
    if (!plot || !sp || !sp->Exotic)
        return false;
    if (std::find(plot->NnsSpecies.begin(), plot->NnsSpecies.end(), sp) == plot->NnsSpecies.end())
        plot->NnsSpecies.push_back(sp);
    return true;
}

// Rebuilds the plot's counts from its raw records: Observations for cruise type 3, SizeClasses for
// type 4. Totals are reset first, so repeated calls do not add up. Undesirable species wait for a
// second pass, because whether they count depends on the largest desirable class of the whole
// plot. With another type, or without an owner, the plot is left untouched.
bool CVarnek7File::SummarizeUnderPlot(Varnek7NEK_UnderPlot_Struct* p)
{
    if (!p || !p->Owner)
        return false;
    const Varnek7NEK_Struct* s = p->Owner;
    const int type = s->UnderCruiseType;
    if (type != 3 && type != 4)
        return false;
    const int system = s->HeightClassSystem;
    int si = GetSiteIndex(s);
    if (si == 0)
        si = 65;
    // For type 3 the list is refilled from the observations. For type 4 the existing entries stay
    // and the rows below add to them.
    if (type == 3)
        p->NnsSpecies.clear();
    for (int* count : {&p->BlackCherry, &p->YellowPoplar, &p->Conifer, &p->NewOak,
                       &p->CompetitiveOak, &p->EstablishedOak, &p->OtherDesirables,
                       &p->Undesirables, &p->Birch})
        *count = 0;
    for (auto& group : p->Summary)
        std::fill(std::begin(group), std::end(group), 0);

    bool undesirableObs = false;  // counted once the largest desirable class is known
    std::vector<const Varnek7NEK_UnderSzCls_Struct*> undesirableRows;
    int largestDesirable = 0;
    if (type == 3) {
        QVarLengthArray<Varnek7Species*, 16> candidates;  // in the order met
        // Each species' tall seedlings, weighted by class: the score that
        // picks the sapling species among several candidates. Every
        // candidate has one.
        struct Tall
        {
            const Varnek7Species* species;
            long long score;
            bool candidate;
        };
        QVarLengthArray<Tall, 16> scores;
        for (const auto& o : p->Observations) {
            Varnek7Species* sp = o->Species;
            // Done before the height class is checked, so an exotic species is listed even when
            // its observation has no class to count.
            if (sp && sp->Exotic)
                AddNnsSpecies(p, sp);
            if (o->HeightClass <= 0 || !sp)
                continue;
            const unsigned g = GroupsOf(sp);
            CountObservation(p, o.get(), system, si, g);
            const int group = SummaryGroup(g), column = SummaryColumn(system, o->HeightClass);
            if (group >= 0 && column >= 0)
                Add(p->Summary[group][column], o->Count);
            // Birch is kept apart: it neither counts as undesirable nor raises the largest
            // desirable class, whatever its Desirable mark says.
            if (g & ClassBirch)
                Add(p->Birch, o->Count);
            else if (!sp->Desirable)
                undesirableObs = true;
            else
                largestDesirable = std::max(largestDesirable, o->HeightClass);
            if (const int weight = TallWeight(system, o->HeightClass)) {
                auto it = std::find_if(scores.begin(), scores.end(), [sp](const Tall& t) { return t.species == sp; });
                if (it == scores.end())
                    it = scores.insert(scores.end(), {sp, 0, false});
                // Scored before the candidate test, so small observations count too. In system 2,
                // a desirable species seen in class 6 with counts 2 and 3 becomes a candidate
                // through the second, but scores 5.
                it->score += weight * (long long)o->Count;
                // The flag keeps a species from entering the candidates twice.
                if (!it->candidate && IsTallCandidate(o.get(), system, g)) {
                    it->candidate = true;
                    candidates.push_back(sp);
                }
            }
        }
        // A single candidate is taken whatever its score.
        Varnek7Species* sapling = candidates.size() == 1 ? candidates.front() : nullptr;
        long long best = 0;
        if (candidates.size() > 1) {
            for (Varnek7Species* sp : candidates) {
                const long long score =
                    std::find_if(scores.begin(), scores.end(), [sp](const Tall& t) { return t.species == sp; })->score;
                // Strictly greater, so on a tie the species met first wins. As best starts at 0, a
                // species must have a positive score to be chosen among several.
                if (score > best) {
                    best = score;
                    sapling = sp;
                }
            }
        }
        p->SaplingSpecies = sapling;
    } else {
        // Reset first because the searches below fill a name just while it is still null, which
        // lets the first match win.
        p->ResidualSpecies = p->SaplingSpecies = p->TallWoodySpecies = p->LowWoodySpecies = nullptr;
        // Bunch fern counts at half its value: 10 and 6 give 13.
        p->Fern = p->RhizFern + p->BunchFern / 2.0;
        p->LowWoody = 0.0;
        for (int i = 0; i < 3; ++i)
            p->LowWoody += p->DecCover[i] + p->EvrCover[i];
        // At each index DecSpecies goes before EvrSpecies, and the loop ends at the first one that
        // is set.
        for (int i = 0; i < 3 && !p->LowWoodySpecies; ++i)
            p->LowWoodySpecies = p->DecSpecies[i] ? p->DecSpecies[i] : p->EvrSpecies[i];
        const int m = si > 75 ? 2 : si >= 55 ? 3 : 5;
        for (const auto& r : p->SizeClasses) {
            Varnek7Species* sp = r->Species;
            if (!sp)
                continue;
            // Widened to long long so that the sums and products below cannot overflow before Add
            // clamps them.
            const long long s5 = r->Seed5, s35 = r->Seed35, s13 = r->Seed13, s1 = r->Seed1;
            // The smallest size is left out of upper and the rest counts double: with s1 = 10, s13
            // = 3, s35 = 2 and s5 = 1, upper is 12 and all is 16.
            const long long upper = 2 * (s13 + s35 + s5), all = s1 + s13 + s35 + s5;
            if (IsOak(sp)) {
                Add(p->NewOak, s1);
                Add(p->EstablishedOak, s13);
                // With s35 = 2 and s5 = 1 at site index 65 this adds 2 + 3 * 1 = 5.
                Add(p->CompetitiveOak, s35 + m * s5);
            } else if (Is(sp, ClassBlackCherry)) {
                Add(p->BlackCherry, upper);
            } else if (IsConifer(sp)) {
                Add(p->Conifer, upper);
            } else if (IsYellowPoplar(sp)) {
                Add(p->YellowPoplar, upper);
            } else if (sp->Desirable) {
                Add(p->OtherDesirables, upper);
            }
            if (r->PoleSap && !p->SaplingSpecies)
                p->SaplingSpecies = sp;
            if (r->Tall && !p->TallWoodySpecies)
                p->TallWoodySpecies = sp;
            // The largest size with any seedlings, from 4 for Seed5 down to 1 for Seed1, or 0 for
            // none. The pass over undesirableRows ranks its rows on the same scale, so the two
            // must stay in step.
            const int k = s5 > 0 ? 4 : s35 > 0 ? 3 : s13 > 0 ? 2 : s1 > 0 ? 1 : 0;
            if (IsBirch(sp))
                Add(p->Birch, all);
            else if (!sp->Desirable)
                undesirableRows.push_back(r.get());
            else
                largestDesirable = std::max(largestDesirable, k);
            if (sp->Exotic)
                AddNnsSpecies(p, sp);
            const int group = SummaryGroup(GroupsOf(sp));
            if (group >= 0) {
                Add(p->Summary[group][0], s1);
                Add(p->Summary[group][1], s13);
                Add(p->Summary[group][2], s35);
                Add(p->Summary[group][3], s5);
            }
        }
    }
    if (undesirableObs) {
        for (const auto& o : p->Observations) {
            const Varnek7Species* sp = o->Species;
            // Must pick the same observations that set undesirableObs above, birch excluded.
            if (o->HeightClass <= 0 || !sp || (GroupsOf(sp) & ClassBirch) || sp->Desirable)
                continue;
            // Pin cherry counts double at any height. Other species count if they are at least as
            // tall as the largest desirable class: when that is 4, ten seedlings of class 2 add
            // nothing and ten of class 4 add 10. With no desirable species on the plot, all of
            // them count.
            if (Is(sp, ClassPinCherry))
                Add(p->Undesirables, 2LL * o->Count);
            else if (o->HeightClass >= largestDesirable)
                Add(p->Undesirables, o->Count);
        }
    }
    // Filled for type 4 alone; the pointers refer to rows still owned by SizeClasses.
    for (const Varnek7NEK_UnderSzCls_Struct* r : undesirableRows) {
        // A row that counts does so with all its sizes, not just the largest: Seed1 = 5 and Seed35
        // = 2 rank as 3 and add 7 when no desirable species reaches 4.
        const long long all = (long long)r->Seed1 + r->Seed13 + r->Seed35 + r->Seed5;
        const int k = r->Seed5 > 0 ? 4 : r->Seed35 > 0 ? 3 : r->Seed13 > 0 ? 2 : r->Seed1 > 0 ? 1 : 0;
        if (Is(r->Species, ClassPinCherry))
            Add(p->Undesirables, 2 * all);
        else if (k >= largestDesirable)
            Add(p->Undesirables, all);
    }
    return true;
}
