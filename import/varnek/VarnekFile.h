#pragma once
// Files the sibling stand-analysis program wrote before its version 7: fixed
// columns of text lines. The old species definition (".def") and the old
// stand file (".nek"), their records, and the readers that carry them into the
// version-7 records (Varnek7File.h). Static members of CVarnekFile; null
// records give false, null or nothing.

#include "import/varnek/VarnekRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

struct VarnekDEF_Struct;
struct VarnekNEK_Struct;
struct VarnekNEK_OverPlot_Struct;

// A species row; its Mnemonic is kept in upper case.
struct VarnekDEF_Species_Struct : VarnekSpeciesRow<VarnekDEF_Struct>
{
    QString SearchName;   // what name look-ups compare with
};

struct VarnekDEF_Struct : VarnekDefRecord<VarnekDEF_Species_Struct>
{
    // The old program's settings until a file gives others.
    VarnekDEF_Struct()
    {
        LogRule = 1;
        TreesIncluded = 1;
        LocalBoltwood = QStringLiteral("boltwood");
        LocalLog = QStringLiteral("pallet");
        SawBdBreak = 2000.0;
        IntBdBreak = 1500.0;
        IntCdBreak = 5.0;
        PulpCdBreak = 7.0;
        MinTopSawHard = 10.5;
        MinTopSawSoft = 8.5;
        MinTopPulpHard = 5.5;
        MinTopPulpSoft = 5.5;
    }
    double Version = 6.0;
    int SpeciesCodeType = 1;  // 1 mnemonic, 2 local code, 3 QOB number
};

using VarnekSpecies = VarnekDEF_Species_Struct;

struct VarnekNEK_Tree_Struct : VarnekTreeLine<VarnekNEK_OverPlot_Struct, VarnekSpecies>
{
    VarnekNEK_Tree_Struct()
    {
        Dbh = 0.6;
        Quality = 1;
    }
    double CountOrHeight = 0.0;
    int Column16 = 0;
};

struct VarnekNEK_OverPlot_Struct : VarnekOverPlot<VarnekNEK_Struct, VarnekNEK_Tree_Struct>
{
};

// An understory plot of the extended cruise; fields by their file codes.
struct VarnekNEK_UnderPlot_Struct
{
    VarnekNEK_Struct* Owner = nullptr;
    int Number = 0;
    int BCR = 0;  // black cherry
    int YPR = 0;  // yellow poplar
    int CNF = 0;  // conifer
    int NOK = 0;  // new oak
    int COK = 0;  // competitive oak
    int EOK = 0;  // established oak
    int ODR = 0;  // other desirables
    int GRP = 0;  // grapevines
    double LWC = 0.0;  // low woody cover
    double TOH = 0.0;
    double FRN = 0.0;  // fern
    double GRS = 0.0;  // grass
    bool DUF = false;  // duff
    bool ROC = false;  // rocky
    bool WET = false;
    VarnekSpecies* RSD = nullptr;  // residual species
    VarnekSpecies* SAP = nullptr;  // sapling species
    VarnekSpecies* TWI = nullptr;  // tall woody species
    VarnekSpecies* LWI = nullptr;  // low woody species
    std::vector<VarnekSpecies*> Invasive;  // borrows
};

