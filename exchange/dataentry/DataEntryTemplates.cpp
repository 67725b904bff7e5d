// The blank data-entry files: their texts, the workbook and the database.

#include "exchange/dataentry/ExcelAccessStand.h"
#include "exchange/dataentry/DataEntryLayout.h"

#include "exchange/access/AccessRecordset.h"
#include "exchange/access/Database.h"
#include "model/RecordBudget.h"
#include "exchange/excel/GridCtrlPlusExcel.h"
#include "model/DataStructs.h"
#include "platform/Clock.h"
#include "platform/PrivateCopy.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

// Goes into the Version setting of both templates. It agrees with the Plots columns written here,
// which leave out Germinants, a column of files older than 1.1.0.
const QString CExcelAccessStand::kFormatVersion = QStringLiteral("1.1.0");
const QString CExcelAccessStand::kSettingsInstruction =
    QStringLiteral("Do not change anything in the 'SETTINGS' table- those settings must be left alone.");

CExcelAccessStand::CExcelAccessStand() : m_recordBudget(kImportRecordBudget) {}

CExcelAccessStand::~CExcelAccessStand()
{
    DiscardImportData();
}

// The pointer is cleared after the delete so that a later call, such as the destructor's, does not
// hand the same freed data to Delete again.
void CExcelAccessStand::DiscardImportData()
{
    CTAVRO3DataStructs::Delete(m_pImportData);
    m_pImportData = nullptr;
}

QString CExcelAccessStand::CreatorText()
{
    return QStringLiteral("TAVRO-3 version ") + CVersionInfo().GetVersionString();
}

// Month first and zero-padded, whatever the system's locale; both templates pass it on as text
// rather than as a date value.
QString CExcelAccessStand::CreationDateText()
{
    return Today().toString(QStringLiteral("MM/dd/yyyy"));
}

QString CExcelAccessStand::PlotSizeHeader(const QString& unit)
{
    return dataentry::StandColumnName(dataentry::StandField::PlotSize, unit);
}

// tableWord is what the format calls its tables, "worksheet" for the workbook and "table" for the
// database. The advice on the STAND column is added only for several stands, since the layout for
// one stand has no such column.
QString CExcelAccessStand::StandInstruction(bool multiple, const QString& tableWord)
{
    QString text = QStringLiteral("There will be a 'Stand' ") + tableWord
                   + QStringLiteral(" where you can enter the stand name, description and other information.");
    if (multiple)
        text += QStringLiteral("  Make sure you give each stand a unique index in the STAND column.  The Plots "
                               "table will also have a STAND column for the stand index so the plots will be "
                               "assigned to the correct stand.");
    return text;
}

// For acres, under either spelling tested here, the default size needs no conversion and the short
// text is enough. Any other unit text goes to ConvertArea and GetAreaFormat, so it has to be one
// they know.
QString CExcelAccessStand::PlotSizeInstruction(const QString& unit, const QString& tableWord)
{
    if (unit == u"acres" || unit == u"ac.")
        return QStringLiteral("The plot size is assumed to be 1/100 acre.  If the plots are a different size you "
                              "must enter the correct plot size (in acres) in the 'Stand' ")
               + tableWord + QStringLiteral(".");
    // In hectares, for example, 0.01 acre comes to about 0.00405, shown with as many digits as the
    // unit's format gives.
    const double converted = CTAVRO3DataStructs::ConvertArea(0.01, QStringLiteral("acres"), unit);
    return QStringLiteral("The plot size is assumed to be 1/100 acre (or ")
           + FormatDouble(CTAVRO3DataStructs::GetAreaFormat(unit), converted) + QStringLiteral(" ") + unit
           + QStringLiteral(").  If the plots are a different size you must enter the correct plot size (in ")
           + unit + QStringLiteral(") in the 'Stand' ") + tableWord + QStringLiteral(".");
}

