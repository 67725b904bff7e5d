#include "exchange/excel/GridCtrlPlusExcel.h"

#include "platform/xlsx/XlsxWriter.h"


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

bool CGridCtrlPlusExcel::WriteWorkbook(const QList<CGridCtrlPlusExcel*>* grids, bool includeFixedCells,
                                       const QString& path, const QStringList* names,
                                       const std::function<void()>& sheetWritten, QString* error)
{
    if (!grids)
        return failWith(error, QStringLiteral("No grids to write."));
    CXlsxWriter writer(path);
    for (qsizetype i = 0; i < grids->size(); ++i) {
        const CGridCtrlPlusExcel* grid = grids->at(i);
        QString name = (names && i < names->size()) ? names->at(i) : QString();
        if (name.isEmpty())
            name = QStringLiteral("Sheet%1").arg(i + 1);
        if (!writer.AddSheet(name))
            return failWith(error, writer.Error());
        if (grid) {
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
