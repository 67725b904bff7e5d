/*
 * Finds layout faults by walking a window's widget tree and measuring the controls as they stand
 * on screen. LayoutProblems starts Walk, which checks each shown control with a nonzero id against
 * its parent and siblings and passes it to Check for the tests of its kind; grids go on to
 * CheckGrid. All of them append readable lines to one list, so an empty result means nothing was
 * found. The window must be shown and laid out first, because hidden widgets are skipped.
 */
#include "FitCheck.h"

#include "grid/GridCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>

namespace {

// Builds the label that starts a problem line: class name, control id and at most 40 characters of
// text, as in QLabel 1009 "Stand". Kinds without a branch here, such as edits and grids, get empty
// quotes.
QString Name(const QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        text = c->currentText();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(GetControlId(w))
        .arg(text.left(40));
}

QString Size(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}


// isVisible is true only when the ancestors are shown too, so nothing counts before the window
// itself is shown. A control squeezed to zero width or height counts as hidden, not as cut.
bool Shown(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// The grid's headings and the cells in view hold their texts whole (a
// narrow window scrolls the grid).
void CheckGrid(const CGridCtrl* grid, const QString& name, QStringList* problems)
{
    // Fixed rows are the headings and are measured wherever the grid is scrolled; of the others
    // only the rows in view are.
    const CCellBlock inView = grid->GetVisibleNonFixedCellRange();
    QList<int> rows;
    for (int r = 0; r < grid->GetFixedRowCount(); ++r)
        rows.append(r);
    // A negative minRow ends the loop before its first pass, so a grid with no such rows in view
    // adds none.
    for (int r = inView.minRow; r >= 0 && r <= inView.maxRow; ++r)
        rows.append(r);
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
        const int width = grid->GetColumnWidth(col);
        // A column of no width is hidden, so its texts cannot be cut.
        if (width <= 0)
            continue;
        for (int row : rows) {
            // A cell that wraps its text is as high as its lines need.
            if (grid->GetItemText(row, col).isEmpty() || (grid->GetItemFormat(row, col) & GridFormat::WordBreak))
                continue;
            const int needed = grid->GetCellExtent(row, col).width();
            if (needed > width) {
                problems->append(QStringLiteral("%1: cell %2,%3 \"%4\" needs %5 px, has %6")
                                     .arg(name)
                                     .arg(row)
                                     .arg(col)
                                     .arg(grid->GetItemText(row, col).left(30))
                                     .arg(needed)
                                     .arg(width));
                // One line for each column is enough: the first cell that is too wide stops the
                // search down that column.
                break;
            }
        }
    }
}

// Picks the test by the widget's kind; each branch but the last returns, so a control is measured
// by one rule only. Check and radio boxes fall under QAbstractButton. A kind without a branch gets
// no size test here, but Walk still tests its place.
void Check(const QWidget* w, QStringList* problems)
{
    const QString name = Name(w);
    if (auto* grid = qobject_cast<const CGridCtrl*>(w)) {
        CheckGrid(grid, name, problems);
        return;
    }
    // A row of tabs that does not scroll shows every title whole.
    if (auto* tabs = qobject_cast<const CTabCtrlPlus*>(w); tabs && !tabs->usesScrollButtons()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            if (tabs->tabRect(i).width() < needed)
                problems->append(QStringLiteral("%1: tab \"%2\" needs %3 px, has %4")
                                     .arg(name, tabs->tabText(i))
                                     .arg(needed)
                                     .arg(tabs->tabRect(i).width()));
        }
        return;
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // With an Ignored policy the layout disregards the label's size hint, so a text wider than
        // the label is allowed there.
        if (label->text().isEmpty() || label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return;
        if (label->wordWrap()) {
            // Wrapping depends on width: the height needed is asked for the width the label has
            // now, not for its preferred one.
            const int needed = label->heightForWidth(label->width());
            if (label->height() < needed)
                problems->append(QStringLiteral("%1: wrapped text needs %2 px high, has %3")
                                     .arg(name)
                                     .arg(needed)
                                     .arg(label->height()));
        } else if (label->width() < label->sizeHint().width()
                   || label->height() < label->fontMetrics().height()) {
            // Width is held against the full size hint, but height only against one line of the
            // font, so a label lower than its hint passes while its line fits.
            problems->append(QStringLiteral("%1: text needs %2, has %3")
                                 .arg(name, Size(label->sizeHint()), Size(label->size())));
        }
        return;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return;
        const QSize hint = button->sizeHint();
        if (button->width() < hint.width() || button->height() < hint.height())
            problems->append(QStringLiteral("%1: needs %2, has %3").arg(name, Size(hint), Size(button->size())));
        return;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        // Only the current text is measured; longer entries in the drop-down list are not.
        const int text = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (ComboTextRoom(combo) < text)
            problems->append(QStringLiteral("%1: text needs %2 px, has %3").arg(name).arg(text).arg(ComboTextRoom(combo)));
        if (combo->height() < combo->minimumSizeHint().height())
            problems->append(QStringLiteral("%1: %2 px high, needs %3")
                                 .arg(name)
                                 .arg(combo->height())
                                 .arg(combo->minimumSizeHint().height()));
        return;
    }
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
        const QSize need = w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            problems->append(QStringLiteral("%1: needs %2, has %3").arg(name, Size(need), Size(w->size())));
        return;
    }
    if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        const int title = group->fontMetrics().horizontalAdvance(group->title());
        // The title needs one average character to spare: a title of 80 px with an average of 6 px
        // needs a group at least 86 px wide.
        if (group->width() < title + group->fontMetrics().averageCharWidth())
            problems->append(QStringLiteral("%1: title needs %2 px, has %3").arg(name).arg(title).arg(group->width()));
    }
}

void Walk(const QWidget* parent, QStringList* problems)
{
    // Controls of this parent already visited. Comparing each new one only with these reports an
    // overlapping pair once.
    QList<const QWidget*> controls;
    for (const QObject* o : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        // A child that is a window of its own is not laid out inside this parent, so it is left
        // out with everything below it, as is a hidden one.
        if (!w || w->isWindow() || !Shown(w))
            continue;
        if (GetControlId(w) != 0) {
            Check(w, problems);
            // Both rectangles are in the parent's coordinates, so they compare directly.
            if (!parent->rect().contains(w->geometry()))
                problems->append(QStringLiteral("%1: at %2,%3 %4 runs outside its parent (%5)")
                                     .arg(Name(w))
                                     .arg(w->x())
                                     .arg(w->y())
                                     .arg(Size(w->size()), Size(parent->size())));
            for (const QWidget* other : controls)
                if (w->geometry().intersects(other->geometry()))
                    problems->append(QStringLiteral("%1 overlaps %2").arg(Name(w), Name(other)));
            controls.append(w);
        }
        // Goes down whether or not the widget has an id: a plain container with id 0 is not
        // checked itself, but its children are.
        Walk(w, problems);
    }
}

}  // namespace

// Asks the style for the edit field, which leaves out the frame and the arrow. The option is
// filled by hand because QComboBox::initStyleOption is protected.
int ComboTextRoom(const QComboBox* combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.rect = combo->rect();
    opt.editable = combo->isEditable();
    opt.subControls = QStyle::SC_All;
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
        .width();
}

QStringList LayoutProblems(const QWidget* window)
{
    QStringList problems;
    // A null window gives an empty list, the same as a window without problems, so a caller must
    // check the pointer itself.
    if (window)
        Walk(window, &problems);
    return problems;
}
