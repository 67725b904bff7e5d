/*
 * Gathers, as lines of text, the points where a window's controls would mislead a screen reader;
 * an empty list means none was found. AccessProblems walks the descendants of the window and sends
 * those that Tab can reach through CheckControl, which asks Reachable and RoleOf for nothing more
 * than the widget's own state. Visible grids and tab controls also go through CheckGrid or
 * CheckTabs, whether or not Tab reaches them. The passes share one problem list, and CheckControl
 * also shares a table of names already met. A grid without a valid current cell is given one, so
 * the walk can change the window.
 */
#include "AccessCheck.h"

#include "grid/GridCtrl.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Notify.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QPushButton>

namespace {

QString Describe(const QWidget* w)
{
    // The class name and the control id together let a reader of a failed test find the widget.
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className())).arg(GetControlId(w));
}

// The role a control of its kind has, as Qt's own widgets report it; None
// for a kind this check does not know.
QAccessible::Role RoleOf(const QWidget* w)
{
    // The first match wins, so an entry for a derived class must stand before one for its base.
    // inherits() goes up the class chain by name: a QSpinBox or QDoubleSpinBox meets the
    // QAbstractSpinBox entry, and a QTreeWidget meets QTreeView.
    static const struct
    {
        const char* className;
        QAccessible::Role role;
    } kRoles[] = {
        {"CGridCtrl", QAccessible::Table},
        {"CTabCtrlPlus", QAccessible::PageTabList},
        {"QRadioButton", QAccessible::RadioButton},
        {"QCheckBox", QAccessible::CheckBox},
        {"QComboBox", QAccessible::ComboBox},
        {"QAbstractSpinBox", QAccessible::SpinBox},
        {"QLineEdit", QAccessible::EditableText},
        {"QPlainTextEdit", QAccessible::EditableText},
        {"QTextEdit", QAccessible::EditableText},
        {"QTreeView", QAccessible::Tree},
        {"QListView", QAccessible::List},
        {"QTableView", QAccessible::Table},
        // A pane that scrolls a long text: Qt has no other role for it.
        {"QScrollArea", QAccessible::Client},
    };
    for (const auto& kind : kRoles)
        if (w->inherits(kind.className))
            return kind.role;
    // Radio buttons and check boxes were matched in the table, so what comes here is chiefly push
    // and tool buttons.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->isCheckable())
            return QAccessible::Button;
        // A push-like button of a radio group is one of its choices.
        const bool radio = b->autoExclusive() || (b->group() && b->group()->exclusive());
        // For example, a checkable QPushButton in an exclusive QButtonGroup is expected to be a
        // RadioButton, while the same button in no group and without autoExclusive is expected to
        // be a CheckBox.
        return radio ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    return QAccessible::NoRole;
}

// isVisibleTo() asks whether the control would show if the window did, so the answer holds for a
// hidden window too. The TabFocus bit is also part of StrongFocus and WheelFocus, but not of
// ClickFocus. A control with a focus proxy is passed over because the proxy takes the focus in its
// place.
bool Reachable(const QWidget* w, const QWidget* window)
{
    // A disabled control counts: it takes the focus once enabled.
    if (w->isWindow() || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
        return false;
    // The edit field of a combo or spin box is read as part of its box.
    const QWidget* parent = w->parentWidget();
    return !(parent && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)));
}

