#pragma once
// What the old fixed-column records (VarnekFile.h) and the version-7 records
// (Varnek7File.h) share: a definition's species row, its settings and look-up
// maps, a tree line and an overstory plot. Each family derives its own types
// from these, adding its fields and defaults.

#include "import/RecordBlocks.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// Kinds of species code a look-up starts with.
enum SpeciesKind { SpeciesKindMnemonic = 1, SpeciesKindLocal = 2, SpeciesKindQob = 3, SpeciesKindCode = 4 };

// One species row of a definition.
template <class Def>
struct VarnekSpeciesRow
{
    Def* Owner = nullptr;
    QString Name;                 // common name
    QString Mnemonic;
    int LocalCode = 0;
    int ClassCode[7] = {};        // class codes 1 to 7
    int FormClass = 0;
    double CfCuft = 0.0;
    double CfBdft = 0.0;
    double Saw = 0.0;
    double Veneer = 0.0;
    double Pulp = 0.0;
    double LocalMbf = 0.0;
    double LocalCd = 0.0;
    bool Exotic = false;
    bool Desirable = false;
    int QobNumber = 0;
    QString Code;                 // PLANTS symbol or group code ("ZOL001")
};

// A species definition: settings, species rows and four look-up maps. The
// maps borrow rows of Species.
template <class Row>
struct VarnekDefRecord
{
    QString Description;
    int LogRule = 0;
    int TreesIncluded = 0;
    int MapleSiteCondition = 0;
    int RdEquations = 0;
    QString LocalBoltwood;
    QString LocalLog;
    double SawBdBreak = 0.0;
    double IntBdBreak = 0.0;
    double IntCdBreak = 0.0;
    double PulpCdBreak = 0.0;
    double MinTopSawHard = 0.0;
    double MinTopSawSoft = 0.0;
    double MinTopPulpHard = 0.0;
    double MinTopPulpSoft = 0.0;
    std::vector<std::unique_ptr<Row>> Species;
    QHash<QString, Row*> MnemonicMap;
    QHash<int, Row*> LocalCodeMap;
    QHash<int, Row*> QobNumberMap;
    QHash<QString, Row*> CodeMap;
};

// One tree line of an overstory plot.
template <class Plot, class Row>
struct VarnekTreeLine
{
    Plot* Owner = nullptr;
    int Number = 0;
    Row* Species = nullptr;
    double Dbh = 0.0;
    int Quality = 0;
    int Grade = 0;
    int Defect = 0;
    int Crown = 0;
};

template <class Stand, class Tree>
struct VarnekOverPlot
{
    Stand* Owner = nullptr;
    int Number = 0;
    std::vector<std::unique_ptr<Tree>> Trees;
};

// A stand: where and when it was cruised, its site and its plots.
template <class DefT, class Row, class OverPlotT, class UnderPlotT>
struct VarnekStandRecord
{
    DefT* Def = nullptr;
    QString FilePath;
    QString OwnerAgency;
    QString ForestProperty;
    QString CountyDistrict;
    QString CompartmentUnit;
    QString Stand;
    QString Remarks;
    int DbhSizeClasses = 0;
    int TallyMonth = 0;
    int TallyYear = 0;
    int OverCruiseType = 0;
    double OverPlotSize = 0.0;
    int UnderCruiseType = 0;
    int UnderPlotSize = 0;  // version 7: 1 six-foot radius, 2 milacre
    double StandAcres = 0.0;
    int StandAge = 0;
    int SiteClass = 0;
    Row* SiteSpecies = nullptr;
    int SiteIndex = 0;
    double HtAdj = 0.0;
    double Elevation = 0.0;
    double Aspect = 0.0;
    double Slope = 0.0;
    int TopoPosition = 0;
    int Operability = 0;
    int Access = 0;
    int DeerImpact = 0;
    std::vector<std::unique_ptr<OverPlotT>> OverPlots;
    std::vector<std::unique_ptr<UnderPlotT>> UnderPlots;
};