// Names the kinds of code that no species has: with mnemonics but no numeric codes the text says
// "numeric", with neither it says "mnemonic or numeric". Null data counts as having neither. An
// empty result means both kinds exist, and the callers then leave the instruction out.
QString CExcelAccessStand::SpeciesCodeWarning(const CTAVRO3DataStructs* data, const QString& tableWord)
{
    const bool mnemonics = data && !data->speciesByMnemonic.isEmpty();
    const bool numerics = data && !data->speciesByNumericCode.isEmpty();
    QString which;
    if (!mnemonics)
        which = numerics ? QStringLiteral("mnemonic") : QStringLiteral("mnemonic or numeric");
    else if (!numerics)
        which = QStringLiteral("numeric");
    else
        return QString();
    return QStringLiteral("WARNING: There are no ") + which
           + QStringLiteral(" species codes defined.  You can enter the species codes you wish to use in the last "
                            "two columns of the 'SPECIES' ")
           + tableWord + QStringLiteral(".");
}

namespace {

const QString kWorksheet = QStringLiteral("worksheet");
const QString kTable = QStringLiteral("table");

// Appends a row holding texts from column 0 on.
void appendRow(CGridCtrlPlusExcel* grid, const QStringList& texts)
{
    // The count before growing is the index of the new row, and the row has to exist before its
    // cells are set. Only rows are added here, so the caller sets the number of columns.
    const int row = grid->GetRowCount();
    grid->SetRowCount(row + 1);
    for (int c = 0; c < texts.size(); ++c)
        grid->SetItemText(row, c, texts[c]);
}

// A null document reads as an empty species list. The static vector gives the returned reference
// something that outlives the call, where a local one would leave it dangling.
const std::vector<std::unique_ptr<TAVRO3_SpeciesStruct>>& speciesOf(const CTAVRO3DataStructs* data)
{
    static const std::vector<std::unique_ptr<TAVRO3_SpeciesStruct>> none;
    return data ? data->speciesList : none;
}

}  // namespace

