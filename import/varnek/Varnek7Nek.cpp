// The version-7 stand record: creation with its defaults, and repair.

#include "import/varnek/Varnek7File.h"
#include "platform/Clock.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Creates stand records with their plots, trees and observations, and brings their values into
// range. The functions that add a row mostly mark its fields with -1 and let the matching repair
// turn the marks into defaults; the stand's repair works downwards through its rows. It settles
// the height class system before it reaches the understory observations, because their classes are
// judged by it. Species pointers are borrowed from the stand's definition, so that has to be in
// place before a repair and to outlive the rows.
int InRange(int value, int lo, int hi, int repaired)
{
    return value < lo || value > hi ? repaired : value;
}

// A negative value (or no number) becomes the repaired one.
double NotNegative(double value, double repaired)
{
    // Comparisons with NaN are false, which is how it gets the repaired value. Infinity passes
    // this test.
    return value >= 0.0 ? value : repaired;
}

// Unlike InRange, moves a value to the nearer limit: with 0 to 100, 140 becomes 100 and -3 becomes
// 0.
double Clamp(double value, double lo, double hi)
{
    if (!(value >= lo))  // below, or no number
        return lo;
    return value > hi ? hi : value;
}

// A row keeps its number when its owner's row at that position is itself;
// else the number becomes its 1-based position (0 when it is not there).
template <typename Row, typename Rows>
[[gnu::always_inline]] inline void Renumber(Row* row, const Rows* rows)
{
    if (!rows)
        return;
    const int n = int(rows->size());
    // The usual case, checked without a search, so that repairing a long list of correctly
    // numbered rows stays quick. A third row that carries number 7 fails here and gets 3 from the
    // loop below.
    if (row->Number >= 1 && row->Number <= n && (*rows)[row->Number - 1].get() == row)
        return;
    row->Number = 0;
    for (int i = 0; i < n; ++i) {
        if ((*rows)[i].get() == row) {
            row->Number = i + 1;
            break;
        }
    }
}

// Keeps the first occurrence of each species, in place; drops nulls. One
// pass: a file may list a species many thousand times.
void CleanList(std::vector<Varnek7Species*>& list)
{
    QSet<Varnek7Species*> seen;
    // The set is captured by reference because remove_if may copy its predicate, and the copies
    // must share what has been seen. A list of A, null, B, A becomes A, B.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&seen](Varnek7Species* sp) {
                                  if (!sp || seen.contains(sp))
                                      return true;
                                  seen.insert(sp);
                                  return false;
                              }),
               list.end());
}

// May give null, for a missing stand or definition or an unknown code, so the species set from it
// can still be null after a repair.
Varnek7Species* DefSpecies(const Varnek7NEK_Struct* nek, const QString& code)
{
    return nek ? CVarnek7File::FindSpecies(nek->Def, SpeciesKindCode, code) : nullptr;
}

// Each result falls in the band from which the repairs derive the same class: 80 is at least 75,
// 50 is at most 55, and 65 lies between.
int DefaultSiteIndex(int siteClass)
{
    return siteClass == 1 ? 80 : siteClass == 3 ? 50 : 65;
}

template <typename Row, typename Owner>
Row* Append(Owner* owner, std::vector<std::unique_ptr<Row>>* rows)
{
    auto row = std::make_unique<Row>();
    row->Owner = owner;
    Row* p = row.get();
    // Without a list nobody else holds the row, so ownership passes to the caller; with one, the
    // list owns it and the pointer returned is borrowed.
    if (!rows)
        return row.release();
    rows->push_back(std::move(row));
    return p;
}

// The counterpart of Append: a row found in the list is freed by erasing its entry, and one that
// stands alone is deleted directly.
template <typename Row>
void Remove(Row* row, std::vector<std::unique_ptr<Row>>* rows)
{
    if (rows) {
        for (auto it = rows->begin(); it != rows->end(); ++it) {
            if (it->get() == row) {
                rows->erase(it);
                // Leaves before the delete below, which would otherwise free the row a second
                // time.
                return;
            }
        }
    }
    delete row;
}

