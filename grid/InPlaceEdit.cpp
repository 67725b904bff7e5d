/*
 * Edits one cell's text in a line edit laid over the grid and reports the result once. The
 * constructor shows the editor, takes the focus and applies the key that opened it; after that
 * keyPressEvent sorts keys into those that edit and those that leave. A leaving key goes through
 * Exit, which stores the key and gives the focus to the grid, and the lost focus leads to EndEdit.
 * EndEdit sends the record, emits the signal and schedules the deletion, so the editor must live
 * on the heap.
 */
#include "grid/InPlaceEdit.h"

#include "grid/GridTypes.h"
#include "platform/ui/Notify.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

bool IsGridNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

CInPlaceEdit::CInPlaceEdit(QWidget* parent, QWidget* grid, const QRect& rect, Qt::Alignment align,
                           int row, int col, const QString& text, int firstKey, const QFont& font)
    : QLineEdit(parent),
      m_nRow(row),
      m_nColumn(col),
      m_sInitText(text),
      m_bExitOnArrows(firstKey != 1),
      m_Rect(rect),
      m_pGrid(grid)
{
    SetControlId(this, EditorId);
    SetNotifyOwner(this, grid);
    setAlignment(align | Qt::AlignVCenter);
    setFont(font);
    setGeometry(rect);
    setText(text);
    show();
    setFocus(Qt::OtherFocusReason);

    // A click or Return opens the text with the cursor at its end and nothing selected; backspace
    // also takes off the last character.
    if (firstKey == 1 || firstKey == '\r') {
        end(false);
    } else if (firstKey == '\b') {
        end(false);
        backspace();
    } else if (IsGridNavigationKey(firstKey)) {
        selectAll();
    } else {
        // any typed character replaces the text
        selectAll();
        insert(QString(QChar(char16_t(firstKey))));
        GrowToText();
    }
}

bool CInPlaceEdit::event(QEvent* e)
{
    // The editor takes every key, Tab included.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* e)
{
    if (m_paste && e->matches(QKeySequence::Paste) && m_paste(QApplication::clipboard()->mimeData())) {
        e->accept();
        return;
    }
    const int key = e->key();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Opened by the mouse (firstKey 1), the editor keeps plain arrow and page keys for itself
        // and needs Ctrl to leave; opened by a key, it leaves on the arrow alone.
        if (m_bExitOnArrows || (e->modifiers() & Qt::ControlModifier)) {
            Exit(key, e->modifiers());
            return;
        }
        break;
    case Qt::Key_Escape:
        // EndEdit reports whatever text() holds, so the old text must be back before Exit.
        setText(m_sInitText);
        Exit(key, e->modifiers());
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Exit(key == Qt::Key_Enter ? int(Qt::Key_Return) : key, e->modifiers());
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(e);
    // Every key is the editor's: one it has no use for (Up, Page Down after
    // a click) must not reach the grid behind it and move the focus cell.
    e->accept();
    if (!e->text().isEmpty())
        GrowToText();
}

void CInPlaceEdit::GrowToText()
{
    const QFontMetrics fm(font());
    const int needed = fm.horizontalAdvance(text() + QStringLiteral("  "));
    if (needed <= width())
        return;
    const int limit = parentWidget() ? parentWidget()->width() - x() : needed;
    QRect r = geometry();
    // Only widens, up to the parent's right edge: at width 80 with 120 needed and 100 left, it
    // becomes 100.
    r.setWidth(std::max(r.width(), std::min(needed, limit)));
    setGeometry(r);
}

void CInPlaceEdit::Exit(int key, Qt::KeyboardModifiers mods)
{
    // Stored before the focus moves, because setFocus can run focusOutEvent and with it EndEdit,
    // which reads both.
    m_nLastChar = key;
    m_exitMods = mods;
    if (m_pGrid)
        m_pGrid->setFocus(Qt::OtherFocusReason);
    // When the focus could not move (no active window), end here.
    EndEdit();
}

void CInPlaceEdit::Cancel()
{
    setText(m_sInitText);
    Exit(Qt::Key_Escape, Qt::NoModifier);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup menu (the editor's own context menu) takes the focus only for a
    // while; the edit goes on under it.
    if (e->reason() != Qt::PopupFocusReason)
        EndEdit();
}

void CInPlaceEdit::EndEdit()
{
    if (m_bEnded)
        return;
    // Set before hide, as hiding a focused widget takes its focus away and would come back here.
    m_bEnded = true;
    hide();
    GRIDEDITNOTIFY n;
    n.item.row = m_nRow;
    n.item.col = m_nColumn;
    n.item.mask = GridMask::Text | GridMask::Param;
    n.item.text = text();
    n.item.param = quintptr(m_nLastChar);
    n.item.state = quint32(m_exitMods.toInt());  // the modifiers held with the exit key
    // The grid's handler may delete the editor during the call; then no member may be touched and
    // no signal goes out.
    QPointer<CInPlaceEdit> self(this);
    SendNotify(this, GRIDN_ENDEDIT, &n.hdr);
    if (!self)
        return;
    emit editEnded(m_nRow, m_nColumn, n.item.text, m_nLastChar, m_exitMods);
    deleteLater();
}
