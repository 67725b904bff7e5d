#pragma once
// What the workbook and the database reader share: species codes from the
// SPECIES table, stands and their defaults, Plots rows grouped into plots,
// the plot-count reconciliation and the closing checks.

#include "model/RecordBudget.h"
#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_SpeciesStruct;

namespace dataentry {

// A Plot count above the plots found adds empty plots only up to this count.
inline constexpr int kMaxSpecifiedPlots = 1000;
// The most sprout diameters one tally row keeps.
inline constexpr int kMaxSproutDbhs = 1000;

// The wording of one reader's stand warnings.
enum class Wording { Workbook, Database };

// One Plots row as the reader found it.
struct PlotRow
{
    int stand = 0;
    int plot = 0;
    QString species;
    int germinants = 0;
    int small = 0;
    int medium = 0;
    int large = 0;
    std::vector<double> dbhs;
};

class StandRead
{
public:
    StandRead(CTAVRO3DataStructs* data, const QString& path, bool multiple, Wording wording,
              ReadProblems* problems, qint64 budget);

    // A warning of the file; line is the sheet's or table's (0 for none).
    void Warn(const QString& text, int line = 0) { m_problems->AddWarning(text, m_path, line); }
    // Where warnings go from now on; null for the reader's own problems.
    void WarnInto(ReadProblems* problems) { m_problems = problems ? problems : m_own; }
    // Warnings that may come once per record: of each kind (a text literal)
    // the first kKeptPerKind are kept and the rest only counted. True when
    // the caller is to Warn this one; WarnCounts adds a line per kind cut
    // short since it last ran.
    static constexpr qint64 kKeptPerKind = 100;
    bool KeepWarning(const char* kind);
    void WarnCounts();
    RecordBudget& Budget() { return m_budget; }
    bool Multiple() const { return m_multiple; }

    // Species codes of one SPECIES row; numeric below 1 sets no code.
    void SpeciesRow(const QString& symbol, const QString& mnemonic, int numeric);
    // The no-species-code warning, once the SPECIES rows are in.
    void CheckSpeciesCodes();

    // The values a Stand table stand has been given so far; the plot size
    // stays in the file's unit and is converted each time defaults apply.
    struct StandInput
    {
        TAVRO3_StandStruct* stand = nullptr;
        int index = 0;
        QString name;
        QString description;
        double plotSize = 0.0;   // 0 when not given
        int plotCount = 0;       // 0 when not given
    };
    // The input of a Stand table index; a new index makes a stand (*isNew).
    StandInput* InputFor(int index, bool* isNew);
    // Gives the stand its values, with the defaults and their warnings.
    void ApplyDefaults(StandInput* input, const QString& unit);
    // Stand table stands in the order they were made.
    const std::vector<int>& InputOrder() const { return m_inputOrder; }
    // The no-stand warning when the Stand table gave none.
    void CheckStandTable();

    // One Plots row: its plot, made on first sight, and its tally row. False
    // when the species code finds no species (the plot is made all the same).
    bool AddPlotRow(const PlotRow& row);
    // Reconciles every stand's plots with its Plot count; false when the
    // empty plots to add go beyond the budget.
    bool Reconcile();
    // How many empty plots Reconcile is to add.
    qint64 PlotsToAdd() const;
    void CheckAnyStand();

private:
    CTAVRO3DataStructs* m_data;
    QString m_path;
    bool m_multiple;
    Wording m_wording;
    ReadProblems* m_problems;
    ReadProblems* m_own;
    RecordBudget m_budget;
    std::unordered_map<int, StandInput> m_inputs;             // Stand table stands
    std::vector<int> m_inputOrder;
    std::unordered_map<TAVRO3_StandStruct*, int> m_specified; // Plot count given
    std::unordered_map<int, TAVRO3_StandStruct*> m_stands;    // every stand by index
    std::unordered_map<uint64_t, TAVRO3_PlotStruct*> m_plots; // (stand index, PLOT) to plot
    // The plot of the last row: a plot's rows mostly come together.
    uint64_t m_lastKey = 0;
    TAVRO3_PlotStruct* m_lastPlot = nullptr;
    std::vector<std::pair<const char*, qint64>> m_warningKinds;  // kind, warnings of it so far
    // The Plot count a stand was given; 0 for none.
    qint64 specifiedPlots(TAVRO3_StandStruct* stand) const;
    // The species of the codes met so far: a file holds few codes in many rows.
    TAVRO3_SpeciesStruct* findSpecies(const QString& code);
    std::vector<std::pair<QString, TAVRO3_SpeciesStruct*>> m_codes;
};

// Kinds of the warnings of a Plots row without its index (KeepWarning),
// which are also the warnings' words.
inline constexpr const char* kPlotWithoutStand = "Missing or invalid STAND index";
inline constexpr const char* kPlotWithoutPlot = "Missing or invalid PLOT index";
// A row of counts without STAND, PLOT and species: the totals under a table.
inline constexpr const char* kPlotTotals = "counts without STAND, PLOT and species, as a row of totals";

// Kinds of the stand warnings that may come once per stand (KeepWarning).
inline constexpr const char* kStandNameNotEntered = "Stand name not entered";
inline constexpr const char* kStandDescriptionNotEntered = "Stand description not entered";
inline constexpr const char* kPlotSizeNotSpecified = "Plot size not specified";
inline constexpr const char* kPlotSizeTakenIntoRange = "plot size outside the TAVRO range";
inline constexpr const char* kStandAddedFromPlots = "stand found only in the Plots table";
inline constexpr const char* kMorePlotsThanSpecified = "more plots than specified";
inline constexpr const char* kFewerPlotsThanSpecified = "fewer plots than specified";
inline constexpr const char* kTooManyPlotsSpecified = "more plots specified than a stand may be given";

// A count cell: the sum saturates instead of overflowing.
int AddCounts(int a, int b);

}  // namespace dataentry
