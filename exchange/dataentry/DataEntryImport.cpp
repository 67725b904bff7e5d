// The import entry point and the rules both data-entry readers share.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"

#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "model/RowFields.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

namespace dataentry {

// Turns the rows that a workbook or database reader hands over into stands, plots and
// observations, and picks the reader for a file. ImportFile chooses by extension and file content.
// StandRead then finds stands and plots by label key: InputFor registers a stand, ApplyDefaults
// fills its gaps and records its stated plot count, and AddPlotRow hangs tally rows on it, making
// stands the stand rows did not name. Reconcile compares stated with found plots, so it belongs
// after the last plot row. Warnings are counted by kind across all these steps.
int AddCounts(int a, int b)
{
    // Added in 64 bits, where two ints cannot overflow, then held to the int range: INT_MAX + 1
    // gives INT_MAX.
    const long long sum = (long long)a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

StandRead::StandRead(CTAVRO3DataStructs* data, const QString& path, bool multiple, Wording wording,
                     ReadProblems* problems, qint64 budget)
    : m_data(data), m_path(path), m_multiple(multiple), m_wording(wording), m_problems(problems), m_own(problems),
      m_budget(budget)
{
}

// True while a warning of this kind should still be listed. Counting goes on past the limit, since
// WarnCounts works out from it how many were left out.
bool StandRead::KeepWarning(const char* kind)
{
    for (auto& [k, count] : m_warningKinds) {
        if (k == kind)
            return ++count <= kKeptPerKind;
    }
    m_warningKinds.emplace_back(kind, 1);
    return true;
}

void StandRead::WarnCounts()
{
    // A kind counted three times past the limit is told as "3 more". Its count then drops to the
    // limit, so the next such warning is still not listed but counts as one more.
    for (auto& [kind, count] : m_warningKinds) {
        if (count > kKeptPerKind)
            Warn(QStringLiteral("%1 more warnings of the kind \"%2\" were not listed")
                     .arg(count - kKeptPerKind)
                     .arg(QLatin1String(kind)));
        // Those told are not told again; later ones are counted afresh.
        count = std::min(count, kKeptPerKind);
    }
}

void StandRead::SpeciesRow(const QString& symbol, const QString& mnemonic, int numeric)
{
    // Remembered lookups, failed ones included, may no longer hold once a species gets a new code,
    // so findSpecies must start over.
    m_codes.clear();
    TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(m_data, symbol);
    if (!species)
        return;
    // An empty mnemonic, or a number below 1 further down, means not given and leaves the species'
    // present code alone.
    if (!mnemonic.isEmpty())
        CTAVRO3DataStructs::SetMnemonic(species, mnemonic);
    if (numeric >= 1)
        CTAVRO3DataStructs::SetNumericCode(species, numeric);
}

void StandRead::CheckSpeciesCodes()
{
    // A single code of either sort is enough to hold this warning back.
    if (m_data->speciesByMnemonic.isEmpty() && m_data->speciesByNumericCode.isEmpty())
        Warn(QStringLiteral("No species codes found (check SPECIES table)- assuming species codes will be ORVA "
                            "PLANTS symbols."));
}

// Gives a label the key its stand or plot is filed under. Plain values use their number. For other
// texts, the first one to read as a number takes that number as key, and a different text reading
// the same gets a key of its own. If two texts both read as 7, the first is keyed 7 and the
// second, as the first such clash of the read, 2^32 + 1. One counter serves stands and plots.
StandRead::LabelRead StandRead::ReadLabel(bool stand, LabelKey scope, const CellValue& value, const QString& text,
                                          const QString& where, int line)
{
    LabelRead r;
    const int n = value.Int();
    r.key = n;
    if (value.Plain())
        return r;
    const int column = stand ? 0 : 1;
    // Plot numbers are claimed within their stand, so plot 1 of two different stands does not
    // clash; stands all share scope 0.
    const std::pair<LabelKey, LabelKey> number{stand ? 0 : scope, n};
    auto& claims = m_claims[column];
    const auto claim = claims.find(number);
    // Texts that read as a number: each goes by its text, within the scope.
    const QString own = text.trimmed();
    // The separator keeps scope 1 with text "23" from matching scope 12 with text "3".
    const QString textKey = QString::number(number.first) + QChar(0x1f) + own;
    auto& texts = m_textLabels[column];
    // A text met before keeps the key it was given then. Here first is not set and the other
    // label's details are not filled in.
    if (const auto it = texts.find(textKey); it != texts.end()) {
        r.key = it->second;
        r.apart = it->second != LabelKey(n);
        return r;
    }
    r.first = true;
    // Plain values returned earlier and make no claim, so the first text that reads as 7 shares
    // key 7 with a plain 7.
    if (claim == claims.end()) {
        claims.emplace(number, Claim{own, where, line});
        texts.emplace(textKey, LabelKey(n));
        return r;
    }
    // Past every int: a whole number's key is the number.
    r.key = (LabelKey(1) << 32) + ++m_apartKeys;
    r.apart = true;
    // The claimant's text and place are passed on for WarnApart to quote.
    r.other = claim->second.text;
    r.otherWhere = claim->second.where;
    r.otherLine = claim->second.line;
    texts.emplace(textKey, r.key);
    return r;
}

// Needs a label fresh from the ReadLabel call that first set the text apart, as only that one
// carries the other text, place and line.
void StandRead::WarnApart(const QString& place, const QString& column, const QString& text, const CellValue& value,
                          const LabelRead& label, int line)
{
    if (!KeepWarning(kLabelApart))
        return;
    // Only the exact column name STAND is worded as a stand; any other is worded as a plot.
    const bool stand = column == u"STAND";
    Warn(place + QStringLiteral("the ") + column + QStringLiteral(" '") + text.trimmed()
             + QStringLiteral("' reads as %1, as ").arg(value.Int())
             + QStringLiteral("'") + label.other + QStringLiteral("' in ") + label.otherWhere
             + QStringLiteral(" line #%1").arg(label.otherLine)
             + QStringLiteral(" does- the two are kept apart: the rows with '") + text.trimmed()
             + QStringLiteral("' are a ") + (stand ? QStringLiteral("stand") : QStringLiteral("plot"))
             + QStringLiteral(" of their own"),
         line);
}

void StandRead::WarnHeaderRepeated(const QString& place, int line)
{
    if (KeepWarning(kHeaderRepeated))
        Warn(place + QStringLiteral("the row repeats the column headers- it was skipped"), line);
}

// Finds the input for a stand key or makes one together with its stand. When a key comes again,
// the stand and index text of its first row are kept, and isNew tells the caller which case it
// was.
StandRead::StandInput* StandRead::InputFor(LabelKey index, const QString& text, bool* isNew)
{
    auto it = m_inputs.find(index);
    *isNew = it == m_inputs.end();
    if (!*isNew)
        return &it->second;
    StandInput& input = m_inputs[index];
    input.stand = CTAVRO3DataStructs::NewStand(m_data);
    input.index = text;
    // AddPlotRow looks here, so plot rows with the same key join this stand instead of creating
    // another.
    m_stands[index] = input.stand;
    // Holds each key once, in the order the stands were first met.
    m_inputOrder.push_back(index);
    return &input;
}

// Fills what the stand row left out and copies the result to the stand. The name must be settled
// first, because later warnings quote it.
void StandRead::ApplyDefaults(StandInput* input, const QString& unit)
{
    const bool database = m_wording == Wording::Database;
    const QString q = database ? QStringLiteral("\"") : QStringLiteral("'");
    TAVRO3_StandStruct* stand = input->stand;
    const QString& index = input->index;
    if (input->name.isEmpty()) {
        // With several stands, index 4 gives "Stand 4"; a single stand is named after its file.
        input->name = m_multiple ? QStringLiteral("Stand ") + index : CExcelAccessStand::DefaultStandName(m_path);
        if (KeepWarning(kStandNameNotEntered))
            Warn(database || !m_multiple
                     ? QStringLiteral("Stand name not entered- set to ") + q + input->name + q
                     : QStringLiteral("Stand name for ") + index + QStringLiteral(" not entered- using '") + input->name
                           + QStringLiteral("'"));
    }
    stand->name = input->name;
    if (input->description.isEmpty()) {
        input->description = QStringLiteral("Imported from ") + m_path;
        // The path is the same for all stands of the file, so the index tells them apart.
        if (m_multiple)
            input->description += QStringLiteral(", index= ") + index;
        if (KeepWarning(kStandDescriptionNotEntered))
            Warn(!m_multiple ? QStringLiteral("Stand description not entered- set to ") + q + input->description + q
                 : database  ? QStringLiteral("Stand description not entered for \"") + input->name
                                  + QStringLiteral("'- set to '") + input->description + QStringLiteral("\"")
                             : QStringLiteral("Stand description for '") + input->name
                                  + QStringLiteral("' not entered- using '") + input->description + QStringLiteral("'"));
    }
    stand->description = input->description;
    // A plot size that is not a finite number counts as not given.
    if (input->plotSize == 0.0 || !std::isfinite(input->plotSize)) {
        stand->plotSize = kStandardPlotSize;
        if (KeepWarning(kPlotSizeNotSpecified))
            Warn(m_multiple ? QStringLiteral("Plot size not specified for '") + input->name
                                  + QStringLiteral("' - assume 1/100 acre plots")
                            : QStringLiteral("Plot size not specified- assume 1/100 acre plots"));
    } else {
        // Taken into the range a saved document holds, as reading it back would.
        const double acres = CTAVRO3DataStructs::ConvertArea(input->plotSize, unit, QStringLiteral("acres"));
        // The fit is judged in acres, after conversion, so the unit of the input does not matter
        // to the range.
        const FittedPlotSize fitted = FitStoredPlotSize(acres);
        if (fitted.fit != PlotSizeFit::Kept && KeepWarning(kPlotSizeTakenIntoRange))
            Warn(PlotSizeFitWarning(input->name, acres, fitted.fit));
        stand->plotSize = fitted.size;
    }
    // Kept for Reconcile. Stands made from plot rows never get an entry and count as having no
    // stated number.
    m_specified[stand] = input->plotCount;
}

void StandRead::CheckStandTable()
{
    // A warning only: AddPlotRow creates the stands as their rows arrive.
    if (m_inputs.empty())
        Warn(QStringLiteral("No stand information found in the Stand table- stands will be added from entries in "
                            "Plots table."));
}

// Files one tally row under its plot, creating plot and stand when needed. False means the species
// is unknown: no observation is added, but the plot stays and counts in Reconcile.
bool StandRead::AddPlotRow(const PlotRow& row)
{
    const std::pair<LabelKey, LabelKey> key{row.stand, row.plot};
    // Compared below to spot a change of plot. For rows of plots A, B, B, A, the last one finds A
    // already made and sets m_revisiting; further rows of A leave it set, and a new plot clears
    // it.
    TAVRO3_PlotStruct* const previous = m_lastPlot;
    // A reference, so the plot made below is stored straight into the map. Rows usually come in
    // runs, and a run skips the map lookup.
    TAVRO3_PlotStruct*& plot = m_lastPlot && key == m_lastKey ? m_lastPlot : m_plots[key];
    // A plot met again after other plots' rows.
    if (plot != previous)
        m_revisiting = plot != nullptr;
    if (!plot) {
        // Also a reference: the new stand lands in m_stands, and later plots with the same stand
        // key find it there without a second warning.
        TAVRO3_StandStruct*& stand = m_stands[row.stand];
        if (!stand) {
            stand = CTAVRO3DataStructs::NewStand(m_data);
            const QString index = row.standText.isEmpty() ? QString::number(row.stand) : row.standText.trimmed();
            stand->name = QStringLiteral("Stand ") + index;
            stand->description =
                QStringLiteral("Imported from ") + m_path + QStringLiteral(", found in Plots table, index= ") + index;
            if (KeepWarning(kStandAddedFromPlots))
                Warn(QStringLiteral("Added '") + stand->name
                     + QStringLiteral("'- found in Plots table, assume plot size 1/100 acres"));
        }
        plot = CTAVRO3DataStructs::NewPlot(stand);
    }
    // Set before the species check, so a row with an unknown species still counts as the latest
    // plot's row.
    m_lastKey = key;
    m_lastPlot = plot;
    TAVRO3_SpeciesStruct* species = findSpecies(row.species);
    if (!species)
        return false;
    TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
    obs->species = species;
    // Germinants and small seedlings share one field; their sum stops at the int limits instead of
    // wrapping.
    obs->smSeed = AddCounts(row.germinants, row.small);
    obs->mdSeed = row.medium;
    obs->lgSeed = row.large;
    obs->dbhList = row.dbhs;
    if (obs->dbhList.size() > size_t(kMaxSproutDbhs)) {
        obs->dbhList.resize(size_t(kMaxSproutDbhs));
        Warn(QStringLiteral("More than %1 sprout DBHs in one tally row of plot %2 of %3- only the first %1 were "
                            "kept.")
                 .arg(kMaxSproutDbhs)
                 .arg(plot->name)
                 .arg(plot->owner ? plot->owner->name : QString()));
    }
    // Comes before the comparison below, so that this row is compared in the same validated form
    // as the earlier ones.
    CTAVRO3DataStructs::ValidateObservation(obs);
    // A plot's rows that come again after other plots' rows, the same as one
    // of its earlier rows: a script that wrote its rows twice (or two real
    // rows); kept, with a word. A run of the same rows in one plot is how a
    // tally is written, and is not told of.
    if (m_revisiting) {
        const auto& rows = plot->observations;
        // The row just added is last and must be left out, or it would match itself. The cap
        // bounds the work per row: in a plot of 1000 rows only the first 256 are looked at.
        const size_t n = std::min(rows.size() - 1, size_t(256));
        for (size_t i = 0; i < n; ++i) {
            const TAVRO3_ObsStruct* o = rows[i].get();
            if (SameRowValues(kObsRowTable, *o, *obs)) {
                if (KeepWarning(kTallyRowTwice))
                    Warn((m_wording == Wording::Database ? QStringLiteral("Plots table line #%1: ")
                                                         : QStringLiteral("Plots sheet line #%1: "))
                                 .arg(row.line)
                             + QStringLiteral("the same tally row as an earlier row of plot %1 of %2 (%3, the same "
                                              "counts and diameters), after rows of other plots- both were kept; "
                                              "if the rows were given twice, delete one")
                                   .arg(plot->name, plot->owner ? plot->owner->name : QString(), species->symbol),
                         row.line);
                // One match is enough, so a row gives at most one such warning, listed or not.
                break;
            }
        }
    }
    return true;
}

// Looks a code up through a short memory of recent ones. A new code goes to the back, and each hit
// moves one place forward, so frequent codes drift to the front. Unknown codes are remembered as
// null and are not searched for again.
TAVRO3_SpeciesStruct* StandRead::findSpecies(const QString& code)
{
    // The last codes met, newest first; the species codes do not change
    // while the Plots rows are read. A reader hands the same text again for
    // the same code: its characters are compared by address first.
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        const QString& known = m_codes[i].first;
        // Same address and length mean the same text, which spares comparing characters. Equal
        // text in another buffer is caught by the second loop.
        if (known.constData() == code.constData() && known.size() == code.size()) {
            if (i > 0)
                std::swap(m_codes[i], m_codes[i - 1]);
            // After the swap the entry found sits one place lower, hence i - 1.
            return m_codes[i > 0 ? i - 1 : 0].second;
        }
    }
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        if (m_codes[i].first == code) {
            if (i > 0)
                std::swap(m_codes[i], m_codes[i - 1]);
            return m_codes[i > 0 ? i - 1 : 0].second;
        }
    }
    TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(m_data, code);
    constexpr std::size_t kRemembered = 16;
    // Once 16 codes are held, a new one replaces the last, which is where the less used ones end
    // up.
    if (m_codes.size() < kRemembered)
        m_codes.emplace_back(code, species);
    else
        m_codes.back() = {code, species};
    return species;
}