// ValidateUnderObs, inline in a plot's loop over its rows.
[[gnu::always_inline]] inline bool RepairUnderObs(Varnek7NEK_UnderObs_Struct* obs)
{
    Renumber(obs, obs->Owner ? &obs->Owner->Observations : nullptr);
    obs->Count = std::max(obs->Count, 0);
    // Without a stand the height class system is unknown, so the repair ends after the number and
    // the count.
    const Varnek7NEK_Struct* nek = obs->Owner ? obs->Owner->Owner : nullptr;
    if (!nek)
        return true;
    const int system = nek->HeightClassSystem;
    // Repaired before EstComp, whose allowed values depend on it. System 1 has no class 3, for
    // instance, so a 3 becomes 0 there and is kept under system 2.
    int& h = obs->HeightClass;
    if (system == 1 && h != 1 && h != 2 && h != 4 && h != 8)
        h = 0;
    else if (system == 2 && (h < 0 || h > 7))
        h = 0;
    int& e = obs->EstComp;
    if (!CVarnek7File::IsOakOrNutSpecies(obs)) {
        e = 0;
    } else if (system == 1) {
        // Class 1 allows 1 or 2, class 2 allows 2 or 3, and the taller classes 3 alone: class 1
        // with a 3 becomes 2. Under class 0 the value is left as it is.
        if (h == 1)
            e = std::clamp(e, 1, 2);
        else if (h == 2)
            e = std::clamp(e, 2, 3);
        else if (h == 4 || h == 8)
            e = 3;
    } else if (system == 2) {
        // The same rise from 1 to 3 in finer steps. Class 4 with a 1 becomes 2, and classes 5 to 7
        // give 3.
        if (h == 1)
            e = 1;
        else if (h == 2)
            e = std::clamp(e, 1, 2);
        else if (h == 3)
            e = 2;
        else if (h == 4)
            e = std::clamp(e, 2, 3);
        else if (h >= 5)
            e = 3;
    }
    return true;
}

}  // namespace

Varnek7NEK_Struct::~Varnek7NEK_Struct()
{
    // Rows point into the definition: free them first.
    OverPlots.clear();
    AltOverData.clear();
    UnderPlots.clear();
    // A definition the stand does not own is left to its owner, which must keep it until the stand
    // is gone.
    if (OwnsDef)
        CVarnek7File::FreeDef(Def);
}

Varnek7NEK_Struct* CVarnek7File::CreateNek()
{
    auto* nek = new Varnek7NEK_Struct;
    // Comes before ValidateNek, which looks up the fallback site species in this definition.
    nek->Def = CreateDefaultDef(QString());
    nek->OwnsDef = true;
    nek->Version = QStringLiteral("7.0.12");
    const QDate today = Today();
    nek->TallyMonth = today.month();
    nek->TallyYear = today.year();
    // None of these accepts -1, so ValidateNek replaces each: HeightClassSystem becomes 1,
    // TopoPosition 6, DeerImpact 3 and StandAge 0.
    for (int* code : {&nek->DbhSizeClasses, &nek->OverCruiseType, &nek->UnderCruiseType,
                      &nek->UnderPlotSize, &nek->HeightClassSystem, &nek->StandAge,
                      &nek->SiteClass, &nek->SiteIndex, &nek->TopoPosition, &nek->Operability,
                      &nek->Access, &nek->DeerImpact})
        *code = -1;
    for (double* d : {&nek->OverPlotSize, &nek->StandAcres, &nek->HtAdj, &nek->Elevation,
                      &nek->Aspect, &nek->Slope, &nek->GroundCover, &nek->ShrubCover})
        *d = -1.0;
    ValidateNek(nek);
    return nek;
}