// Fills five grids in memory and hands them to WriteWorkbook together as the last step. The layout
// depends on m_standMode, where 1 means several stands and any other value a single one.
// m_pDocData may be null, which gives a SPECIES sheet with headers only and a species count of 0.
bool CExcelAccessStand::WriteExcelTemplate(QString* error)
{
    const bool multiple = m_standMode == 1;
    const QString unit = m_plotSizeUnits;
    // Owns the grids until the function returns, while the code below works with plain pointers to
    // them. Those stay valid when the vector grows, because only the unique_ptrs move and not the
    // grids.
    std::vector<std::unique_ptr<CGridCtrlPlusExcel>> owned;
    auto newGrid = [&owned]() {
        owned.push_back(std::make_unique<CGridCtrlPlusExcel>(0, 0, 0));
        return owned.back().get();
    };
    CGridCtrlPlusExcel* instructions = newGrid();
    CGridCtrlPlusExcel* stand = newGrid();
    CGridCtrlPlusExcel* plots = newGrid();
    CGridCtrlPlusExcel* species = newGrid();
    CGridCtrlPlusExcel* settings = newGrid();
    instructions->SetColumnCount(1);

    // Several stands get a header row across the top, with a row for each stand to be entered
    // below it. A single stand is turned on its side: four labels run down the fixed first column
    // and the second column takes the values.
    if (multiple) {
        stand->SetColumnCount(5);
        stand->SetFixedRowCount(1);
        const QStringList headers = dataentry::StandColumnNames(true, unit);
        for (int c = 0; c < headers.size(); ++c)
            stand->SetItemText(0, c, headers[c]);
    } else {
        stand->SetColumnCount(2);
        stand->SetFixedColumnCount(1);
        for (const QString& label : dataentry::StandColumnNames(false, unit))
            appendRow(stand, {label});
    }
    // The instructions are appended as the sheets are built, so their order is stand, plot size,
    // the species code warning if there is one, and settings last.
    appendRow(instructions, {StandInstruction(multiple, kWorksheet)});
    appendRow(instructions, {PlotSizeInstruction(unit, kWorksheet)});

    // Germinants is left at its default of false, so this gives six headers for one stand and
    // seven, with STAND, for several.
    const QStringList plotHeaders = dataentry::PlotColumnNames(multiple);
    plots->SetColumnCount(int(plotHeaders.size()));
    plots->SetFixedRowCount(1);
    for (int c = 0; c < plotHeaders.size(); ++c)
        plots->SetItemText(0, c, plotHeaders[c]);

    species->SetColumnCount(5);
    species->SetFixedRowCount(1);
    const QStringList speciesHeaders{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"};
    for (int c = 0; c < speciesHeaders.size(); ++c)
        species->SetItemText(0, c, speciesHeaders[c]);
    // Each species goes below the header row, since appendRow starts at the current row count. A
    // numeric code below 1 means none is set, and its cell is left empty so that it isn't taken
    // for a real code.
    for (const auto& s : speciesOf(m_pDocData))
        appendRow(species, {s->symbol, s->commonName, s->scientificName, s->mnemonic,
                            s->numericCode >= 1 ? FormatInt(QStringLiteral("%d"), s->numericCode) : QString()});

    const QString warning = SpeciesCodeWarning(m_pDocData, kWorksheet);
    if (!warning.isEmpty())
        appendRow(instructions, {warning});

    // The ten entries below fill rows 0 to 9, the first of them the fixed row with the notice;
    // rows 10 and 11 stay blank.
    settings->SetColumnCount(2);
    settings->SetFixedRowCount(1);
    settings->SetRowCount(12);
    // Values are texts here, so "Single stand" holds the word "single" or "multiple", where the
    // database has a boolean. Each entry needs both texts, as the loop reads texts[0] and
    // texts[1].
    const QStringList settingRows[] = {
        {"Don't mess around with anything here- these settings must be left alone", ""},
        {"Version", kFormatVersion},
        {"Created by", CreatorText()},
        {"Creation date", CreationDateText()},
        {"Single stand", multiple ? QStringLiteral("multiple") : QStringLiteral("single")},
        {"Species count", FormatInt(QStringLiteral("%d"), int(speciesOf(m_pDocData).size()))},
        {"Plot size units", unit},
        {"Max stand row count", "10"},
        {"Max plot row count", "1000"},
        {"Max empty row count", "10"},
    };
    int row = 0;
    for (const QStringList& texts : settingRows) {
        settings->SetItemText(row, 0, texts[0]);
        settings->SetItemText(row, 1, texts[1]);
        ++row;
    }
    appendRow(instructions, {kSettingsInstruction});

    // The two lists run in step, "Plots" being the name of the third grid, so a sheet added or
    // moved in one must be added or moved in the other.
    QList<CGridCtrlPlusExcel*> grids{instructions, stand, plots, species, settings};
    const QStringList names{"Instructions", "Stand", "Plots", "SPECIES", "SETTINGS"};
    // The reason is collected apart from error so that the path can be put before it; error may be
    // null and is left untouched on success.
    QString why;
    const bool ok = CGridCtrlPlusExcel::WriteWorkbook(&grids, true, m_filePath, &names, nullptr, &why);
    if (!ok && error)
        *error = QStringLiteral("Could not write '") + m_filePath + QStringLiteral("':  ") + why;
    return ok;
}

// Creates the tables in a working file and puts it at m_filePath only in the last step. Stand and
// Plots are left without rows for the user to fill, while SPECIES, SETTINGS and INSTRUCTIONS get
// theirs here. Every failure leaves through failWith, which sets the message and gives the false
// to return.
bool CExcelAccessStand::WriteAccessTemplate(QString* error)
{
    const QString cannotCreate = QStringLiteral("Could not create new Access file: '") + m_filePath
                                 + QStringLiteral("'.  ");
    // The new file, once its name is reserved: what lies in its journal's
    // way is named rather than SQLite's "unable to open".
    QString newFile;
    // newFile is captured by reference, so the lambda sees the path assigned after it is defined.
    // While newFile is empty InTheWayText is not asked; later, a text from it takes the place of
    // the message passed in. A null error is accepted.
    auto failWith = [error, &newFile, &cannotCreate](const QString& message) {
        const QString inTheWay = newFile.isEmpty() ? QString() : CDatabase::InTheWayText(newFile);
        if (error)
            *error = inTheWay.isEmpty() ? message : cannotCreate + inTheWay;
        return false;
    };
    // Access files cannot be created here; whatever is at the path stays.
    if (QFileInfo(m_filePath).suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0)
        return failWith(cannotCreate);

    // Built in a private folder of the user's own, where SQLite makes its file
    // and journal by name and nobody else can put a link, then copied into a
    // new file beside the target that replaces it only when it is complete:
    // nothing is written in the target's folder but that new file.
    CPrivateCopy folder;
    QString why;
    const QString built = folder.PathFor(QStringLiteral("template.sqlite"), &why);
    // Set before the test, so that a failure in CreateDatabaseFile can already be explained by
    // what is in the way. If PathFor gave no path, newFile stays empty, the || skips the creation,
    // and why holds PathFor's reason.
    newFile = built;
    if (built.isEmpty() || !CDatabase::CreateDatabaseFile(built, &why))
        return failWith(cannotCreate + why);
    // Held by pointer so that it can be closed early with reset(), before the finished file is
    // copied.
    auto database = std::make_unique<CDatabase>();
    if (!database->Open(built, false, false, CAccessRecordset::GetAccessConnect(built), true))
        return failWith(QStringLiteral("Could not open new Access file: '") + m_filePath + QStringLiteral("'.  "));

    const bool multiple = m_standMode == 1;
    const QString unit = m_plotSizeUnits;
    // Names and types are matched by position, so both calls must get the same value of multiple.
    // With several stands, STAND comes first in both lists.
    const QStringList standNames = dataentry::StandColumnNames(multiple, unit);
    const QStringList standTypes = dataentry::StandColumnTypes(multiple);
    const QStringList plotNames = dataentry::PlotColumnNames(multiple);
    const QStringList plotTypes = dataentry::PlotColumnTypes(multiple);
    // The third column is called "Scientific" here but "Latin" in the workbook; both take
    // scientificName. The same names are used again in the SetString calls below and must match
    // them.
    const QStringList speciesNames{"Symbol", "Name", "Scientific", "Mnemonic", "Numeric"};
    const QStringList speciesTypes{"string", "string", "string", "string", "integer"};
    const QStringList settingsNames{"Version", "Created by", "Creation date", "Single stand", "Plot size units"};
    const QStringList settingsTypes{"string", "string", "string", "boolean", "string"};
    const QStringList instructionNames{"Instructions"};
    const QStringList instructionTypes{"memo"};

    auto createTable = [&](const QString& table, const QStringList& names, const QStringList& types) {
        return CAccessRecordset::CreateTable(table, database.get(), names, types);
    };
    if (!createTable(QStringLiteral("Stand"), standNames, standTypes)
        || !createTable(QStringLiteral("Plots"), plotNames, plotTypes)
        || !createTable(QStringLiteral("SPECIES"), speciesNames, speciesTypes))
        return failWith(cannotCreate + database->GetError());

    // Every row in one transaction: one write to the disk, not one per row.
    const bool transaction = database->ExecuteSQL(QStringLiteral("BEGIN"));
    {
        // Each recordset has a block of its own. It was given the plain database pointer, so it
        // must be destroyed before database.reset() further down.
        CAccessRecordset rs(QString(), QStringLiteral("SPECIES"), speciesNames, speciesTypes, database.get());
        if (!rs.OpenChecked())
            return failWith(cannotCreate + rs.GetLastError());
        for (const auto& s : speciesOf(m_pDocData)) {
            // AddNew starts a row, the setters fill it and UpdateChecked stores it, in that order
            // for each species. The first row that fails ends the whole template.
            rs.AddNew();
            rs.SetString(QStringLiteral("Symbol"), s->symbol);
            rs.SetString(QStringLiteral("Name"), s->commonName);
            rs.SetString(QStringLiteral("Scientific"), s->scientificName);
            rs.SetString(QStringLiteral("Mnemonic"), s->mnemonic);
            // Stored as it is, even below 1, where the workbook leaves the cell empty.
            // StandRead::SpeciesRow sets no code for such a number.
            rs.GetValueCell(QStringLiteral("Numeric"))->SetInt(s->numericCode);
            if (!rs.UpdateChecked())
                return failWith(cannotCreate + rs.GetLastError());
        }
    }
    if (!createTable(QStringLiteral("SETTINGS"), settingsNames, settingsTypes))
        return failWith(cannotCreate + database->GetError());
    {
        CAccessRecordset rs(QString(), QStringLiteral("SETTINGS"), settingsNames, settingsTypes, database.get());
        if (!rs.OpenChecked())
            return failWith(cannotCreate + rs.GetLastError());
        // The settings are one row with a column for each, where the workbook has a row for each.
        // The species count and the row limits are written only to the workbook.
        rs.AddNew();
        rs.SetString(QStringLiteral("Version"), kFormatVersion);
        rs.SetString(QStringLiteral("Created by"), CreatorText());
        rs.SetString(QStringLiteral("Creation date"), CreationDateText());
        // True means one stand, hence the negation: an m_standMode of 1 makes multiple true and
        // stores false.
        rs.GetValueCell(QStringLiteral("Single stand"))->SetBool(!multiple);
        rs.SetString(QStringLiteral("Plot size units"), unit);
        if (!rs.UpdateChecked())
            return failWith(cannotCreate + rs.GetLastError());
    }
    // The column is a memo, Access's type for long text, since an ordinary Access text column ends
    // at 255 characters and the stand instruction for several stands is longer than that.
    if (!createTable(QStringLiteral("INSTRUCTIONS"), instructionNames, instructionTypes))
        return failWith(cannotCreate + database->GetError());
    {
        CAccessRecordset rs(QString(), QStringLiteral("INSTRUCTIONS"), instructionNames, instructionTypes,
                            database.get());
        if (!rs.OpenChecked())
            return failWith(cannotCreate + rs.GetLastError());
        // One row for each text, three or four in all. The species code warning comes first here,
        // ahead of the general instructions, while in the workbook it is third.
        QStringList texts;
        const QString warning = SpeciesCodeWarning(m_pDocData, kTable);
        if (!warning.isEmpty())
            texts.append(warning);
        texts << StandInstruction(multiple, kTable) << PlotSizeInstruction(unit, kTable)
              << kSettingsInstruction;
        for (const QString& text : texts) {
            rs.AddNew();
            rs.SetString(QStringLiteral("Instructions"), text);
            if (!rs.UpdateChecked())
                return failWith(cannotCreate + rs.GetLastError());
        }
    }
    // If BEGIN failed there is no transaction to commit, and the rows were stored one by one; that
    // counts as success. Otherwise a failed COMMIT means the rows are not in the file, and it must
    // not be put in place.
    const bool committed = !transaction || database->ExecuteSQL(QStringLiteral("COMMIT"));
    // The error text is copied now because the next line destroys the object that holds it.
    const QString commitError = database->GetError();
    // The database has to be closed before PutInPlace copies the file, so that the copy is taken
    // from a finished file with no connection still open on it.
    database.reset();
    if (!committed)
        return failWith(cannotCreate + commitError);
    // Until this call nothing has been done at m_filePath, so each earlier return leaves a file
    // already there as it was.
    if (!folder.PutInPlace(built, m_filePath, &why))
        return failWith(cannotCreate + why);
    return true;
}
