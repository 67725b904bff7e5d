/*
 * Moves cell texts between xlsx worksheets and grid tables. Listing, reading and writing each open
 * a reader or writer of their own, so calls share no state but the cells of the grid that is read
 * into. Reading first makes sure that the workbook opens and holds the sheet, then empties the
 * grid and fills it cell by cell. Writing gives each grid of a list its own sheet and stops at the
 * first failure. Errors pass through one helper that fills the optional text and returns false.
 */
#include "exchange/excel/GridCtrlPlusExcel.h"

#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QFileInfo>

namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

}  // namespace

CGridCtrlPlusExcel::CGridCtrlPlusExcel(int rows, int cols, int fixedRows)
    : CGridTable(rows, cols, fixedRows)
{
}

CGridCtrlPlusExcel::~CGridCtrlPlusExcel() = default;

int CGridCtrlPlusExcel::GetSheetNames(const QString& path, QStringList* names, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        failWith(error, QStringLiteral("The file '%1' does not exist.").arg(path));
        return 0;
    }
    CXlsxReader reader;
    if (!reader.Open(path)) {
        failWith(error, reader.Error());
        return 0;
    }
    const QStringList found = reader.WorksheetNames();
    if (names)
        names->append(found);
    return int(found.size());
}

bool CGridCtrlPlusExcel::ReadSheet(const QString& path, const QString& sheet, QString* error)
{
    CXlsxReader reader;
    if (!reader.Open(path))
        return failWith(error, reader.Error());
    if (!reader.WorksheetNames().contains(sheet))
        return failWith(error, QStringLiteral("The workbook has no worksheet '%1'.").arg(sheet));

    // The shape is noted before DeleteAllItems and set again after it, so that it survives the
    // emptying. Failures above this point leave the old cells in place; a failed ReadWorksheet
    // below does not.
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    DeleteAllItems();
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    return reader.ReadWorksheet(sheet, rows, cols,
                                [this](int r, int c, const QString& text) { SetItemText(r, c, text); })
               ? true
               : failWith(error, reader.Error());
}

bool CGridCtrlPlusExcel::WriteWorkbook(const QList<CGridCtrlPlusExcel*>* grids, bool includeFixedCells,
                                       const QString& path, const QStringList* names,
                                       const std::function<void()>& sheetWritten, QString* error)
{
    if (!grids)
        return failWith(error, QStringLiteral("No grids to write."));
    CXlsxWriter writer(path);
    for (qsizetype i = 0; i < grids->size(); ++i) {
        const CGridCtrlPlusExcel* grid = grids->at(i);
        // A null grid still gets its sheet, so positions and names stay in step: the third entry
        // without a name becomes "Sheet3".
        QString name = (names && i < names->size()) ? names->at(i) : QString();
        if (name.isEmpty())
            name = QStringLiteral("Sheet%1").arg(i + 1);
        if (!writer.AddSheet(name))
            return failWith(error, writer.Error());
        if (grid) {
            // Without the fixed cells the rest moves up and left: with one fixed row, grid row 1
            // becomes sheet row 0.
            const int firstRow = includeFixedCells ? 0 : grid->GetFixedRowCount();
            const int firstCol = includeFixedCells ? 0 : grid->GetFixedColumnCount();
            for (int r = firstRow; r < grid->GetRowCount(); ++r) {
                for (int c = firstCol; c < grid->GetColumnCount(); ++c) {
                    if (!writer.WriteText(r - firstRow, c - firstCol, grid->GetItemText(r, c)))
                        return failWith(error, writer.Error());
                }
            }
        }
        if (sheetWritten)
            sheetWritten();
    }
    return writer.Finish() ? true : failWith(error, writer.Error());
}
