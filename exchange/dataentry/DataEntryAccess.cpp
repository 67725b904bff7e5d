// The database reader of the data-entry import.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "exchange/dataentry/DataEntryLayout.h"

#include "exchange/access/AccessRecordset.h"
#include "exchange/access/Database.h"
#include "model/DataStructs.h"
#include "platform/Version.h"

#include <QScopeGuard>

#include <algorithm>
#include <initializer_list>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using dataentry::PlotRow;
using dataentry::StandRead;

namespace {

const QString kString = QStringLiteral("string");
const QString kInteger = QStringLiteral("integer");

// Kinds of the warnings that may come once per record.
const char* const kStandWithoutIndex = "missing STAND index";
const char* const kUnknownSpecies = "Unknown species code";
const char* const kValueDoesNotFit = "value does not fit its column";
const char* const kTextCut = "text cut";
const char* const kNotPlainNumber = "not a plain number";

// A column's value cell; every column a reader reads is declared.
struct Column
{
    const CAccessValue* cell = nullptr;
    QString name;
    int length = 0;
    bool isInt = false;
    bool isDouble = false;

    Column(CAccessRecordset& rs, const QString& columnName)
        : cell(rs.GetValueCell(columnName)), name(columnName), length(rs.GetTextLength(columnName)),
          isInt(cell && cell->type == QLatin1String("INTEGER")), isDouble(cell && cell->type == QLatin1String("DOUBLE"))
    {
    }
    // False for a null value or a column the reader could not bind.
    bool Int(int* value) const
    {
        if (!cell || cell->isNull || !isInt)
            return false;
        *value = cell->intValue;
        return true;
    }
    int IntOr0() const
    {
        int value = 0;
        return Int(&value) ? value : 0;
    }
    QString Text() const { return cell && !cell->isNull ? cell->text : QString(); }
    double Double() const
    {
        return cell && !cell->isNull && isDouble ? cell->doubleValue : 0.0;
    }
    bool Bool() const { return cell && !cell->isNull && cell->boolValue; }
};

QString lineText(const char* table, int line)
{
    return QStringLiteral("%1 table line #%2: ").arg(QLatin1String(table)).arg(line);
}

// What a number column holds, for the message of a value that does not fit.
QString expected(const CAccessValue* cell)
{
    if (cell->type == QLatin1String("INTEGER"))
        return QStringLiteral("a whole number from -2147483648 to 2147483647");
    if (cell->type == QLatin1String("BOOLEAN"))
        return QStringLiteral("0 (no) or another whole number (yes)");
    return QStringLiteral("a number with a decimal point");
}

// The warnings of one record's values: a value that does not fit its column
// (it reads as an empty cell) and a text cut at the column's length.
template <class Warn>
void checkValues(const char* table, int line, std::initializer_list<const Column*> columns, Warn warn)
{
    for (const Column* c : columns) {
        if (!c->cell)
            continue;
        if (c->cell->misfit)
            warn(kValueDoesNotFit, line, [&] {
                return lineText(table, line) + QStringLiteral("the value '") + c->cell->shown
                       + QStringLiteral("' in the column '") + c->name + QStringLiteral("' is not ")
                       + expected(c->cell) + QStringLiteral("- read as an empty cell");
            });
        if (c->cell->cut)
            warn(kTextCut, line, [&] {
                return lineText(table, line) + QStringLiteral("the text in the column '") + c->name
                       + QStringLiteral("' is longer than %1 characters- only its first %1 were read").arg(c->length);
            });
    }
}

// The heap the records of an import may add: a kilobyte for each record of
// the budget, at least 64 MB, whatever the file's size says. A real record
// takes a few hundred bytes, so every file within the budget fits; a small
// file that describes records far larger than its rows (such as default
// texts) is refused. The heap in use is looked at every few hundred rows,
// and the read is refused once it comes near the bound (a table growing
// between two looks adds less than the margin).
class MemoryBound
{
public:
    explicit MemoryBound(qint64 records)
        : m_start(heapInUse()), m_limit(std::max<qint64>(records * kBytesPerRecord, qint64(64) << 20))
    {
    }
    // False once the records made so far, and the bytes still to come,
    // leave no margin.
    bool Fits(qint64 toCome = 0)
    {
        if (m_start < 0 || (toCome == 0 && ++m_rows % kRowsBetweenLooks != 0))
            return !m_exceeded;
        m_exceeded = m_exceeded || heapInUse() - m_start + toCome > m_limit - m_limit / 8;
        return !m_exceeded;
    }
    bool Exceeded() const { return m_exceeded; }
    QString TooMuchText() const
    {
        return QStringLiteral("The file describes more stands, plots and tally rows than can be imported (more "
                              "than %1 MB of records)- nothing was imported.")
            .arg(m_limit >> 20);
    }
    // What one empty plot takes, with its name and its place in the stand.
    static constexpr qint64 kEmptyPlotBytes = 192;
    static constexpr qint64 kBytesPerRecord = 1024;

private:
    static constexpr int kRowsBetweenLooks = 256;
    static qint64 heapInUse()
    {
#if defined(__GLIBC__)
        const struct mallinfo2 m = ::mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
#else
        return -1;   // no bound where the heap cannot be measured
#endif
    }

