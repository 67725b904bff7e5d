// The database reader of the data-entry import.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "exchange/dataentry/DataEntryLayout.h"

#include "exchange/access/AccessRecordset.h"
#include "model/YesNo.h"
#include "exchange/access/Database.h"
#include "model/DataStructs.h"
#include "platform/TextUtil.h"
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

// The Single stand column, a yes-or-no field (ReadYesNo), or the word the
// workbook writes there ("single", "multiple"): null is no.
struct YesNo
{
    bool yes = false;
    bool known = true;   // false for a value that is no yes or no (read as no)
};
YesNo singleStand(CAccessRecordset& rs)
{
    YesNo r;
    const CAccessValue* cell = rs.GetValueCell(QStringLiteral("Single stand"));
    if (!cell)
        return r;
    const QStringView word = QStringView(cell->input.text).trimmed();
    if (cell->input.type == CellType::Text && word.compare(u"single", Qt::CaseInsensitive) == 0)
        r.yes = true;
    else if (cell->input.type != CellType::Text || word.compare(u"multiple", Qt::CaseInsensitive) != 0)
        r.known = ReadYesNo(cell->input, &r.yes);
    return r;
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
        multiple = !singleStand(settingsB).yes;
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
    for (const char* name : {"Created by", "Creation date", "Plot size units"})
        readValue("SETTINGS", 1, Column(settingsB, QLatin1String(name), ValueKind::Text), warn);
    if (!singleStand(settingsB).known) {
        const CAccessValue* cell = settingsB.GetValueCell(QStringLiteral("Single stand"));
        read.Warn(lineText("SETTINGS", 1) + QStringLiteral("the value '")
                      + ReadCellValue(ValueKind::Text, cell->input).text
                      + QStringLiteral("' in the column 'Single stand' is not yes or no (TRUE, FALSE, YES, NO, 1 "
                                       "or 0)- read as no, a file of several stands"),
                  1);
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
        // A file of one stand has one Stand record: one given again whole was
        // written twice (records that differ fill the one stand, as they may).
        QStringList singleRecords;
        for (int line = 1; !stands.IsEOF() && read.Budget().Take() && memory.Fits(); stands.MoveNext(), ++line) {
            if (!multiple && singleRecords.size() < 64) {
                QString record;
                for (const Column* c : {&name, &description, &plotSize, &plotCount})
                    record += (c->cell ? ReadCellValue(ValueKind::Text, c->cell->input).text : QString()) + QChar(0x1f);
                if (const qsizetype earlier = singleRecords.indexOf(record); earlier >= 0)
                    read.Warn(lineText("Stand", line)
                                  + QStringLiteral("the same record as line #%1- a file of one stand has one Stand "
                                                   "record; was it written twice? (every record was read into the "
                                                   "one stand)")
                                        .arg(earlier + 1),
                              line);
                singleRecords.append(record);
            }
            const CellValue standIndex = multiple ? index.Value() : CellValue();
            // Labels that would fold into one number are kept apart.
            StandRead::LabelRead label;
            QString keyText = QStringLiteral("0");
            if (multiple && !standIndex.empty) {
                const QString raw = ReadCellValue(ValueKind::Text, index.cell->input).text;
                label = read.ReadLabel(true, 0, standIndex, raw, QStringLiteral("Stand table"), line);
                keyText = label.apart ? raw.trimmed() : QString::number(standIndex.Int());
                if (label.apart && label.first)
                    read.WarnApart(lineText("Stand", line), index.name, raw, standIndex, label, line);
            }
            if (multiple && !label.apart)
                readValue("Stand", line, index, warn);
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
            StandRead::StandInput* input = read.InputFor(label.key, keyText, &isNew);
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
        for (dataentry::LabelKey standIndex : read.InputOrder()) {
            bool isNew = false;
            if (!memory.Fits())
                break;
            read.ApplyDefaults(read.InputFor(standIndex, QString(), &isNew), unit);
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
        // A STAND column in a file of one stand is not read: said once.
        if (!multiple) {
            QStringList names;
            QStringList types;
            CAccessRecordset::ListColumns(&database, QStringLiteral("Plots"), &names, &types);
            for (const QString& n : names)
                if (NamesAlike(n, dataentry::PlotColumnName(PlotField::Stand)))
                    read.Warn(QStringLiteral("Plots table: the column '") + n
                              + QStringLiteral("' was not read- in a file of one stand, every plot is of the stand "
                                               "named in the Stand table"));
        }
        const Column* const declared[] = {&standIndex, &plot,  &speciesCode, &germinantCount,
                                          &small,      &medium, &large,       &dbhs};
        auto isText = [](const CellValue& v) { return !v.Plain() && !v.empty; };
        // Every value of the record is its column's name again (or empty):
        // the header row of a file put in as a record.
        auto repeatsHeader = [&] {
            int named = 0;
            for (const Column* c : declared) {
                if (!c->cell)
                    continue;
                const QString text = ReadCellValue(ValueKind::Text, c->cell->input).text.trimmed();
                if (text.isEmpty())
                    continue;
                if (!NamesAlike(text, c->name))
                    return false;
                ++named;
            }
            return named >= 2;
        };
        const QString kTableWhere = QStringLiteral("Plots table");
        for (int line = 1; !plots.IsEOF() && read.Budget().Take() && memory.Fits(); plots.MoveNext(), ++line) {
            PlotRow row;
            // The labels first without a word: a row left out says nothing of them.
            const CellValue standValue = multiple ? standIndex.Value() : CellValue();
            const CellValue plotValue = plot.Value();
            const CellValue code = speciesCode.Value();
            // Something there: not null and not a blank text.
            auto given = [&](const Column& c) {
                if (!c.cell)
                    return false;
                const CellValue v = c.Value();
                return !v.empty || !v.Plain();
            };
            const bool counts = (germinants && given(germinantCount)) || given(small) || given(medium)
                                || given(large) || given(dbhs);
            const bool labelled = !standValue.empty || !plotValue.empty || !standValue.Plain() || !plotValue.Plain();
            // A record of nulls and empty texts: an empty row.
            if (!counts && !labelled && code.text.trimmed().isEmpty())
                continue;
            if ((isText(standValue) || isText(plotValue)) && repeatsHeader()) {
                read.WarnHeaderRepeated(lineText("Plots", line), line);
                continue;
            }
            // Counts without a species: a row of totals, labelled or not.
            if (counts && code.text.trimmed().isEmpty()) {
                const char* kind = labelled ? dataentry::kPlotTotalsLabelled : dataentry::kPlotTotals;
                warn(kind, line, [&] {
                    QStringList labels;
                    for (const Column* c : {&standIndex, &plot})
                        if (c->cell && (multiple || c == &plot))
                            if (const QString t = ReadCellValue(ValueKind::Text, c->cell->input).text.trimmed();
                                !t.isEmpty())
                                labels.append(t);
                    return lineText("Plots", line) + QLatin1String(kind)
                           + (labelled ? QStringLiteral("- the row, labelled '") + labels.join(QStringLiteral("', '"))
                                             + QStringLiteral("', was left out")
                                       : QStringLiteral("- the row was left out"));
                });
                continue;
            }
            auto noteValue = [&](const Column& c, const CellValue& value) {
                if (!value.Plain())
                    warn(kNotPlainValue, line,
                         [&] { return ValueWarning(lineText("Plots", line), c.name, c.kind, value); });
                if (c.cell && c.cell->cut)
                    warn(kTextCut, line, [&] {
                        return lineText("Plots", line) + QStringLiteral("the text in the column '") + c.name
                               + QStringLiteral("' is longer than %1 characters- only its first %1 were read")
                                     .arg(c.length);
                    });
            };
            // Labels that would fold into one number are kept apart.
            auto key = [&](const Column& c, const CellValue& v, bool stand, dataentry::LabelKey scope,
                           QString* text) -> dataentry::LabelKey {
                if (v.empty) {
                    noteValue(c, v);
                    return 0;
                }
                const QString raw = ReadCellValue(ValueKind::Text, c.cell->input).text;
                const StandRead::LabelRead k = read.ReadLabel(stand, scope, v, raw, kTableWhere, line);
                if (!k.apart)
                    noteValue(c, v);
                else if (k.first)
                    read.WarnApart(lineText("Plots", line), c.name, raw, v, k, line);
                if (k.apart)
                    *text = raw.trimmed();
                return k.key;
            };
            row.stand = multiple ? key(standIndex, standValue, true, 0, &row.standText) : 0;
            QString plotText;
            row.plot = key(plot, plotValue, false, row.stand, &plotText);
            noteValue(speciesCode, code);
            const CellValue germinantValue = germinants ? readValue("Plots", line, germinantCount, warn) : CellValue();
            const CellValue smallValue = readValue("Plots", line, small, warn);
            const CellValue mediumValue = readValue("Plots", line, medium, warn);
            const CellValue largeValue = readValue("Plots", line, large, warn);
            const CellValue dbhValue = readValue("Plots", line, dbhs, warn);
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
            row.line = line;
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