// Zero stands for no stated count, which covers a missing entry and a negative number alike.
qint64 StandRead::specifiedPlots(TAVRO3_StandStruct* stand) const
{
    const auto it = m_specified.find(stand);
    return it == m_specified.end() ? 0 : qMax(it->second, 0);
}

// Counts the empty plots Reconcile would make, without making them. With 10 stated and 7 found it
// adds 3; with 5 stated and 8 found, nothing. The condition must stay in step with the one in
// Reconcile.
qint64 StandRead::PlotsToAdd() const
{
    qint64 n = 0;
    for (const auto& owned : m_data->stands) {
        const qint64 s = specifiedPlots(owned.get());
        const qint64 a = qint64(owned->plots.size());
        if (s > a && s <= kMaxSpecifiedPlots)
            n += s - a;
    }
    return n;
}

// Brings each stand up to its stated plot count with empty plots. Plots are never removed. False
// means the budget refused; stands handled before that keep the plots they were given.
bool StandRead::Reconcile()
{
    for (const auto& owned : m_data->stands) {
        TAVRO3_StandStruct* stand = owned.get();
        const qint64 s = specifiedPlots(stand);
        const qint64 a = qint64(stand->plots.size());
        if (s == 0 || s == a)
            continue;
        // Found plots outweigh the stated count: all stay, and the difference is only told.
        if (s < a) {
            if (KeepWarning(kMorePlotsThanSpecified))
                Warn(QStringLiteral("There were %1 addition plots found in the plot table for %2 than were "
                                    "specified in the Stand table- additional plots where added.")
                         .arg(a - s)
                         .arg(stand->name));
            continue;
        }
        // A count beyond what a stand holds adds no empty plots.
        if (s > kMaxSpecifiedPlots) {
            if (KeepWarning(kTooManyPlotsSpecified))
                Warn(QStringLiteral("The number of plots specified in the Stands table for %1 was %2, more than the "
                                    "%3 plots a stand may be given- no empty plots were added to the %4 plots of the "
                                    "Plots table")
                         .arg(stand->name)
                         .arg(s)
                         .arg(kMaxSpecifiedPlots)
                         .arg(a));
            continue;
        }
        if (KeepWarning(kFewerPlotsThanSpecified))
            Warn(QStringLiteral("The number of plots specified in the Stands table was %1, but the Plots table only "
                                "included data for %2 plots- %3 additional empty plot(s) where added")
                     .arg(s)
                     .arg(a)
                     .arg(s - a));
        // The whole shortfall is taken from the budget before the first plot is made, so a refusal
        // leaves this stand as it was.
        if (!m_budget.Take(s - a))
            return false;
        for (qint64 i = a; i < s; ++i)
            CTAVRO3DataStructs::NewPlot(stand);
    }
    // Comes after the loop so that the warnings raised there are in the totals too.
    WarnCounts();
    return true;
}