    qint64 m_start;
    qint64 m_limit;
    qint64 m_rows = 0;
    bool m_exceeded = false;
};

// Why a table was refused, as a line under its "missing or contains errors" line.
QString refusalLine(const CAccessRecordset& rs)
{
    return rs.GetRefusal().isEmpty() ? QString() : QStringLiteral("     ") + rs.GetRefusal() + QStringLiteral("\n");
}

}  // namespace

bool CExcelAccessStand::ImportAccess(ReadProblems* problems)
{
    return runReader(problems, &CExcelAccessStand::readAccess);
}

bool CExcelAccessStand::readAccess(CTAVRO3DataStructs* data, ReadProblems* problems)
{
    const QString path = m_filePath;
    // The one error of a failed read, added to the problems as the read ends.
    QString error;
    const auto addError = qScopeGuard([&] {
        if (!error.isEmpty())
            problems->AddError(error, path);
    });

    // The file is only read: opened read only, it is never changed.
    CDatabase database;
    if (!database.Open(path, false, true, CAccessRecordset::GetAccessConnect(path), true)) {
        // The reason goes on a line of its own under the usual words.
        error = QStringLiteral("Could not open new Access file: '") + path + QStringLiteral("'  ");
        if (!database.GetError().isEmpty())
            error += QStringLiteral("\n") + database.GetError();
        return false;
    }

    // SETTINGS is opened once when it holds every column; else its version
    // and the rest are opened apart, each failing as it always has.
    const QStringList settingsNames{"Version", "Created by", "Creation date", "Single stand", "Plot size units"};
    const QStringList settingsTypes{kString, kString, kString, QStringLiteral("boolean"), kString};
    CAccessRecordset settings(QString(), QStringLiteral("SETTINGS"), settingsNames, settingsTypes, &database);
    const bool together = settings.OpenChecked();
    std::unique_ptr<CAccessRecordset> versionPart, restPart;
    if (!together) {
        versionPart = std::make_unique<CAccessRecordset>(QString(), QStringLiteral("SETTINGS"),
                                                         settingsNames.mid(0, 1), settingsTypes.mid(0, 1), &database);
        restPart = std::make_unique<CAccessRecordset>(QString(), QStringLiteral("SETTINGS"), settingsNames.mid(1),
                                                      settingsTypes.mid(1), &database);
    }
    CAccessRecordset& settingsA = together ? settings : *versionPart;
    CAccessRecordset& settingsB = together ? settings : *restPart;
    if (!together && !settingsA.OpenChecked()) {
        error = QStringLiteral("Could not open SETTINGS table");
        if (!settingsA.GetRefusal().isEmpty())
            error += QStringLiteral("\n") + settingsA.GetRefusal();
        return false;
    }
    if (settingsA.IsEOF()) {
        error = QStringLiteral("Invalid entries in SETTINGS table");
        return false;
    }
    const QString version = Column(settingsA, QStringLiteral("Version")).Text();

    const bool settingsOpen = together || settingsB.OpenChecked();
    QString unit = QStringLiteral("acres");
    bool multiple = false;
    if (settingsOpen) {
        unit = Column(settingsB, QStringLiteral("Plot size units")).Text();
        multiple = !Column(settingsB, QStringLiteral("Single stand")).Bool();
    }

    CAccessRecordset species(QString(), QStringLiteral("SPECIES"),
                             {"Symbol", "Name", "Scientific", "Mnemonic", "Numeric"},
                             {kString, kString, kString, kString, kInteger}, &database);
    const bool speciesOpen = species.OpenChecked();

    using dataentry::PlotField;
    using dataentry::StandField;
    // The plot-size column is named with the unit the table holds, even empty.
    const QString columnUnit = unit;
    const QStringList standNames = dataentry::StandColumnNames(multiple, columnUnit);
    const QStringList standTypes = dataentry::StandColumnTypes(multiple);
    const bool germinants = VersionToNumber(version) < VersionToNumber(QStringLiteral("1.1.0"));
    const QStringList plotNames = dataentry::PlotColumnNames(multiple, germinants);
    const QStringList plotTypes = dataentry::PlotColumnTypes(multiple, germinants);
    CAccessRecordset stands(QString(), QStringLiteral("Stand"), standNames, standTypes, &database);
    const bool standsOpen = stands.OpenChecked();
    CAccessRecordset plots(QString(), QStringLiteral("Plots"), plotNames, plotTypes, &database);
    const bool plotsOpen = plots.OpenChecked();

    if (!settingsOpen || !speciesOpen || !standsOpen || !plotsOpen) {
        error = QStringLiteral("This is not a valid TAVRO data file: \n");
        if (!settingsOpen)
            error += QStringLiteral("   - the SETTINGS table is missing or contains errors\n") + refusalLine(settingsB);
        if (!speciesOpen)
            error += QStringLiteral("   - the SPECIES table is missing or contains errors\n") + refusalLine(species);
        if (!standsOpen)
            error += QStringLiteral("   - the Stand table is missing or contains errors\n") + refusalLine(stands);
        if (!plotsOpen)
            error += QStringLiteral("   - the Plots table is missing or contains errors\n") + refusalLine(plots);
        return false;
    }
    const QString createdBy = Column(settingsB, QStringLiteral("Created by")).Text();
    const QString creationDate = Column(settingsB, QStringLiteral("Creation date")).Text();
    if (version.isEmpty() || createdBy.isEmpty() || creationDate.isEmpty()) {
        error = QStringLiteral("Invalid entries in SETTINGS table");
        return false;
    }

    StandRead read(data, path, multiple, dataentry::Wording::Database, problems, m_recordBudget);
    MemoryBound memory(m_recordBudget);
    // line: of the table, 0 for none.
    auto warn = [&read](const char* kind, int line, const auto& text) {
        if (read.KeepWarning(kind))
            read.Warn(text(), line);
    };
    {
        const Column versionColumn(settingsA, QStringLiteral("Version"));
        checkValues("SETTINGS", 1, {&versionColumn}, warn);
        const Column c1(settingsB, QStringLiteral("Created by"));
        const Column c2(settingsB, QStringLiteral("Creation date"));
        const Column c3(settingsB, QStringLiteral("Single stand"));
        const Column c4(settingsB, QStringLiteral("Plot size units"));
        checkValues("SETTINGS", 1, {&c1, &c2, &c3, &c4}, warn);
    }
    if (unit.isEmpty()) {
        read.Warn(QStringLiteral("Missing units for plot size- assuming 'acres'"));
        unit = QStringLiteral("acres");
    }
    // A failed move between records or a spent budget ends the read.
    auto rowsFailed = [&](CAccessRecordset& rs) {
        if (read.Budget().Exceeded()) {
            m_overBudget = true;
            error = read.Budget().TooManyRecordsText();
            return true;
        }
        if (memory.Exceeded()) {
            m_overBudget = true;
            error = memory.TooMuchText();
            return true;
        }
        if (!rs.GetLastError().isEmpty()) {
            error = rs.GetLastError();
            return true;
        }
        return false;
    };

    {
        const Column symbol(species, QStringLiteral("Symbol"));
        const Column mnemonic(species, QStringLiteral("Mnemonic"));
        const Column numeric(species, QStringLiteral("Numeric"));
        for (int line = 1; !species.IsEOF() && read.Budget().Take() && memory.Fits(); species.MoveNext(), ++line) {
            checkValues("SPECIES", line, {&symbol, &mnemonic, &numeric}, warn);
            read.SpeciesRow(symbol.Text(), mnemonic.Text(), numeric.IntOr0());
        }
        if (rowsFailed(species))
            return false;
        read.CheckSpeciesCodes();
    }

    {
        const Column index(stands, dataentry::StandColumnName(StandField::Stand, columnUnit));
        const Column name(stands, dataentry::StandColumnName(StandField::Name, columnUnit));
        const Column description(stands, dataentry::StandColumnName(StandField::Description, columnUnit));
        const Column plotSize(stands, dataentry::StandColumnName(StandField::PlotSize, columnUnit));
        const Column plotCount(stands, dataentry::StandColumnName(StandField::PlotCount, columnUnit));
        for (int line = 1; !stands.IsEOF() && read.Budget().Take() && memory.Fits(); stands.MoveNext(), ++line) {
            checkValues("Stand", line, {&index, &name, &description, &plotSize, &plotCount}, warn);
            int standIndex = 0;
            if (multiple && !index.Int(&standIndex)) {
                warn(kStandWithoutIndex, line, [&] {
                    return lineText("Stand", line) + QStringLiteral("missing STAND index for stand '") + name.Text()
                           + QStringLiteral("'-  all stands must have an integer index in the STAND column, this "
                                            "stand will not be imported");
                });
                continue;
            }
            bool isNew = false;
            StandRead::StandInput* input = read.InputFor(standIndex, &isNew);
            if (!name.Text().isEmpty())
                input->name = name.Text();
            if (!description.Text().isEmpty())
                input->description = description.Text();
            if (plotSize.Double() > 0)
                input->plotSize = plotSize.Double();
            if (plotCount.IntOr0() > 0)
                input->plotCount = plotCount.IntOr0();
        }
        if (rowsFailed(stands))
            return false;
        // Default texts and their warnings may take more than the rows did.
        for (int standIndex : read.InputOrder()) {
            bool isNew = false;
            if (!memory.Fits())
                break;
            read.ApplyDefaults(read.InputFor(standIndex, &isNew), unit);
        }
        if (rowsFailed(stands))
            return false;
        read.CheckStandTable();
    }

    {
        using dataentry::PlotColumnName;
        const Column standIndex(plots, PlotColumnName(PlotField::Stand));
        const Column plot(plots, PlotColumnName(PlotField::Plot));
        const Column speciesCode(plots, PlotColumnName(PlotField::Species));
        const Column germinantCount(plots, PlotColumnName(PlotField::Germinants));
        const Column small(plots, PlotColumnName(PlotField::Small));
        const Column medium(plots, PlotColumnName(PlotField::Medium));
        const Column large(plots, PlotColumnName(PlotField::Large));
        const Column dbhs(plots, PlotColumnName(PlotField::Dbhs));
        for (int line = 1; !plots.IsEOF() && read.Budget().Take() && memory.Fits(); plots.MoveNext(), ++line) {
            checkValues("Plots", line,
                        {&standIndex, &plot, &speciesCode, &germinantCount, &small, &medium, &large, &dbhs}, warn);
            PlotRow row;
            if (multiple && !standIndex.Int(&row.stand)) {
                warn(dataentry::kPlotWithoutStand, line, [&] {
                    return lineText("Plots", line) + QLatin1String(dataentry::kPlotWithoutStand)
                           + QStringLiteral("- record will be ignored");
                });
                continue;
            }
            if (!plot.Int(&row.plot)) {
                warn(dataentry::kPlotWithoutPlot, line, [&] {
                    return lineText("Plots", line) + QLatin1String(dataentry::kPlotWithoutPlot)
                           + QStringLiteral("- record will be ignored");
                });
                continue;
            }
            row.species = speciesCode.Text();
            row.germinants = germinants ? germinantCount.IntOr0() : 0;
            row.small = small.IntOr0();
            row.medium = medium.IntOr0();
            row.large = large.IntOr0();
            row.dbhs = dbhs.Text();
            // The line's label is built only for a warning.
            const QString notPlain =
                dataentry::NumberTextWarning(QString(), dbhs.name, row.dbhs, dataentry::NumberText::List);
            if (!notPlain.isEmpty())
                warn(kNotPlainNumber, line, [&] { return lineText("Plots", line) + notPlain; });
            if (!read.AddPlotRow(row))
                warn(kUnknownSpecies, line, [&] {
                    return lineText("Plots", line) + QStringLiteral("Unknown species code '") + row.species
                           + QStringLiteral("'- record ignored.");
                });
        }
        if (rowsFailed(plots))
            return false;
    }

    read.WarnCounts();
    read.CheckAnyStand();
    // The empty plots of the Plot counts are weighed before they are made.
    const qint64 toAdd = read.PlotsToAdd();
    if (toAdd > read.Budget().Left())
        read.Budget().Take(toAdd);
    else
        memory.Fits(toAdd * MemoryBound::kEmptyPlotBytes);
    if (rowsFailed(plots))
        return false;
    if (!read.Reconcile()) {
        m_overBudget = true;
        error = read.Budget().TooManyRecordsText();
        return false;
    }
    return true;
}
