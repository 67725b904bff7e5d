#pragma once
// What the workbook and the database reader share: species codes from the
// SPECIES table, stands and their defaults, Plots rows grouped into plots,
// the plot-count reconciliation and the closing checks.

#include "model/CellValue.h"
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

// A STAND or PLOT label as a key: a whole number is itself; a text that is
// no number (such as "12A" or "P1") is a key of its own, apart from every
// number and every other text, so that labels never fold into one.
using LabelKey = qint64;

// One Plots row as the reader found it.
struct PlotRow
{
    LabelKey stand = 0;
    LabelKey plot = 0;
    QString standText;   // the STAND as written, for the name of a stand made from it
    int line = 0;        // of the sheet or table, for messages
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

    // The key of a STAND (stand true) or PLOT label (of the stand scope). A
    // whole number is itself, and so is a text that reads as a number (with
    // its warning, as before), unless another text already reads as that
    // number in the column (PLOT: in the stand): then the two would fold
    // into one, and the later is kept apart, a key of its own. where:
    // "Plots sheet", "Stand table".
    struct LabelRead
    {
        LabelKey key = 0;
        bool apart = false;   // kept apart from the number it reads as
        bool first = false;   // its text met for the first time
        QString other;        // the text first read as the number
        QString otherWhere;
        int otherLine = 0;
    };
    LabelRead ReadLabel(bool stand, LabelKey scope, const CellValue& value, const QString& text,
                        const QString& where, int line);
    // The warning of a label kept apart, met for the first time: place is
    // its line's ("Plots sheet line #3: ").
    void WarnApart(const QString& place, const QString& column, const QString& text, const CellValue& value,
                   const LabelRead& label, int line);
    // The warning of a row that repeats the header row, skipped.
    void WarnHeaderRepeated(const QString& place, int line);

    // The values a Stand table stand has been given so far; the plot size
    // stays in the file's unit and is converted each time defaults apply.
    struct StandInput
    {
        TAVRO3_StandStruct* stand = nullptr;
        QString index;   // the STAND as written
        QString name;
        QString description;
        double plotSize = 0.0;   // 0 when not given
        int plotCount = 0;       // 0 when not given
    };
    // The input of a Stand table index (text: as written); a new index makes
    // a stand (*isNew).
    StandInput* InputFor(LabelKey index, const QString& text, bool* isNew);
    // Gives the stand its values, with the defaults and their warnings.
    void ApplyDefaults(StandInput* input, const QString& unit);
    // Stand table stands in the order they were made.
    const std::vector<LabelKey>& InputOrder() const { return m_inputOrder; }
    // The no-stand warning when the Stand table gave none.
    void CheckStandTable();

    // One Plots row: its plot, made on first sight, and its tally row. False
    // when the species code finds no species (the plot is made all the same).
    // A tally row the same as an earlier one of its plot is kept, with a word.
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
    struct PairHash
    {
        size_t operator()(const std::pair<LabelKey, LabelKey>& k) const
        {
            return std::hash<uint64_t>()(uint64_t(k.first) * 0x9E3779B97F4A7C15ull ^ uint64_t(k.second));
        }
    };
    std::unordered_map<LabelKey, StandInput> m_inputs;             // Stand table stands
    std::vector<LabelKey> m_inputOrder;
    std::unordered_map<TAVRO3_StandStruct*, int> m_specified;      // Plot count given
    std::unordered_map<LabelKey, TAVRO3_StandStruct*> m_stands;    // every stand by index
    std::unordered_map<std::pair<LabelKey, LabelKey>, TAVRO3_PlotStruct*, PairHash> m_plots;  // (STAND, PLOT)
    // The plot of the last row: a plot's rows mostly come together.
    std::pair<LabelKey, LabelKey> m_lastKey{0, 0};
    TAVRO3_PlotStruct* m_lastPlot = nullptr;
    // By column (STAND, PLOT): the text that first read as each (scope,
    // number), and the keys of the texts that read as a number.
    struct Claim
    {
        QString text;
        QString where;
        int line = 0;
    };
    std::unordered_map<std::pair<LabelKey, LabelKey>, Claim, PairHash> m_claims[2];
    std::unordered_map<QString, LabelKey> m_textLabels[2];
    LabelKey m_apartKeys = 0;
    // The rows being read are of a plot met again after other plots' rows.
    bool m_revisiting = false;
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
// A row of counts without STAND, PLOT and species: the totals under a table;
// and one with a STAND or PLOT but no species (a label such as "Total" or
// "Grand Sum"): subtotals.
inline constexpr const char* kPlotTotals = "counts without STAND, PLOT and species, as a row of totals";
inline constexpr const char* kPlotTotalsLabelled = "counts without a species, as a row of totals";

// A STAND or PLOT kept apart from another that reads as the same number.
inline constexpr const char* kLabelApart = "label kept apart from another read as the same number";
// A row that repeats the header row.
inline constexpr const char* kHeaderRepeated = "row that repeats the column headers";
// A tally row given twice in one plot.
inline constexpr const char* kTallyRowTwice = "tally row given twice";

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
