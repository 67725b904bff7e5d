// The grid's accessibility: its table, cells and headings.

#include "grid/GridCtrl.h"
#include "platform/ui/Accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace GridAccess {

// Presents a grid to Qt's accessibility as a table object whose cell objects are made on request.
// Once Factory has wrapped a grid in a TableAccessible, lookups by child index, screen point,
// focus or table position end in its Cell method, which finds or makes the CellAccessible. Two
// numberings are in use: child indexes and stored positions count the fixed rows and columns,
// while the table interface starts after them. A cell object keeps only its grid and position and
// reads the rest from the grid when asked. The table holds the cells' registrations and ends them
// on a model change or its own destruction.
int ChildIndex(const CGridCtrl* grid, int row, int col)
{
    return grid && grid->IsValid(row, col) ? row * grid->GetColumnCount() + col : -1;
}

// Joins the column's heading and the row's heading with a comma, for example "Price, Bolt". The
// cell's own text is not part of the name, unless the cell is itself a heading.
QString CellName(const CGridCtrl* grid, int row, int col)
{
    if (!grid || !grid->IsValid(row, col))
        return {};
    // Empty headings are taken out before the join, and simplified() turns line breaks and runs of
    // spaces inside a heading into single spaces.
    auto headings = [](QStringList texts) {
        texts.removeAll(QString());
        return texts.join(u' ').simplified();
    };
    QStringList columnTexts, rowTexts;
    for (int r = 0; r < grid->GetFixedRowCount(); ++r)
        columnTexts << grid->GetItemText(r, col);
    for (int c = 0; c < grid->GetFixedColumnCount(); ++c)
        rowTexts << grid->GetItemText(row, c);
    QString column = headings(columnTexts);
    QString line = headings(rowTexts);
    // Without heading text the column is named by its place among the unfixed ones, counted from
    // 1: with one fixed column, col 3 gives 3 - 1 + 1, "column 3".
    if (column.isEmpty())
        column = QObject::tr("column %1").arg(col - grid->GetFixedColumnCount() + 1);
    if (line.isEmpty())
        line = QObject::tr("row %1").arg(row - grid->GetFixedRowCount() + 1);
    return column + QStringLiteral(", ") + line;
}