// Runs the checks of name, role and uniqueness one after another, so one control can add several
// problems. The fields table must be the same one for all the controls of a window, or names could
// not be compared between them.
void CheckControl(QWidget* w, QStringList* problems, QHash<QString, QWidget*>* fields)
{
    // Qt keeps the interface in its own cache, so nothing here deletes it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) {
        problems->append(Describe(w) + ": no accessible interface");
        return;
    }
    QString name = iface->text(QAccessible::Name).trimmed();
    // A combo box is named as any field, never by its current item.
    if (auto* box = qobject_cast<QComboBox*>(w); box && !name.isEmpty() && name == box->currentText().trimmed()
                                                   && name != w->accessibleName().trimmed())
        problems->append(Describe(w) + ": named by its current item \"" + name + "\"");
    // Qt names a field that no label names by the group box round it.
    if (auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
        group && !qobject_cast<QAbstractButton*>(w) && w->accessibleName().isEmpty()
        && name == Access::NameOfLabel(group->title()))
        problems->append(Describe(w) + ": named only by its group \"" + name + "\"");
    // An empty name is reported once, here; the test for duplicates below leaves it out, so
    // unnamed fields are not also reported as named alike.
    if (name.isEmpty())
        problems->append(Describe(w) + ": no name");
    else if (name.contains(u'&'))
        problems->append(Describe(w) + ": name \"" + name + "\" holds the access-key mark");
    // NoRole means that RoleOf has no entry for the class. A new kind of control is therefore
    // reported until it is added to the table there.
    const QAccessible::Role expected = RoleOf(w);
    if (expected == QAccessible::NoRole)
        problems->append(Describe(w) + ": a control of no known kind, role " + QString::number(iface->role()));
    else if (iface->role() != expected)
        problems->append(QStringLiteral("%1 \"%2\": role %3, not %4")
                             .arg(Describe(w), name)
                             .arg(int(iface->role()))
                             .arg(int(expected)));
    // Two fields of one group or page named alike cannot be told apart (a
    // reader says the group's title on entering it).
    if (!name.isEmpty() && !qobject_cast<QAbstractButton*>(w)) {
        // The parent's address is part of the key, so two fields named "Age" clash under one
        // parent but not under two. The first holder of a name stays in the table, and a third
        // field of that name is reported against the first as well.
        const QString key = QString::number(quintptr(w->parentWidget())) + u'/' + name;
        if (QWidget* other = fields->value(key))
            problems->append(QStringLiteral("%1 and %2 are both named \"%3\"").arg(Describe(other), Describe(w), name));
        else
            fields->insert(key, w);
    }
}

// The grid counts its heading rows and columns, the table interface counts data cells only. With 1
// fixed row and 2 fixed columns, grid cell 3,4 is table cell 2,2. Each failure but the last ends
// the check, so a grid adds at most one problem here instead of one for every cell.
void CheckGrid(CGridCtrl* grid, QStringList* problems)
{
    const QString what = Describe(grid);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
    if (!table) {
        problems->append(what + ": no table interface");
        return;
    }
    const int fixedRows = grid->GetFixedRowCount(), fixedCols = grid->GetFixedColumnCount();
    if (table->rowCount() != grid->GetRowCount() - fixedRows
        || table->columnCount() != grid->GetColumnCount() - fixedCols) {
        problems->append(QStringLiteral("%1: %2x%3 cells, the grid has %4x%5")
                             .arg(what)
                             .arg(table->rowCount())
                             .arg(table->columnCount())
                             .arg(grid->GetRowCount() - fixedRows)
                             .arg(grid->GetColumnCount() - fixedCols));
        return;
    }
    // With no data cell there is nothing to compare, and the SetFocusCell call below would have no
    // cell to go to.
    if (table->rowCount() == 0 || table->columnCount() == 0)
        return;
    // The cells in view, each with its text, place and headings.
    const CCellBlock shown = grid->GetVisibleNonFixedCellRange();
    for (int row = shown.minRow; row <= shown.maxRow; ++row) {
        for (int col = shown.minCol; col <= shown.maxCol; ++col) {
            const QString at = QStringLiteral("%1 cell %2,%3").arg(what).arg(row).arg(col);
            QAccessibleInterface* cell = table->cellAt(row - fixedRows, col - fixedCols);
            QAccessibleTableCellInterface* place = cell ? cell->tableCellInterface() : nullptr;
            if (!place) {
                problems->append(at + ": not exposed");
                return;
            }
            // Interfaces are compared by pointer: the cell from cellAt() must be the very object
            // that child() returns for its index, and its parent must be the table's own
            // interface.
            if (cell->role() != QAccessible::Cell || cell->text(QAccessible::Name) != grid->GetItemText(row, col)
                || place->rowIndex() != row - fixedRows || place->columnIndex() != col - fixedCols
                || cell->parent() != iface || iface->child(iface->indexOfChild(cell)) != cell) {
                // The message gives the text and the position only. If both look right, it was the
                // role, the parent or the child index that differed.
                problems->append(at + ": read as \"" + cell->text(QAccessible::Name) + "\" at "
                                 + QString::number(place->rowIndex()) + "," + QString::number(place->columnIndex()));
                return;
            }
            const QList<QAccessibleInterface*> columnHeads = place->columnHeaderCells();
            const QList<QAccessibleInterface*> rowHeads = place->rowHeaderCells();
            // The sizes are compared first, and both loops stop as soon as headsRight is false, so
            // a list that is too short is never indexed. Headings are expected in grid order, from
            // the outermost fixed row or column inwards.
            bool headsRight = columnHeads.size() == fixedRows && rowHeads.size() == fixedCols;
            for (int r = 0; headsRight && r < fixedRows; ++r)
                headsRight = columnHeads[r]->role() == QAccessible::ColumnHeader
                             && columnHeads[r]->text(QAccessible::Name) == grid->GetItemText(r, col);
            for (int c = 0; headsRight && c < fixedCols; ++c)
                headsRight = rowHeads[c]->role() == QAccessible::RowHeader
                             && rowHeads[c]->text(QAccessible::Name) == grid->GetItemText(row, c);
            if (!headsRight) {
                problems->append(at + ": headings not those of its row and column");
                return;
            }
        }
    }
    // The current cell (the first one when there is none yet).
    if (!grid->IsValid(grid->GetFocusCell()) || grid->GetFocusCell().row < fixedRows
        || grid->GetFocusCell().col < fixedCols)
        grid->SetFocusCell(fixedRows, fixedCols);
    // Read again after the possible move above, so that the interface is compared with the cell
    // the grid holds now.
    const CCellID current = grid->GetFocusCell();
    QAccessibleInterface* focus = iface->focusChild();
    QAccessibleTableCellInterface* place = focus ? focus->tableCellInterface() : nullptr;
    if (!place || place->rowIndex() != current.row - fixedRows || place->columnIndex() != current.col - fixedCols)
        problems->append(QStringLiteral("%1: current cell %2,%3 not exposed").arg(what).arg(current.row).arg(current.col));
}

