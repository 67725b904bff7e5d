#pragma once
// Species definitions (DEF7) and stand files (NEK7) of the sibling stand-analysis
// program, version 7: the records, their repair and look-ups, the readers and
// the stand import. Every operation is a static member of CVarnek7File that
// accepts null records (giving false, null or nothing).

#include "import/varnek/VarnekRecords.h"
#include "platform/ReadProblems.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CTAVRO3DataStructs;
struct SpeciesCodeCounts;
struct Varnek7DEF_Struct;
struct Varnek7NEK_Struct;
struct Varnek7NEK_OverPlot_Struct;
struct Varnek7NEK_UnderPlot_Struct;

// One species row of a definition. Created only by the default definition.
struct Varnek7DEF_Species_Struct : VarnekSpeciesRow<Varnek7DEF_Struct>
{
    bool TraitFlag[3] = {};       // trait flags 1 to 3; the third marks conifers
    int RatingCode[7] = {};       // rating codes 1 to 7
    int GroupCode = 0;
    int ForTypeAH = 0;
    int ForTypeNH = 0;
    int ForTypeMesH = 0;
    int ForTypeMixH = 0;
    int ForTypeMesO = 0;
    int ForTypeMixO = 0;
    int ForTypeXerO = 0;
    int ForTypeNC = 0;
    int ForTypeXP = 0;
    // The species groups of Code, worked out when first asked for and again
    // after Code changes (Varnek7Summary.cpp).
    mutable QString GroupsCode;
    mutable unsigned Groups = 0;
};

// A species definition; the keys of its maps are stored exactly as entered.
struct Varnek7DEF_Struct : VarnekDefRecord<Varnek7DEF_Species_Struct>
{
    QString Version;
};

using Varnek7Species = Varnek7DEF_Species_Struct;

struct Varnek7NEK_Tree_Struct : VarnekTreeLine<Varnek7NEK_OverPlot_Struct, Varnek7Species>
{
    double Count = 0.0;
    double Height = 0.0;
};

struct Varnek7NEK_OverPlot_Struct : VarnekOverPlot<Varnek7NEK_Struct, Varnek7NEK_Tree_Struct>
{
};

// Stems per acre by size class of one species, for a stand without overstory plots.
struct Varnek7NEK_AltOverData_Struct
{
    Varnek7NEK_Struct* Owner = nullptr;
    Varnek7Species* Species = nullptr;
    double SapsSPA = 0.0;
    double PoleSPA = 0.0;
    double SmSawSPA = 0.0;
    double MdSawSPA = 0.0;
    double LgSawSPA = 0.0;
};

// One observation of a detailed-count understory plot.
struct Varnek7NEK_UnderObs_Struct
{
    Varnek7NEK_UnderPlot_Struct* Owner = nullptr;
    int Number = 0;
    Varnek7Species* Species = nullptr;
    int Count = 0;
    int HeightClass = 0;
    int EstComp = 0;  // establishment/competitiveness, 1 to 3 for oaks and nuts
};

// One size-class row of a size-class understory plot.
struct Varnek7NEK_UnderSzCls_Struct
{
    Varnek7NEK_UnderPlot_Struct* Owner = nullptr;
    int Number = 0;
    Varnek7Species* Species = nullptr;
    bool PoleSap = false;
    bool Tall = false;
    int Seed5 = 0;
    int Seed35 = 0;
    int Seed13 = 0;
    int Seed1 = 0;
};

// Summary groups of an understory plot, in stored order.
enum Varnek7SummaryGroup {
    SummaryBlackCherry, SummaryMaples, SummaryYellowPoplar, SummaryBirchAspen,
    SummaryWhiteOak, SummaryRedOakWhitePine, SummaryOtherOakHickory, SummaryGroupCount
};