// Repairs the stand's own fields first and then its rows; false means a null stand. Several steps
// use results of earlier ones, so their order matters.
bool CVarnek7File::ValidateNek(Varnek7NEK_Struct* nek, bool underPlotsChecked)
{
    if (!nek)
        return false;
    // Remembered before the repair, to tell below whether the understory rows were checked against
    // a system that no longer holds.
    const int heightClassSystem = nek->HeightClassSystem;
    nek->DbhSizeClasses = InRange(nek->DbhSizeClasses, 1, 2, 1);
    nek->TallyMonth = InRange(nek->TallyMonth, 0, 12, 0);
    nek->UnderCruiseType = InRange(nek->UnderCruiseType, 2, 4, 4);
    nek->UnderPlotSize = InRange(nek->UnderPlotSize, 1, 2, 1);
    nek->HeightClassSystem = InRange(nek->HeightClassSystem, 1, 2, 1);
    nek->TopoPosition = InRange(nek->TopoPosition, 1, 7, 6);
    nek->Operability = InRange(nek->Operability, 1, 2, 1);
    nek->Access = InRange(nek->Access, 1, 3, 2);
    nek->DeerImpact = InRange(nek->DeerImpact, 0, 5, 3);
    nek->PrimaryObj = InRange(nek->PrimaryObj, 1, 4, 1);
    nek->SecondaryObj = InRange(nek->SecondaryObj, 1, 5, 5);
    nek->MgmtGoal = InRange(nek->MgmtGoal, 2, 4, 2);
    nek->FutureForestType = InRange(nek->FutureForestType, 0, 9, 0);
    nek->UnevenType = InRange(nek->UnevenType, 1, 2, 1);
    // Moved to the nearer limit and not to a default: 250 becomes 200.
    nek->StandAge = std::clamp(nek->StandAge, 0, 200);
    const int year = Today().year();
    if (nek->TallyYear < 1700 || nek->TallyYear > year)
        nek->TallyYear = year;

    switch (nek->OverCruiseType) {
    case 2:
    case 5: break;
    // Reads the plot size as it was given, so it must run before the size is repaired: type 0 with
    // size 10 becomes 2, and with size 0.1 it becomes 5.
    case 0: nek->OverCruiseType = nek->OverPlotSize > 1.0 ? 2 : 5; break;
    case 1:
    case 3:
    case 7: nek->OverCruiseType = 2; break;
    default: nek->OverCruiseType = 5; break;
    }
    // The default size follows the cruise type settled just above.
    if (!(nek->OverPlotSize > 0.0))
        nek->OverPlotSize = nek->OverCruiseType == 2 ? 10.0 : 0.1;

    // An index counts only together with the species it was measured on.
    const auto usable = [nek] { return nek->SiteIndex > 0 && nek->SiteSpecies; };
    // Neither class nor index can be used, so the full default is set. With a class of 2 in place
    // the next step is then passed over.
    if ((nek->SiteClass < 1 || nek->SiteClass > 3) && !usable()) {
        nek->SiteClass = 2;
        nek->SiteIndex = 65;
        nek->SiteSpecies = DefSpecies(nek, QStringLiteral("QUVE"));
    }
    // The class is missing but the index is usable: up to 55 gives class 3, 56 to 74 class 2, and
    // 75 or more class 1.
    if (nek->SiteClass < 1 || nek->SiteClass > 3) {
        const int si = GetSiteIndex(nek);
        nek->SiteClass = si <= 55 ? 3 : si < 75 ? 2 : 1;
    }
    // The reverse case, where the class is good and the index is not: class 1 gives 80 with the
    // default species.
    if (!usable()) {
        nek->SiteSpecies = DefSpecies(nek, QStringLiteral("QUVE"));
        nek->SiteIndex = DefaultSiteIndex(nek->SiteClass);
    }

    nek->StandAcres = NotNegative(nek->StandAcres, 0.0);
    nek->HtAdj = NotNegative(nek->HtAdj, 1.0);
    nek->Elevation = NotNegative(nek->Elevation, 0.0);
    // 360 itself is kept. A larger angle loses its fraction and its full turns: 725.9 becomes 725
    // and then 5.
    if (!(nek->Aspect >= 0.0) || !std::isfinite(nek->Aspect))
        nek->Aspect = 0.0;
    else if (nek->Aspect > 360.0)
        nek->Aspect = std::fmod(std::trunc(nek->Aspect), 360.0);
    nek->Slope = Clamp(nek->Slope, 0.0, 100.0);
    nek->GroundCover = Clamp(nek->GroundCover, 0.0, 100.0);
    nek->ShrubCover = Clamp(nek->ShrubCover, 0.0, 100.0);
    for (const auto& plot : nek->OverPlots)
        ValidateOverPlot(plot.get());
    for (const auto& row : nek->AltOverData)
        ValidateAltOverData(row.get());
    // A plot's repair depends on the stand only through its height class system.
    if (!underPlotsChecked || nek->HeightClassSystem != heightClassSystem)
        for (const auto& plot : nek->UnderPlots)
            ValidateUnderPlot(plot.get());
    // Last among the repairs; the lists borrow their species, so dropping an entry frees nothing.
    CleanList(nek->NnisOffPlot);
    CleanList(nek->NnisNearStand);
    return true;
}