void CheckTabs(CTabCtrlPlus* tabs, QStringList* problems)
{
    const QString what = Describe(tabs);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tabs);
    QList<QAccessibleInterface*> pageTabs;
    // Tabs are picked by role because a tab bar may expose other children, such as its scroll
    // buttons. Without an interface the list stays empty; the count test below then returns, or
    // there are no tabs to loop over, so iface is not used when null.
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i); child && child->role() == QAccessible::PageTab)
            pageTabs.append(child);
    if (pageTabs.size() != tabs->count()) {
        problems->append(QStringLiteral("%1: %2 page tabs exposed of %3").arg(what).arg(pageTabs.size()).arg(tabs->count()));
        return;
    }
    // The child index must equal the tab index, so the tabs have to come before any other child of
    // the bar.
    for (int i = 0; i < tabs->count(); ++i) {
        QAccessibleInterface* tab = pageTabs[i];
        // Read as "<name>, page tab i of n, selected".
        if (tab->text(QAccessible::Name) != tabs->tabText(i) || iface->indexOfChild(tab) != i
            || tab->parent() != iface || bool(tab->state().selected) != (i == tabs->currentIndex())) {
            // The position is given from 1, as it is read aloud: child index 0 of three tabs
            // appears as "1 of 3".
            problems->append(QStringLiteral("%1 tab %2 \"%3\": read as \"%4\", %5 of %6%7")
                                 .arg(what)
                                 .arg(i)
                                 .arg(tabs->tabText(i), tab->text(QAccessible::Name))
                                 .arg(iface->indexOfChild(tab) + 1)
                                 .arg(tabs->count())
                                 .arg(tab->state().selected ? ", selected" : ""));
            return;
        }
    }
}

}  // namespace

// A null window gives an empty list, the same result as a window without problems, so a caller has
// to make sure of the window first.
QStringList AccessProblems(QWidget* window)
{
    QStringList problems;
    if (!window)
        return problems;
    // Made anew for each call, since its keys hold widget addresses that mean nothing once the
    // window is gone.
    QHash<QString, QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (Reachable(w, window))
            CheckControl(w, &problems, &fields);
        // Pages of a tab control that are not in front are skipped here, so a caller has to bring
        // each page to the front to have its grids checked.
        if (!w->isVisibleTo(window))
            continue;
        if (auto* grid = qobject_cast<CGridCtrl*>(w))
            CheckGrid(grid, &problems);
        else if (auto* tabs = qobject_cast<CTabCtrlPlus*>(w))
            CheckTabs(tabs, &problems);
    }
    return problems;
}
