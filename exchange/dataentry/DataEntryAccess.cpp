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
const char* const kNotPlainValue = "value not plainly what its column holds";
const char* const kTextCut = "text cut";

// A cell's value by the one conversion; a text a SQLite file holds is read
// from its UTF-8 bytes.
CellValue cellValue(const CAccessValue& cell, ValueKind kind)
{
    if (cell.input.type == CellType::Text && kind != ValueKind::Text && !cell.utf8.isNull())
        return ReadBytesValue(kind, cell.utf8, ByteEncoding::Utf8);
    return ReadCellValue(kind, cell.input);
}

// A column's value cell and what it holds; every column a reader reads is declared.
struct Column
{
    const CAccessValue* cell = nullptr;
    QString name;
    int length = 0;
    ValueKind kind = ValueKind::Text;

    Column(CAccessRecordset& rs, const QString& columnName, ValueKind valueKind)
        : cell(rs.GetValueCell(columnName)), name(columnName), length(rs.GetTextLength(columnName)), kind(valueKind)
    {
    }
    // The current row's value by the one conversion, without a word.
    CellValue Value() const { return cell ? cellValue(*cell, kind) : CellValue(); }
};

// The Single stand column: a Yes/No field is what it holds (TRUE or FALSE,
// read as its text), a number (a database without booleans stores one)
// goes through the conversion as an index.
Column singleStandColumn(CAccessRecordset& rs)
{
    Column c(rs, QStringLiteral("Single stand"), ValueKind::Index);
    if (c.cell && c.cell->input.type == CellType::Boolean)
        c.kind = ValueKind::Text;
    return c;
}

// Yes is TRUE or a number other than 0; null is no.
bool isSingleStand(const Column& c)
{
    if (c.cell && c.cell->input.type == CellType::Boolean)
        return c.cell->input.number != 0;
    return c.Value().Int() != 0;
}

QString lineText(const char* table, int line)
{
    return QStringLiteral("%1 table line #%2: ").arg(QLatin1String(table)).arg(line);
}

