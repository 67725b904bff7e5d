/*
 * Sizes controls in the knowledgebase dialogs by asking the current style how much room they need,
 * and finds grids by control id.
 */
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
    // The style's size for the contents can still leave an edit field narrower than the text, so
    // the shortfall is added: text 100, width 120 and room 90 give 130. When the room is enough
    // nothing is added.
    width += std::max(0, text - room);
    combo->setMinimumWidth(width);
}

CGridCtrlPlus* CKbDialogBase::Grid(int id) const
{
    return qobject_cast<CGridCtrlPlus*>(GetDlgItem(id));
}