// The destructor frees the rows and, when the stand owns it, the definition. Pointers to species
// of an owned definition end here too.
void CVarnek7File::FreeNek(Varnek7NEK_Struct* nek)
{
    delete nek;
}

// Without a stand the plot gets number 0 and belongs to the caller, who can free it with
// FreeOverPlot.
Varnek7NEK_OverPlot_Struct* CVarnek7File::NewOverPlot(Varnek7NEK_Struct* nek)
{
    Varnek7NEK_OverPlot_Struct* plot = Append(nek, nek ? &nek->OverPlots : nullptr);
    // Read after the append, so the size is the new plot's own 1-based position.
    plot->Number = nek ? int(nek->OverPlots.size()) : 0;
    ValidateOverPlot(plot);
    return plot;
}

bool CVarnek7File::ValidateOverPlot(Varnek7NEK_OverPlot_Struct* plot)
{
    if (!plot)
        return false;
    Renumber(plot, plot->Owner ? &plot->Owner->OverPlots : nullptr);
    for (const auto& tree : plot->Trees)
        ValidateTree(tree.get());
    return true;
}

// The plots behind the freed one keep their old numbers until the next repair, where Renumber sets
// them by position.
void CVarnek7File::FreeOverPlot(Varnek7NEK_OverPlot_Struct* plot)
{
    if (plot)
        Remove(plot, plot->Owner ? &plot->Owner->OverPlots : nullptr);
}

Varnek7NEK_Tree_Struct* CVarnek7File::NewTree(Varnek7NEK_OverPlot_Struct* plot)
{
    Varnek7NEK_Tree_Struct* tree = Append(plot, plot ? &plot->Trees : nullptr);
    tree->Number = plot ? int(plot->Trees.size()) : -1;
    // ValidateTree turns these marks into a Dbh of 0.6, a Count of 1 and a Height of 0.
    tree->Dbh = tree->Count = tree->Height = -1.0;
    tree->Quality = tree->Grade = tree->Defect = tree->Crown = -1;
    ValidateTree(tree);
    return tree;
}

bool CVarnek7File::ValidateTree(Varnek7NEK_Tree_Struct* tree)
{
    if (!tree)
        return false;
    Renumber(tree, tree->Owner ? &tree->Owner->Trees : nullptr);
    // A tree outside a stand finds no definition, so its species stays null.
    if (!tree->Species)
        tree->Species = DefSpecies(tree->Owner ? tree->Owner->Owner : nullptr, QStringLiteral("ZOL999"));
    tree->Dbh = NotNegative(tree->Dbh, 0.6);
    tree->Quality = InRange(tree->Quality, 1, 9, 1);
    tree->Count = NotNegative(tree->Count, 1.0);
    tree->Height = NotNegative(tree->Height, 0.0);
    // 0 lies outside 1 to 9 yet is the repaired value: it stands for "no grade" and stays the same
    // on a second run.
    tree->Grade = InRange(tree->Grade, 1, 9, 0);
    tree->Defect = InRange(tree->Defect, 0, 9, 0);
    tree->Crown = InRange(tree->Crown, 1, 4, 1);
    return true;
}