// The current row's value of a column by the one conversion, as the workbook
// reads a cell: a value that is not plainly what the column holds is warned
// with what it is read as, and a text cut at the column's length is warned.
template <class Warn>
CellValue readValue(const char* table, int line, const Column& c, Warn warn)
{
    if (!c.cell)
        return CellValue();
    CellValue value = cellValue(*c.cell, c.kind);
    if (!value.Plain())
        warn(kNotPlainValue, line, [&] { return ValueWarning(lineText(table, line), c.name, c.kind, value); });
    if (c.cell->cut)
        warn(kTextCut, line, [&] {
            return lineText(table, line) + QStringLiteral("the text in the column '") + c.name
                   + QStringLiteral("' is longer than %1 characters- only its first %1 were read").arg(c.length);
        });
    return value;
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
    // Columns declared with a type that cannot hold their values (as a script
    // or the sqlite3 shell makes them, all TEXT) are read value by value.
    CAccessRecordset settings(QString(), QStringLiteral("SETTINGS"), settingsNames, settingsTypes, &database);
    settings.SetReadsByStoredType(true);
    const bool together = settings.OpenChecked();
    std::unique_ptr<CAccessRecordset> versionPart, restPart;
    if (!together) {
        versionPart = std::make_unique<CAccessRecordset>(QString(), QStringLiteral("SETTINGS"),
                                                         settingsNames.mid(0, 1), settingsTypes.mid(0, 1), &database);
        restPart = std::make_unique<CAccessRecordset>(QString(), QStringLiteral("SETTINGS"), settingsNames.mid(1),
                                                      settingsTypes.mid(1), &database);
    }
    if (!together) {
        versionPart->SetReadsByStoredType(true);
        restPart->SetReadsByStoredType(true);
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
    const Column versionColumn(settingsA, QStringLiteral("Version"), ValueKind::Text);
    const QString version = versionColumn.Value().text;

    const bool settingsOpen = together || settingsB.OpenChecked();
    QString unit = QStringLiteral("acres");
    bool multiple = false;
    if (settingsOpen) {
        unit = Column(settingsB, QStringLiteral("Plot size units"), ValueKind::Text).Value().text;
        multiple = !isSingleStand(singleStandColumn(settingsB));
    }

    CAccessRecordset species(QString(), QStringLiteral("SPECIES"),
                             {"Symbol", "Name", "Scientific", "Mnemonic", "Numeric"},
                             {kString, kString, kString, kString, kInteger}, &database);
    species.SetReadsByStoredType(true);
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
    stands.SetReadsByStoredType(true);
    const bool standsOpen = stands.OpenChecked();
    CAccessRecordset plots(QString(), QStringLiteral("Plots"), plotNames, plotTypes, &database);
    plots.SetReadsByStoredType(true);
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
    const QString createdBy = Column(settingsB, QStringLiteral("Created by"), ValueKind::Text).Value().text;
    const QString creationDate = Column(settingsB, QStringLiteral("Creation date"), ValueKind::Text).Value().text;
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
    readValue("SETTINGS", 1, versionColumn, warn);
    for (const char* name : {"Created by", "Creation date", "Single stand", "Plot size units"}) {
        const QString column = QLatin1String(name);
        readValue("SETTINGS", 1,
                  column == u"Single stand" ? singleStandColumn(settingsB) : Column(settingsB, column, ValueKind::Text),
                  warn);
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
        const Column symbol(species, QStringLiteral("Symbol"), ValueKind::Text);
        const Column mnemonic(species, QStringLiteral("Mnemonic"), ValueKind::Text);
        const Column numeric(species, QStringLiteral("Numeric"), ValueKind::Index);
        for (int line = 1; !species.IsEOF() && read.Budget().Take() && memory.Fits(); species.MoveNext(), ++line) {
            const CellValue code = readValue("SPECIES", line, symbol, warn);
            const CellValue text = readValue("SPECIES", line, mnemonic, warn);
            read.SpeciesRow(code.text, text.text, readValue("SPECIES", line, numeric, warn).Int());
        }
        if (rowsFailed(species))
            return false;
        read.CheckSpeciesCodes();
    }

    {
        auto column = [&](StandField field) {
            return Column(stands, dataentry::StandColumnName(field, columnUnit), dataentry::StandColumnKind(field));
        };
        const Column index = column(StandField::Stand);
        const Column name = column(StandField::Name);
        const Column description = column(StandField::Description);
        const Column plotSize = column(StandField::PlotSize);
        const Column plotCount = column(StandField::PlotCount);
        for (int line = 1; !stands.IsEOF() && read.Budget().Take() && memory.Fits(); stands.MoveNext(), ++line) {
            const CellValue standIndex = multiple ? readValue("Stand", line, index, warn) : CellValue();
            const CellValue nameValue = readValue("Stand", line, name, warn);
            const CellValue descriptionValue = readValue("Stand", line, description, warn);
            const CellValue size = readValue("Stand", line, plotSize, warn);
            const CellValue count = readValue("Stand", line, plotCount, warn);
            if (multiple && standIndex.empty) {
                warn(kStandWithoutIndex, line, [&] {
                    return lineText("Stand", line) + QStringLiteral("missing STAND index for stand '") + nameValue.text
                           + QStringLiteral("'-  all stands must have an integer index in the STAND column, this "
                                            "stand will not be imported");
                });
                continue;
            }
            bool isNew = false;
            StandRead::StandInput* input = read.InputFor(standIndex.Int(), &isNew);
            if (!nameValue.text.isEmpty())
                input->name = nameValue.text;
            if (!descriptionValue.text.isEmpty())
                input->description = descriptionValue.text;
            if (!size.empty && size.number > 0)
                input->plotSize = size.number;
            if (count.Int() > 0)
                input->plotCount = count.Int();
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
        auto column = [&](PlotField field) {
            return Column(plots, dataentry::PlotColumnName(field), dataentry::PlotColumnKind(field));
        };
        const Column standIndex = column(PlotField::Stand);
        const Column plot = column(PlotField::Plot);
        const Column speciesCode = column(PlotField::Species);
        const Column germinantCount = column(PlotField::Germinants);
        const Column small = column(PlotField::Small);
        const Column medium = column(PlotField::Medium);
        const Column large = column(PlotField::Large);
        const Column dbhs = column(PlotField::Dbhs);
        for (int line = 1; !plots.IsEOF() && read.Budget().Take() && memory.Fits(); plots.MoveNext(), ++line) {
            const CellValue standValue = multiple ? readValue("Plots", line, standIndex, warn) : CellValue();
            const CellValue plotValue = readValue("Plots", line, plot, warn);
            const CellValue code = readValue("Plots", line, speciesCode, warn);
            const CellValue germinantValue = germinants ? readValue("Plots", line, germinantCount, warn) : CellValue();
            const CellValue smallValue = readValue("Plots", line, small, warn);
            const CellValue mediumValue = readValue("Plots", line, medium, warn);
            const CellValue largeValue = readValue("Plots", line, large, warn);
            const CellValue dbhValue = readValue("Plots", line, dbhs, warn);
            PlotRow row;
            // Counts without any label: a row of totals under the table.
            auto given = [&](const Column& c) { return c.cell && c.cell->input.type != CellType::Empty; };
            if ((!multiple || standValue.empty) && plotValue.empty && code.text.isEmpty()
                && ((germinants && given(germinantCount)) || given(small) || given(medium) || given(large)
                    || given(dbhs))) {
                warn(dataentry::kPlotTotals, line, [&] {
                    return lineText("Plots", line) + QLatin1String(dataentry::kPlotTotals)
                           + QStringLiteral("- the row was left out");
                });
                continue;
            }
            if (multiple && standValue.empty) {
                warn(dataentry::kPlotWithoutStand, line, [&] {
                    return lineText("Plots", line) + QLatin1String(dataentry::kPlotWithoutStand)
                           + QStringLiteral("- record will be ignored");
                });
                continue;
            }
            if (plotValue.empty) {
                warn(dataentry::kPlotWithoutPlot, line, [&] {
                    return lineText("Plots", line) + QLatin1String(dataentry::kPlotWithoutPlot)
                           + QStringLiteral("- record will be ignored");
                });
                continue;
            }
            row.stand = standValue.Int();
            row.plot = plotValue.Int();
            row.species = code.text;
            row.germinants = germinantValue.Int();
            row.small = smallValue.Int();
            row.medium = mediumValue.Int();
            row.large = largeValue.Int();
            row.dbhs = dbhValue.list;
            if (!read.AddPlotRow(row))
                warn(kUnknownSpecies, line, [&] {
                    return lineText("Plots", line) + QStringLiteral("Unknown species code '") + row.species
                           + QStringLiteral("'- record ignored.");
                });
        }
        if (rowsFailed(plots))
            return false;
    }
    // Every record is read: a writer that went past the locks meanwhile
    // would leave a mix of the file before and after.
    if (!database.ReadUnchanged()) {
        error = database.GetError();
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
