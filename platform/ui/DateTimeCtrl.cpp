#include "platform/ui/DateTimeCtrl.h"

#include "platform/TypedDate.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString kFormat = QStringLiteral("MM/dd/yyyy");

}  // namespace

CDateTimeCtrl::CDateTimeCtrl(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(kFormat);
}

bool CDateTimeCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!back);
            return true;
        }
    }
    return QDateEdit::event(e);
}

void CDateTimeCtrl::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        // A pasted text is read whole, as a typed one.
        m_typing = false;
        m_typed.clear();
        TakeText(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    const bool command = e->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = e->text();
    if (!command && text.size() == 1) {
        const QChar c = text[0];
        if ((c >= u'0' && c <= u'9') || (m_typing && IsDateSeparator(c))) {
            Type(c);
            e->accept();
            return;
        }
    }
    if (m_typing) {
        switch (e->key()) {
        case Qt::Key_Backspace:
            m_typed.chop(1);
            ShowTyped();
            e->accept();
            return;
        case Qt::Key_Escape:
            // The typing is dropped; the field shows its date again.
            m_typing = false;
            m_typed.clear();
            setDate(date());
            e->accept();
            return;
        default:
            // Any other key reads the typed text first; a refused text
            // leaves the key unused, so that the date shown is the one kept.
            if (!TakeTyped() && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
                e->accept();
                return;
            }
            break;
        }
    }
    QDateEdit::keyPressEvent(e);
}

void CDateTimeCtrl::focusOutEvent(QFocusEvent* e)
{
    TakeTyped();
    QDateEdit::focusOutEvent(e);
}

void CDateTimeCtrl::mousePressEvent(QMouseEvent* e)
{
    TakeTyped();
    QDateEdit::mousePressEvent(e);
}

void CDateTimeCtrl::wheelEvent(QWheelEvent* e)
{
    TakeTyped();
    QDateEdit::wheelEvent(e);
}

void CDateTimeCtrl::Type(QChar c)
{
    if (!m_typing) {
        m_typing = true;
        m_typed.clear();
        // Typed over the day or the year, the parts before it stay as shown;
        // over the month, or the whole text selected, the text is new.
        QLineEdit* edit = lineEdit();
        const int section = currentSectionIndex();
        if (section > 0 && edit->selectedText() != edit->text())
            m_typed = edit->text().split(QLatin1Char('/')).mid(0, section).join(QLatin1Char('/'))
                      + QLatin1Char('/');
    }
    // A separator parts two numbers: one at the start or after another is no use.
    if (IsDateSeparator(c) && (m_typed.isEmpty() || IsDateSeparator(m_typed.back())))
        return;
    m_typed += c;
    ShowTyped();
}

void CDateTimeCtrl::ShowTyped()
{
    QLineEdit* edit = lineEdit();
    const QSignalBlocker blocker(edit);
    edit->setText(m_typed);
    edit->setCursorPosition(int(m_typed.size()));
}

bool CDateTimeCtrl::TakeTyped()
{
    if (!m_typing)
        return true;
    m_typing = false;
    const QString typed = m_typed;
    m_typed.clear();
    return TakeText(typed);
}

bool CDateTimeCtrl::TakeText(const QString& text)
{
    QString why;
    const QDate typed = ReadTypedDate(text, date(), &why);
    if (typed.isValid() && (typed < minimumDate() || typed > maximumDate()))
        why = QStringLiteral("'") + text.trimmed() + QStringLiteral("' is not a date this field takes (")
              + minimumDate().toString(kFormat) + QStringLiteral(" to ") + maximumDate().toString(kFormat)
              + QLatin1Char(')');
    if (!typed.isValid() || !why.isEmpty()) {
        setDate(date());
        emit refused(why);
        return false;
    }
    setDate(typed);
    return true;
}