Varnek7NEK_AltOverData_Struct* CVarnek7File::NewAltOverData(Varnek7NEK_Struct* nek)
{
    Varnek7NEK_AltOverData_Struct* row = Append(nek, nek ? &nek->AltOverData : nullptr);
    ValidateAltOverData(row);
    return row;
}

bool CVarnek7File::ValidateAltOverData(Varnek7NEK_AltOverData_Struct* row)
{
    if (!row)
        return false;
    if (!row->Species)
        row->Species = DefSpecies(row->Owner, QStringLiteral("ZOL999"));
    // Zero stems is a valid entry; negative values and NaN become 0.
    for (double* d : {&row->SapsSPA, &row->PoleSPA, &row->SmSawSPA, &row->MdSawSPA, &row->LgSawSPA})
        *d = NotNegative(*d, 0.0);
    return true;
}

Varnek7NEK_UnderPlot_Struct* CVarnek7File::NewUnderPlot(Varnek7NEK_Struct* nek)
{
    Varnek7NEK_UnderPlot_Struct* plot = Append(nek, nek ? &nek->UnderPlots : nullptr);
    plot->Number = nek ? int(nek->UnderPlots.size()) : 0;
    plot->DeerImpact = -1;
    plot->SiteClass = -1;
    plot->SiteIndex = 0;
    ValidateUnderPlot(plot);
    // Both calls follow the append and the repair, so they meet the new plot with valid values in
    // place of its -1 marks.
    if (nek) {
        AverageDeerImpact(nek);
        UpdateSiteFromUnderPlots(nek);
    }
    return plot;
}

bool CVarnek7File::ValidateUnderPlot(Varnek7NEK_UnderPlot_Struct* plot)
{
    if (!plot)
        return false;
    Varnek7NEK_Struct* nek = plot->Owner;
    Renumber(plot, nek ? &nek->UnderPlots : nullptr);
    // Matters for a plot without an owner, whose number Renumber leaves alone.
    plot->Number = std::max(plot->Number, 0);
    for (int* count : {&plot->BlackCherry, &plot->YellowPoplar, &plot->Conifer, &plot->NewOak,
                       &plot->CompetitiveOak, &plot->EstablishedOak, &plot->OtherDesirables,
                       &plot->Undesirables, &plot->Birch, &plot->Grapevines})
        *count = std::max(*count, 0);
    // Bounded below only: a cover above 100 is kept here.
    for (double* d : {&plot->LowWoody, &plot->Fern, &plot->RhizFern, &plot->BunchFern, &plot->Grass,
                      &plot->DecCover[0], &plot->DecCover[1], &plot->DecCover[2],
                      &plot->EvrCover[0], &plot->EvrCover[1], &plot->EvrCover[2]})
        *d = NotNegative(*d, 0.0);
    plot->DeerImpact = InRange(plot->DeerImpact, 0, 5, 3);

    const auto usable = [plot] { return plot->SiteIndex > 0 && plot->SiteSpecies; };
    // The same three steps as for the stand: full default, class from index, index from class.
    // Here the index goes through ConvertSiteIndex with the plot's own species before it is
    // banded.
    if ((plot->SiteClass < 1 || plot->SiteClass > 3) && !usable()) {
        plot->SiteClass = 2;
        plot->SiteIndex = 65;
        plot->SiteSpecies = DefSpecies(nek, QStringLiteral("QUVE"));
    }
    if (plot->SiteClass < 1 || plot->SiteClass > 3) {
        const int si = ConvertSiteIndex(plot->SiteIndex,
                                        plot->SiteSpecies ? plot->SiteSpecies->Code : QString());
        plot->SiteClass = si <= 55 ? 3 : si >= 75 ? 1 : 2;
    }
    if (!usable()) {
        plot->SiteSpecies = DefSpecies(nek, QStringLiteral("QUVE"));
        plot->SiteIndex = DefaultSiteIndex(plot->SiteClass);
    }
    CleanList(plot->NnsSpecies);
    // Relies on the stand's height class system being settled; if that changes later, the plot has
    // to be repaired again.
    for (const auto& obs : plot->Observations)
        RepairUnderObs(obs.get());
    for (const auto& row : plot->SizeClasses)
        ValidateUnderSzCls(row.get());
    return true;
}