void StandRead::CheckAnyStand()
{
    if (m_data->stands.empty())
        Warn(QStringLiteral("No data was found in the file."));
}

}  // namespace dataentry

// Cuts only at the last dot: "north.ridge.xlsx" gives "north.ridge". A name without a dot is used
// whole.
QString CExcelAccessStand::DefaultStandName(const QString& path)
{
    const QString base = BaseFileName(path);
    const qsizetype dot = base.lastIndexOf(u'.');
    return dot < 0 ? base : base.left(dot);
}

bool CExcelAccessStand::IsSqliteFile(const QString& path)
{
    static constexpr char kMagic[] = "SQLite format 3";   // and its NUL: 16 bytes
    QByteArray head;
    // A file that cannot be read, or is shorter than the 16 bytes, counts as not SQLite.
    return ReadFileHead(path, 16, &head) && head == QByteArrayView(kMagic, 16);
}

// Explains why a known but unsupported workbook type is refused. The extension is expected without
// its dot, in any case. An empty result means the type is not in the list.
QString CExcelAccessStand::NotReadText(const QString& path, const QString& extension)
{
    // Workbooks of other kinds; a file of any other type is not refused in words.
    static const char* const kWorkbooks[][2] = {
        {"xlsm", "an Excel Macro-Enabled Workbook (.xlsm)"},
        {"xltm", "an Excel Macro-Enabled Template (.xltm)"},
        {"xltx", "an Excel Template (.xltx)"},
        {"xlsb", "an Excel Binary Workbook (.xlsb)"},
        {"xls", "an Excel 97-2003 Workbook (.xls)"},
        {"xlt", "an Excel 97-2003 Template (.xlt)"},
        {"ods", "an OpenDocument Spreadsheet (.ods)"},
    };
    for (const auto& [ext, kind] : kWorkbooks) {
        if (extension.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return QStringLiteral("The file '") + path + QStringLiteral("' was not read: it is named as ")
                   + QLatin1String(kind)
                   + QStringLiteral(", and the import reads workbooks saved as Excel Workbook (.xlsx) and "
                                    "databases (.mdb, .sqlite, or any SQLite file). Open it in the spreadsheet "
                                    "program, save it as an Excel Workbook (.xlsx) and import that file.");
    }
    return QString();
}

// Runs a reader with a place for its data and its problems. Data already present is handed on as
// it is, not replaced. Without a caller's list, problems go to a local one and are lost on return.
bool CExcelAccessStand::runReader(ReadProblems* problems, Reader reader)
{
    ReadProblems own;
    if (!m_pImportData)
        m_pImportData = CTAVRO3DataStructs::Create();
    return (this->*reader)(m_pImportData, problems ? problems : &own);
}

// Starts from empty data, problems and budget flag, so nothing of an earlier import carries over.
// True only when the chosen reader succeeded.
bool CExcelAccessStand::ImportFile()
{
    DiscardImportData();
    m_pImportData = CTAVRO3DataStructs::Create();
    m_problems = ReadProblems();
    m_overBudget = false;

    bool ok = false;
    // The name settles this one: an .xlsx file goes to the workbook reader without a look at its
    // first bytes.
    const bool workbook = m_fileType.compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
    // A SQLite file is a database whatever its name says (".db" as often as not).
    const bool database = m_fileType.compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0
                          || m_fileType.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0
                          || (!workbook && IsSqliteFile(m_filePath));
    // A name that is there but no file (a folder, a link, a pipe, a file it
    // cannot read) is refused by the workbook or database reader, which says
    // what it is.
    if (workbook || database ? !PathIsThere(m_filePath) : !QFileInfo(m_filePath).isFile()) {
        m_problems.AddError(QStringLiteral("The file '") + m_filePath + QStringLiteral("' does not exist"),
                            m_filePath);
    } else if (database) {
        ok = ImportAccess(&m_problems);
    } else if (workbook) {
        ok = ImportExcel(&m_problems);
    } else if (const QString why = NotReadText(m_filePath, m_fileType); !why.isEmpty()) {
        // A type NotReadText does not know adds no error here, yet the import still returns false.
        m_problems.AddError(why, m_filePath);
    }
    // Data cut short by the budget is dropped. After other failures, what was read so far stays in
    // m_pImportData.
    if (!ok && m_overBudget)
        DiscardImportData();
    return ok;
}