namespace {

class TableAccessible;

// One cell of the grid; a fixed one is a heading.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The row and column are the grid's own, fixed ones included; columnIndex() and rowIndex() do
    // the conversion for the table interface.
    CellAccessible(CGridCtrl* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    // Reads m_grid without a null test, so call it only after isValid() has returned true, as
    // state() and interface_cast() do.
    bool Fixed() const
    {
        return m_row < m_grid->GetFixedRowCount() || m_col < m_grid->GetFixedColumnCount();
    }

    // Assistive tools may hold a cell longer than it exists: this turns false when the grid is
    // destroyed, or when it shrinks past this position.
    bool isValid() const override { return m_grid && m_grid->IsValid(m_row, m_col); }
    // A cell has no QObject behind it, so Qt cannot find its interface through one; the table
    // registers it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_grid->GetItemText(m_row, m_col) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The grid gives the rectangle in viewport coordinates and callers expect screen ones, hence
    // the mapping. A cell scrolled out of view has an empty rectangle.
    QRect rect() const override
    {
        QRect r;
        if (!isValid() || !m_grid->IsCellVisible(m_row, m_col) || !m_grid->GetCellRect(m_row, m_col, &r))
            return {};
        return QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::Cell;
        // Rows are tested first, so a corner cell, fixed both ways, counts as a column heading.
        if (m_row < m_grid->GetFixedRowCount())
            return QAccessible::ColumnHeader;
        if (m_col < m_grid->GetFixedColumnCount())
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_grid->isVisible();
        s.offscreen = !m_grid->IsCellVisible(m_row, m_col);
        s.disabled = !m_grid->isEnabled();
        // Headings stop here: they report visibility and enabling but are never focusable,
        // selectable or editable.
        if (Fixed())
            return s;
        const quint32 state = m_grid->GetItemState(m_row, m_col);
        const bool current = m_grid->GetFocusCell() == CCellID(m_row, m_col);
        s.focusable = true;
        // The current cell stays active while keyboard focus is elsewhere, but is focused only
        // while the grid itself has it.
        s.focused = current && m_grid->hasFocus();
        s.active = current;
        s.selectable = m_grid->IsSelectable();
        s.selected = (state & GridState::Selected) != 0;
        s.editable = m_grid->IsEditable() && !(state & GridState::ReadOnly);
        s.readOnly = !s.editable;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Headings do not offer the cell interface, as the table interface has no position for
        // them: with one fixed row, a heading in row 0 would have row index -1.
        if (t == QAccessible::TableCellInterface && isValid() && !Fixed())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    // The headings are asked of the table by child index, so they are the same registered objects
    // that a walk over its children gives.
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QList<QAccessibleInterface*> heads;
        QAccessibleInterface* table = parent();
        for (int r = 0; table && isValid() && r < m_grid->GetFixedRowCount(); ++r)
            heads << table->child(ChildIndex(m_grid, r, m_col));
        return heads;
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        QList<QAccessibleInterface*> heads;
        QAccessibleInterface* table = parent();
        for (int c = 0; table && isValid() && c < m_grid->GetFixedColumnCount(); ++c)
            heads << table->child(ChildIndex(m_grid, m_row, c));
        return heads;
    }
    int columnIndex() const override { return isValid() ? m_col - m_grid->GetFixedColumnCount() : -1; }
    int rowIndex() const override { return isValid() ? m_row - m_grid->GetFixedRowCount() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    const CGridCtrl* Grid() const { return m_grid; }
    int Row() const { return m_row; }
    int Col() const { return m_col; }

private:
    // Becomes null by itself when the grid is destroyed, which isValid(), window() and parent()
    // rely on.
    QPointer<CGridCtrl> m_grid;
    int m_row, m_col;
};

// The grid: a table over its cells, named as its layout names it.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(CGridCtrl* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~TableAccessible() override { Forget(); }

    CGridCtrl* grid() const { return static_cast<CGridCtrl*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Counts the fixed cells too, unlike rowCount() and columnCount(): a 5 by 4 grid with one
    // fixed row and one fixed column has 20 children but a 4 by 3 table.
    int childCount() const override { return grid()->GetRowCount() * grid()->GetColumnCount(); }
    // The reverse of ChildIndex: with 4 columns, index 7 is row 1, column 3. The test for cols
    // guards the division.
    QAccessibleInterface* child(int index) const override
    {
        const int cols = grid()->GetColumnCount();
        if (index < 0 || cols <= 0 || index >= childCount())
            return nullptr;
        return Cell(index / cols, index % cols);
    }
    // The cast gives null for a null pointer or another kind of object; those, and cells of
    // another grid, get -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* cell = dynamic_cast<const CellAccessible*>(child);
        return cell && cell->Grid() == grid() ? ChildIndex(grid(), cell->Row(), cell->Col()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const CCellID cell = grid()->GetCellFromPt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return grid()->IsValid(cell) ? Cell(cell.row, cell.col) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const CCellID current = grid()->GetFocusCell();
        return grid()->IsValid(current) ? Cell(current.row, current.col) : nullptr;
    }

    // The table interface: rows and columns under and beside the fixed ones.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const int r = row + grid()->GetFixedRowCount(), c = column + grid()->GetFixedColumnCount();
        // The signs are tested before the shift can hide them: with one fixed row, row -1 becomes
        // grid row 0, a valid heading row.
        return row >= 0 && column >= 0 && grid()->IsValid(r, c) ? Cell(r, c) : nullptr;
    }
    int rowCount() const override { return grid()->GetRowCount() - grid()->GetFixedRowCount(); }
    int columnCount() const override { return grid()->GetColumnCount() - grid()->GetFixedColumnCount(); }
    QString columnDescription(int column) const override
    {
        const int c = column + grid()->GetFixedColumnCount();
        QStringList texts;
        for (int r = 0; r < grid()->GetFixedRowCount(); ++r)
            texts << grid()->GetItemText(r, c);
        return texts.join(u' ').simplified();
    }
    QString rowDescription(int row) const override
    {
        const int r = row + grid()->GetFixedRowCount();
        QStringList texts;
        for (int c = 0; c < grid()->GetFixedColumnCount(); ++c)
            texts << grid()->GetItemText(r, c);
        return texts.join(u' ').simplified();
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        const CCellBlock block = grid()->GetSelectedCellRange();
        if (!grid()->IsValid(block))
            return cells;
        for (int r = block.minRow; r <= block.maxRow; ++r)
            for (int c = block.minCol; c <= block.maxCol; ++c)
                if (grid()->GetItemState(r, c) & GridState::Selected)
                    cells << Cell(r, c);
        return cells;
    }
    // Counting builds the whole list, and so also registers any selected cell that had no object
    // yet.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<int> selectedRows() const override { return Whole(true); }
    QList<int> selectedColumns() const override { return Whole(false); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool selectRow(int row) override
    {
        const int r = row + grid()->GetFixedRowCount();
        if (!grid()->IsSelectable() || !grid()->IsValid(r, grid()->GetFixedColumnCount()))
            return false;
        // The selection starts after the fixed columns, so the row's headings are not part of it.
        grid()->SetSelectedRange(r, grid()->GetFixedColumnCount(), r, grid()->GetColumnCount() - 1);
        return true;
    }
    bool selectColumn(int column) override
    {
        const int c = column + grid()->GetFixedColumnCount();
        if (!grid()->IsSelectable() || !grid()->IsValid(grid()->GetFixedRowCount(), c))
            return false;
        grid()->SetSelectedRange(grid()->GetFixedRowCount(), c, grid()->GetRowCount() - 1, c);
        return true;
    }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Cell objects are tied to positions, not contents, so whatever the change, all are dropped
    // and made again when next asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

private:
    QAccessibleInterface* Cell(int row, int col) const
    {
        // Row in the high 32 bits, column in the low: row 2, column 3 gives 2 * 4294967296 + 3 =
        // 8589934595. The casts to quint32 keep a sign from spreading into the other half.
        const quint64 key = quint64(quint32(row)) << 32 | quint32(col);
        auto it = m_cells.constFind(key);
        if (it != m_cells.constEnd())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it))
                return cell;
        auto* cell = new CellAccessible(grid(), row, col);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // Deletes the cell objects as well as their registrations, so a pointer got from Cell must not
    // be kept across this call.
    void Forget()
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }
    // The rows (or columns) whose every cell is selected, counted from the
    // first one under (beside) the fixed ones.
    QList<int> Whole(bool rows) const
    {
        QList<int> whole;
        const CCellBlock block = grid()->GetSelectedCellRange();
        if (!grid()->IsValid(block))
            return whole;
        const int fr = grid()->GetFixedRowCount(), fc = grid()->GetFixedColumnCount();
        const int first = rows ? block.minRow : block.minCol, last = rows ? block.maxRow : block.maxCol;
        // A row is tested over all its unfixed columns, not just those of the block: with 4
        // columns, one of them fixed, row 2 needs columns 1 to 3 selected, and with one fixed row
        // is listed as 1.
        const int across = rows ? grid()->GetColumnCount() : grid()->GetRowCount();
        const int from = rows ? fc : fr;
        for (int i = first; i <= last; ++i) {
            bool all = true;
            for (int j = from; all && j < across; ++j)
                all = grid()->GetItemState(rows ? i : j, rows ? j : i) & GridState::Selected;
            if (all)
                whole << i - (rows ? fr : fc);
        }
        return whole;
    }

    // Mutable because const lookups fill it. It holds ids rather than pointers, so an interface
    // deleted elsewhere is noticed and not used.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

// Also accepts classes derived from the grid. Null for other objects leaves them to Qt's other
// factories.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<CGridCtrl*>(object))
        return new TableAccessible(grid);
    return nullptr;
}

}  // namespace

// The way in from other files, since Factory is local to this one.
void Install()
{
    Access::InstallFactoryOnce(Factory);
}

}  // namespace GridAccess