void CVarnek7File::FreeUnderPlot(Varnek7NEK_UnderPlot_Struct* plot)
{
    if (plot)
        Remove(plot, plot->Owner ? &plot->Owner->UnderPlots : nullptr);
}

// Without a plot the row is the caller's to delete and keeps its -1 marks, as no repair is run on
// it.
Varnek7NEK_UnderObs_Struct* CVarnek7File::NewUnderObs(Varnek7NEK_UnderPlot_Struct* plot)
{
    if (!plot) {
        auto* obs = new Varnek7NEK_UnderObs_Struct;
        obs->Number = -1;
        obs->HeightClass = obs->EstComp = -1;
        return obs;
    }
    NewUnderObsRows(plot, 1);
    return plot->Observations.back().get();
}

void CVarnek7File::NewUnderObsRows(Varnek7NEK_UnderPlot_Struct* plot, size_t n)
{
    if (!plot)
        return;
    // What the repair makes of a new row's -1s, set at once: a file adds
    // thousands of rows.
    Varnek7NEK_UnderObs_Struct made;
    made.Owner = plot;
    made.HeightClass = made.EstComp = -1;
    // Must agree with RepairUnderObs: without a stand that leaves the marks at -1, and under
    // systems 1 and 2 it makes the height class 0. A change to those rules belongs here as well.
    if (const Varnek7NEK_Struct* nek = plot->Owner) {
        const int system = nek->HeightClassSystem;
        if (system == 1 || system == 2)
            made.HeightClass = 0;
        made.EstComp = 0;  // no species: no oak
    }
    RecordBlocks<Varnek7NEK_UnderObs_Struct>& rows = plot->Observations;
    if (n > 1)  // one row at a time grows the blocks as they fill
        rows.reserve(rows.size() + n);
    for (size_t i = 0; i < n; ++i) {
        Varnek7NEK_UnderObs_Struct* obs = rows.add();
        *obs = made;
        // Set after the copy, which overwrites the whole row. The new row is already counted, so
        // the first one gets 1.
        obs->Number = int(rows.size());
    }
}

bool CVarnek7File::ValidateUnderObs(Varnek7NEK_UnderObs_Struct* obs)
{
    return obs && RepairUnderObs(obs);
}

Varnek7NEK_UnderSzCls_Struct* CVarnek7File::NewUnderSzCls(Varnek7NEK_UnderPlot_Struct* plot)
{
    Varnek7NEK_UnderSzCls_Struct* row = Append(plot, plot ? &plot->SizeClasses : nullptr);
    row->Number = plot ? int(plot->SizeClasses.size()) : -1;
    // The repair makes each of these 0, so a new row starts with no seedlings counted.
    row->Seed5 = row->Seed35 = row->Seed13 = row->Seed1 = -1;
    ValidateUnderSzCls(row);
    return row;
}

bool CVarnek7File::ValidateUnderSzCls(Varnek7NEK_UnderSzCls_Struct* row)
{
    if (!row)
        return false;
    Renumber(row, row->Owner ? &row->Owner->SizeClasses : nullptr);
    for (int* count : {&row->Seed5, &row->Seed35, &row->Seed13, &row->Seed1})
        *count = std::max(*count, 0);
    return true;
}
