#include "views/kb/KbDialogBase.h"

#include "grid/GridCtrlPlus.h"

#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

bool CKbDialogBase::OnInitDialog()
{
    for (auto* spin : findChildren<CSpinButtonCtrl*>())
        spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return CResizableDialog::OnInitDialog();
}

void CKbDialogBase::KeepCurrentTextWhole(QComboBox* combo)
{
    if (!combo)
        return;
    const QFontMetrics fm = combo->fontMetrics();
    const int text = fm.horizontalAdvance(combo->currentText());
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.subControls = QStyle::SC_All;
    int width = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, fm.height()), combo).width();
    opt.rect = QRect(0, 0, width, std::max(combo->height(), fm.height()));
    const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
    width += std::max(0, text - room);
    combo->setMinimumWidth(width);
}

CGridCtrlPlus* CKbDialogBase::Grid(int id) const
{
    return qobject_cast<CGridCtrlPlus*>(GetDlgItem(id));
}

namespace {

class ResizeCall : public QObject
{
public:
    ResizeCall(QObject* parent, std::function<void()> call) : QObject(parent), m_call(std::move(call)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize || m_inside || !m_call)
            return false;
        // The widget takes its new size first (its scroll bars, its client
        // area), then the call fits what it shows to that size.
        m_inside = true;
        watched->event(event);
        m_inside = false;
        m_call();
        return true;
    }

private:
    std::function<void()> m_call;
    bool m_inside = false;
};

}  // namespace

void CallOnResize(QWidget* widget, std::function<void()> call)
{
    if (widget)
        widget->installEventFilter(new ResizeCall(widget, std::move(call)));
}