struct Varnek7NEK_UnderPlot_Struct
{
    Varnek7NEK_Struct* Owner = nullptr;
    int Number = 0;
    int BlackCherry = 0;
    int YellowPoplar = 0;
    int Conifer = 0;
    int NewOak = 0;
    int CompetitiveOak = 0;
    int EstablishedOak = 0;
    int OtherDesirables = 0;
    int Undesirables = 0;
    int Birch = 0;
    int Grapevines = 0;
    double LowWoody = 0.0;
    double Fern = 0.0;
    double RhizFern = 0.0;
    double BunchFern = 0.0;
    double Grass = 0.0;
    bool Duff = false;
    bool Rocky = false;
    bool Wet = false;
    Varnek7Species* ResidualSpecies = nullptr;
    Varnek7Species* SaplingSpecies = nullptr;
    Varnek7Species* TallWoodySpecies = nullptr;
    Varnek7Species* LowWoodySpecies = nullptr;
    Varnek7Species* DecSpecies[3] = {};
    double DecCover[3] = {};
    Varnek7Species* EvrSpecies[3] = {};
    double EvrCover[3] = {};
    int DeerImpact = 0;
    int SiteClass = 0;
    int SiteIndex = 0;
    Varnek7Species* SiteSpecies = nullptr;
    std::vector<Varnek7Species*> NnsSpecies;  // non-native shrubs; borrows
    RecordBlocks<Varnek7NEK_UnderObs_Struct> Observations;
    std::vector<std::unique_ptr<Varnek7NEK_UnderSzCls_Struct>> SizeClasses;
    int Summary[SummaryGroupCount][4] = {};  // group by size class, smallest first
};

// A stand of a version-7 stand file. Owns its rows and, when OwnsDef is set,
// its definition record.
struct Varnek7NEK_Struct : VarnekStandRecord<Varnek7DEF_Struct, Varnek7Species, Varnek7NEK_OverPlot_Struct,
                                              Varnek7NEK_UnderPlot_Struct>
{
    Varnek7NEK_Struct() = default;
    ~Varnek7NEK_Struct();
    Varnek7NEK_Struct(const Varnek7NEK_Struct&) = delete;
    Varnek7NEK_Struct& operator=(const Varnek7NEK_Struct&) = delete;

    bool OwnsDef = false;
    QString Version;
    int HeightClassSystem = 0;   // 1: classes 1, 2, 4, 8; 2: classes 1 to 7
    bool TemporaryPond = false;
    bool PermanentPond = false;
    bool Seep = false;
    bool Stream = false;
    bool DeadCavity = false;
    bool LiveCavity = false;
    bool LooseSoil = false;
    bool RockCover = false;
    bool Litter = false;
    double GroundCover = 0.0;
    double ShrubCover = 0.0;
    int PrimaryObj = 0;
    int SecondaryObj = 0;
    int MgmtGoal = 0;
    int FutureForestType = 0;
    int UnevenType = 0;
    std::vector<std::unique_ptr<Varnek7NEK_AltOverData_Struct>> AltOverData;
    std::vector<Varnek7Species*> NnisOffPlot;    // borrows
    std::vector<Varnek7Species*> NnisNearStand;  // borrows
};

// What a reader found: its problems (errors make the read fail, shown after
// "ERROR:\n"), and whether the file was read and taken in.
struct VarnekReadResult : ReadProblems
{
    bool read = false;
    QString refusal;       // a file that was read but cannot be used, shown alone
};

class CVarnek7File
{
public:
    // Definition record.
    static bool ValidateDef(Varnek7DEF_Struct* def);
    static bool ValidateDefSpecies(Varnek7DEF_Species_Struct* row);
    // A species' qob or local code as the row's repair keeps it: one outside
    // 0 to 999 is none (0).
    static int RepairedDefCode(int code);
    static void FreeDef(Varnek7DEF_Struct* def);
    static bool RenameSpeciesKey(Varnek7DEF_Species_Struct* row, const QString& mnemonic);
    static Varnek7DEF_Species_Struct* FindSpecies(const Varnek7DEF_Struct* def, int kind,
                                                  const QString& text);
    // The built-in definition; the caller frees it with FreeDef.
    static Varnek7DEF_Struct* CreateDefaultDef(const QString& key);

    // Asks the installed chooser (VarnekChooser.h) for a file of the
    // extension and test-opens it; empty when cancelled or not opened.
    static QString ChooseFile(const QString& extension, const QString& folder, bool open);
    static QString ChooseDefFile(const QString& folder, bool open);
    static QString ChooseNekFile(const QString& folder, bool open);

    // Reads a DEF7 file (or an old ".def" file) over a definition. An empty
    // path asks the chooser; none chosen gives false. At most one error is
    // appended.
    // *warnings (optional) gets the numeric codes that are not plain.
    static bool ReadDefFile(Varnek7DEF_Struct* def, QStringList* errors, const QString& path,
                            ReadProblemList* warnings = nullptr);
    // Carries an old fixed-column DEF file into a version-7 definition.
    static bool ImportOldDef(Varnek7DEF_Struct* def, QStringList* errors, const QString& path);

