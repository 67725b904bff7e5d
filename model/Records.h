#pragma once
// The records of one document's data: species, stands with their plots,
// tally rows, treatments and results, and knowledgebases. Plain structs;
// an owner holds its children in owning containers, every other pointer
// only borrows. The operations on them are static members of
// CTAVRO3DataStructs (DataStructs.h).

#include "model/PlotSize.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class CTAVRO3DataStructs;
struct CCF_VariantStruct;
struct CCF_SpeciesStruct;
struct TAVRO3_StandStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_ObsStruct;
struct TAVRO3_TreatmentStruct;
struct TAVRO3_StandResultsStruct;
struct TAVRO3_PlotResultsStruct;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_KbSpeciesStruct;

// Regeneration sources; crown-competition size classes use the first four.
enum TAVRO3_SourceType {
    TAVRO3_SMALL_SEEDLINGS = 2,
    TAVRO3_MEDIUM_SEEDLINGS = 3,
    TAVRO3_LARGE_SEEDLINGS = 4,
    TAVRO3_STUMP_SPROUTS = 5,
    TAVRO3_NEW_SEEDLINGS = 6,
    TAVRO3_ROOT_SUCKERS = 7,
};

// One built-in species. Only the data object creates species.
struct TAVRO3_SpeciesStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString symbol;          // PLANTS symbol, upper case
    QString commonName;
    QString scientificName;
    QString mnemonic;        // upper case; empty means none
    int numericCode = 0;     // 0 means none
};

// The model's output for one species of a stand, rebuilt by every run.
struct TAVRO3_StandResultsStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    double initialSmSeed = 0.0;
    double initialMdSeed = 0.0;
    double initialLgSeed = 0.0;
    double initialStumps = 0.0;
    double newSeedlingCount = 0.0;
    double rootSuckerCount = 0.0;
    double initialTotal = 0.0;
    double postSmSeed = 0.0;
    double postMdSeed = 0.0;
    double postLgSeed = 0.0;
    double postStumps = 0.0;
    double resultSmSeed = 0.0;
    double resultMdSeed = 0.0;
    double resultLgSeed = 0.0;
    double resultStumpSprouts = 0.0;
    double resultNewSeedlings = 0.0;
    double resultRootSuckers = 0.0;
    double resultTotal = 0.0;
    QHash<TAVRO3_PlotStruct*, int> tallyPlots;  // plots with a tally row of the species, value 1
};

// The model's output for one regeneration source on a plot.
struct TAVRO3_PlotResultsStruct
{
    TAVRO3_PlotStruct* plot = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    int source = 0;              // TAVRO3_SourceType
    int rank = 0;
    double count = 0.0;
    double countAdded = 0.0;     // stems kept on the plot
    double expected = 0.0;       // expected stems on the plot
    double spa = 0.0;            // stems per acre
    double stumpDbh = 0.0;
    double d10 = 0.0;            // DBH per stem after ten years
    double ccf10 = 0.0;          // CCF per stem after ten years
    double ccf10Spa = 0.0;
    double sumCcf = 0.0;
    double ccf10SpaAdded = 0.0;
    QString ccfRow;              // "", another row's symbol, or "not found"
};

// Mortality of one species in one stand, probabilities 0 to 1 by convention.
struct TAVRO3_TreatmentStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    double smSeed = 0.0;
    double mdSeed = 0.0;
    double lgSeed = 0.0;
    double stump = 0.0;  // probability that a cut stump does not sprout
};

// One tally row of a plot.
struct TAVRO3_ObsStruct
{
    TAVRO3_PlotStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    int smSeed = 0;
    int mdSeed = 0;
    int lgSeed = 0;
    std::vector<double> dbhList;  // stump diameters in inches
    // Written by each run.
    double postSmSeed = 0.0;
    double postMdSeed = 0.0;
    double postLgSeed = 0.0;
    double stumpSurvival = 0.0;
};

struct TAVRO3_PlotStruct
{
    TAVRO3_StandStruct* owner = nullptr;
    QString name;
    std::vector<std::unique_ptr<TAVRO3_ObsStruct>> observations;
    std::vector<std::unique_ptr<TAVRO3_PlotResultsStruct>> results;  // walk order
};

struct TAVRO3_StandStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString name;
    QString description;
    QString tallyDate;            // "MM/DD/YYYY"
    int siteClass = 2;            // 1 low, 2 medium, 3 high
    double plotSize = kStandardPlotSize;  // acres
    double expansionFactor = 1.0; // written by each run
    std::vector<std::unique_ptr<TAVRO3_PlotStruct>> plots;
    std::vector<TAVRO3_SpeciesStruct*> newSeedlings;  // each species once; owns nothing
    std::vector<std::unique_ptr<TAVRO3_TreatmentStruct>> treatments;  // creation order
    QHash<QString, TAVRO3_TreatmentStruct*> treatmentsBySymbol;
    std::vector<std::unique_ptr<TAVRO3_StandResultsStruct>> results;
    QHash<TAVRO3_SpeciesStruct*, TAVRO3_StandResultsStruct*> resultsBySpecies;
    TAVRO3_KnowledgebaseStruct* knowledgebase = nullptr;  // null means none
    CCF_VariantStruct* ccfVariant = nullptr;              // null means none
};

// The parameters of one species in a knowledgebase.
struct TAVRO3_KbSpeciesStruct
{
    TAVRO3_KnowledgebaseStruct* owner = nullptr;
    TAVRO3_SpeciesStruct* species = nullptr;
    int smSeedRank = 0;
    int mdSeedRank = 0;
    int lgSeedRank = 0;
    int stumpRank = 0;
    double stumpProb = 0.0;
    double stumpB0 = 0.0;
    double stumpB1 = 0.0;
    int seedCount = 0;   // per standard 1/100-acre plot
    int seedRank = 0;
    double seedProb = 0.0;
    int rootCount = 0;   // per standard 1/100-acre plot
    int rootRank = 0;
    double rootProb = 0.0;
};

struct TAVRO3_KnowledgebaseStruct
{
    CTAVRO3DataStructs* owner = nullptr;
    QString name;
    QString description;
    std::vector<std::unique_ptr<TAVRO3_KbSpeciesStruct>> rows;  // order added
    QHash<QString, TAVRO3_KbSpeciesStruct*> rowsBySymbol;       // assigned rows by symbol
};