// An old stand; its definition is borrowed.
struct VarnekNEK_Struct : VarnekStandRecord<VarnekDEF_Struct, VarnekSpecies, VarnekNEK_OverPlot_Struct,
                                            VarnekNEK_UnderPlot_Struct>
{
    // The old program's stand until a file gives another.
    VarnekNEK_Struct()
    {
        DbhSizeClasses = 1;
        OverCruiseType = 1;
        OverPlotSize = 10.0;
        UnderCruiseType = 2;  // 0 none, 1 checkmark, 2 extended, 3 stem counts
        UnderPlotSize = 1;
        SiteClass = 2;
        SiteIndex = 65;
        HtAdj = 1.0;
        DeerImpact = 3;
    }
    double Version = 6.02;
    int SpeciesCodeType = 1;
    bool AgeFlag = false;
    int SiteCodeA = 0;
    int SiteCodeB = 0;
    int SiteCodeC = 0;
    int Line17Code = 0;
    double Line18Values[3] = {};
    int Line18Code = 0;
    int Line19Code1 = 1;
    int Line19Code2 = 0;
    int Line19Code4 = 0;  // the third code is DeerImpact
    int Line19Code5 = 0;
    int Line19Code6 = 1;
    int Line19Code7 = 0;
    std::array<int, 21> Checkmark = {};  // [0] plot count, [1..20] tallies
    std::vector<VarnekSpecies*> OffPlotInvasive;    // borrows
    std::vector<VarnekSpecies*> NearStandInvasive;  // borrows
};

class CVarnekFile
{
public:
    // Fixed columns, 1-based and inclusive (0-based with the flag). Only the
    // characters the line has are read.
    static QString GetColumnText(QStringView line, int first, int last, bool zeroBased = false);
    static int GetColumnInt(QStringView line, int first, int last);
    static double GetColumnDouble(QStringView line, int first, int last);

    // Definition record; the caller frees it with FreeDef.
    static VarnekDEF_Struct* CreateDefaultDef(const QString& key);
    static VarnekDEF_Species_Struct* NewDefSpecies(const QString& code, VarnekDEF_Struct* def,
                                                   int qobNumber);
    static bool AddDefaultSpecies(VarnekDEF_Struct* def);
    static VarnekDEF_Species_Struct* FindSpecies(const VarnekDEF_Struct* def, int kind,
                                                 const QString& text);
    static void FreeDef(VarnekDEF_Struct* def);

    // Asks the installed chooser (VarnekChooser.h) for a file of the
    // extension and test-opens it; empty when cancelled or not opened.
    static QString ChooseFile(const QString& extension, const QString& folder, bool open);
    static QString ChooseDefFile(const QString& folder, bool open);
    static QString ChooseNekFile(const QString& folder, bool open);

    // Old DEF file. An empty path asks the chooser; none chosen gives false.
    static bool ReadDefFile(VarnekDEF_Struct* def, QStringList* errors, const QString& path);
    static bool ParseDefLines(const QStringList* lines, VarnekDEF_Struct* def,
                              QStringList* errors = nullptr);

    // Old stand record.
    static VarnekNEK_Struct* CreateNek(VarnekDEF_Struct* def);
    static void FreeNek(VarnekNEK_Struct* nek);
    static VarnekNEK_OverPlot_Struct* NewOverPlot(VarnekNEK_Struct* nek);
    static VarnekNEK_UnderPlot_Struct* NewUnderPlot(VarnekNEK_Struct* nek);
    static bool SetUnderPlotValue(VarnekNEK_UnderPlot_Struct* plot, int value, const QString& code);
    static bool SetUnderPlotValue(VarnekNEK_UnderPlot_Struct* plot, double value,
                                  const QString& code);
    static bool SetUnderPlotSpecies(VarnekNEK_UnderPlot_Struct* plot, VarnekSpecies* sp,
                                    const QString& code);
    static bool AddUnderPlotInvasive(VarnekNEK_UnderPlot_Struct* plot, VarnekSpecies* sp);
    static bool AddStandInvasive(VarnekNEK_Struct* nek, VarnekSpecies* sp, bool offPlot,
                                 bool nearStand);
    static bool CollectExoticSpecies(VarnekNEK_Struct* nek);
    static QString GetStringForCode(const QString& key, int code);

    // Old stand file. An empty path asks the chooser; none chosen gives false.
    static bool ReadNekFile(VarnekNEK_Struct* nek, QStringList* messages, const QString& path);
    static bool ParseNekLines(const QStringList* lines, VarnekNEK_Struct* nek,
                              QStringList* messages);
};