    // Stand record.
    static Varnek7NEK_Struct* CreateNek();
    // underPlotsChecked: each understory plot was checked already, against the
    // stand's height class system as it is now; they are checked again only
    // when the repair changes that system.
    static bool ValidateNek(Varnek7NEK_Struct* nek, bool underPlotsChecked = false);
    static void FreeNek(Varnek7NEK_Struct* nek);
    static Varnek7NEK_OverPlot_Struct* NewOverPlot(Varnek7NEK_Struct* nek);
    static bool ValidateOverPlot(Varnek7NEK_OverPlot_Struct* plot);
    static void FreeOverPlot(Varnek7NEK_OverPlot_Struct* plot);
    static Varnek7NEK_Tree_Struct* NewTree(Varnek7NEK_OverPlot_Struct* plot);
    static bool ValidateTree(Varnek7NEK_Tree_Struct* tree);
    static Varnek7NEK_AltOverData_Struct* NewAltOverData(Varnek7NEK_Struct* nek);
    static bool ValidateAltOverData(Varnek7NEK_AltOverData_Struct* row);
    static Varnek7NEK_UnderPlot_Struct* NewUnderPlot(Varnek7NEK_Struct* nek);
    static bool ValidateUnderPlot(Varnek7NEK_UnderPlot_Struct* plot);
    static void FreeUnderPlot(Varnek7NEK_UnderPlot_Struct* plot);
    static Varnek7NEK_UnderObs_Struct* NewUnderObs(Varnek7NEK_UnderPlot_Struct* plot);
    // n rows at the end of the plot's, each as NewUnderObs makes it.
    static void NewUnderObsRows(Varnek7NEK_UnderPlot_Struct* plot, size_t n);
    static bool ValidateUnderObs(Varnek7NEK_UnderObs_Struct* obs);
    static Varnek7NEK_UnderSzCls_Struct* NewUnderSzCls(Varnek7NEK_UnderPlot_Struct* plot);
    static bool ValidateUnderSzCls(Varnek7NEK_UnderSzCls_Struct* row);

    // Species groups, site index and understory summaries.
    static bool IsOak(const Varnek7Species* sp);
    static bool IsHickory(const Varnek7Species* sp);
    static bool IsAspen(const Varnek7Species* sp);
    static bool IsBirch(const Varnek7Species* sp);
    static bool IsOakOrNutSpecies(const Varnek7NEK_UnderObs_Struct* obs);
    static int ConvertSiteIndex(int siteIndex, const QString& code);
    static int GetSiteIndex(const Varnek7NEK_Struct* nek);
    static int AverageDeerImpact(Varnek7NEK_Struct* nek);
    static int UpdateSiteFromUnderPlots(Varnek7NEK_Struct* nek);
    static bool AddNnisSpecies(Varnek7NEK_Struct* nek, Varnek7Species* sp, bool offPlot,
                               bool nearStand);
    static bool AddNnsSpecies(Varnek7NEK_UnderPlot_Struct* plot, Varnek7Species* sp);
    static bool SummarizeUnderPlot(Varnek7NEK_UnderPlot_Struct* plot);

    // Reads a NEK7 file (or an old ".nek" file) into a stand record made by
    // CreateNek. An empty path asks the chooser; none chosen gives false. Errors and, for
    // old files, warnings are appended to messages.
    static bool ReadNekFile(Varnek7NEK_Struct* nek, QStringList* messages, const QString& path);
    // The same, each message naming the file and, where one is known, its line.
    static bool ReadNekFileProblems(Varnek7NEK_Struct* nek, ReadProblemList* messages,
                                    const QString& path);
    // Carries an old fixed-column stand file into a version-7 stand record.
    static bool ImportOldNek(Varnek7NEK_Struct* nek, QStringList* messages, const QString& path);

    // Headless stand import: one stand of detailed understory counts into
    // data; read when a stand was added, else errors (or the refusal) say why.
    static VarnekReadResult ImportNek7Stand(const QString& path, CTAVRO3DataStructs* data);
    // Headless species-code import from a DEF7 or old DEF file: every program
    // species whose code the definition holds takes its mnemonic and QOB
    // number, through the code setters, so that each code keeps one holder.
    // *counts (optional) gets the codes of each kind the file itself gives.
    static VarnekReadResult ImportDefCodes(const QString& path, CTAVRO3DataStructs* data,
                                           SpeciesCodeCounts* counts = nullptr);
};

