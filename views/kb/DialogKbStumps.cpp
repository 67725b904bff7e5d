/*
 * Lets the user set two logistic coefficients and see the sprouting probability they give for each
 * DBH from 1 to 40. The caller sets m_b0, m_b1 and the intro text before DoModal and takes the
 * coefficients back when it returns IDOK. Leaving a field or clicking an arrow changes a member
 * and calls Refill, which writes both fields and recalculates the table. The table thus follows
 * the members, not a text still being typed.
 */
#include "views/kb/DialogKbStumps.h"

#include "grid/GridCtrlPlus.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "views/common/ValueFields.h"
#include "views/common/ViewControls.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"

#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <cmath>

namespace Ids = Res::KbStumpsDlg;

CDialogKbStumps::CDialogKbStumps(QWidget* parent)
    : CKbDialogBase(Res::IDD_KB_STUMPS, QStringLiteral("Kb Species Stump Sprout Dialog"),
                    QStringLiteral("DialogKbStumps.pdf"), parent)
{
}

bool CDialogKbStumps::OnInitDialog()
{
    // Keeps the columns filling the grid when the dialog is resized; UpdateProbabilityGrid does it
    // after each recalculation.
    if (CGridCtrlPlus* grid = Grid(Ids::Grid))
        CallOnResize(grid, [grid] { grid->ExpandColumnsToFit(); });
    if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(Ids::Formula)))
        picture->setPixmap(Res::StumpFormulaImage());
    for (int id : {Ids::B0, Ids::B1})
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            ConnectControl(edit, &QLineEdit::editingFinished, this,
                           [this, id] { OnCoefficientKillFocus(id); });
    for (int id : {Ids::B0Spin, Ids::B1Spin})
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            ConnectControl(spin, &CSpinButtonCtrl::deltaPos, this,
                           [this, id](int delta) { OnCoefficientSpin(id, delta); });
    return CKbDialogBase::OnInitDialog();
}

void CDialogKbStumps::UpdateProbabilityGrid()
{
    CGridCtrlPlus* grid = Grid(Ids::Grid);
    if (!grid)
        return;
    // The layout is set up once. One heading row plus 40 makes 41, so a row's index is its DBH and
    // the loops can use dbh for both.
    if (grid->GetRowCount() == 0) {
        grid->SetEditable(false);
        grid->SetFixedRowCount(1);
        grid->SetColumnCount(2);
        grid->SetRowCount(41);
        grid->SetItemText(0, 0, QStringLiteral("DBH"));
        grid->SetItemText(0, 1, QStringLiteral("Probability"));
        for (int dbh = 1; dbh <= 40; ++dbh)
            grid->SetItemValue(dbh, 0, QStringLiteral("%0.0f"), dbh);
    }
    // With b0 = 2 and b1 = -0.1 the exponent term is 1.9 at DBH 1, giving about 0.870; 0 at DBH
    // 20, giving 0.5; and -2 at DBH 40, giving about 0.119. The divisor is at least 1, so extreme
    // coefficients approach 0 or 1 without dividing by zero.
    for (int dbh = 1; dbh <= 40; ++dbh) {
        // Both coefficients 0 is no curve: the model gives such a stump no
        // sprouts, not the formula's one half.
        const double p = m_b0 != 0.0 || m_b1 != 0.0
                             ? 1.0 / (1.0 + std::exp(-(m_b0 + m_b1 * dbh)))
                             : 0.0;
        grid->SetItemValue(dbh, 1, QStringLiteral("%0.5f"), p);
    }
    // The order matters: the smallest width is measured while the columns fit their texts.
    // Measured after ExpandColumnsToFit it would be the stretched width, and the dialog could not
    // be made narrower again.
    grid->AutoSize();
    // The grid is never narrower than its columns' texts: the dialog's
    // smallest width shows both whole.
    grid->setMinimumWidth(grid->GetVirtualWidth() + 2 * grid->frameWidth()
                          + grid->verticalScrollBar()->sizeHint().width());
    grid->ExpandColumnsToFit();
    grid->update();
}

void CDialogKbStumps::DoDataExchange(CDataExchange* pDX)
{
    // Set only while the controls are written, so that OnCoefficientKillFocus ignores what the
    // writing sets off.
    m_bFilling = !pDX->m_bSaveAndValidate;
    DDX_Text(pDX, Ids::Intro, m_introText);
    DDX_Value(pDX, Ids::B0, ValueKind::Coefficient, m_b0, QStringLiteral("coefficient B0"));
    DDX_Value(pDX, Ids::B1, ValueKind::Coefficient, m_b1, QStringLiteral("coefficient B1"));
    // The grid needs no reading back; it is worked out from the members just written.
    if (!pDX->m_bSaveAndValidate)
        UpdateProbabilityGrid();
    m_bFilling = false;
}

void CDialogKbStumps::Refill()
{
    UpdateData(false);
}

void CDialogKbStumps::OnCoefficientKillFocus(int editId)
{
    if (m_bFilling)
        return;
    // A text that is not plainly a number leaves the coefficient and the
    // text as they are, for OK to refuse as it refuses any field.
    double value = 0;
    if (ReadTypedValue(ValueKind::Coefficient, GetDlgItemText(editId), &value, false)) {
        (editId == Ids::B0 ? m_b0 : m_b1) = value;
        Refill();
    }
}

void CDialogKbStumps::OnCoefficientSpin(int upDownId, int delta)
{
    const double step = upDownId == Ids::B0Spin ? 0.1 : 0.01;
    // The step starts from the member, not from the text in the field. b1 is multiplied by the
    // DBH, hence its finer step: 0.01 already moves the exponent by 0.4 at DBH 40, where 0.1 on b0
    // moves it by 0.1.
    double& value = upDownId == Ids::B0Spin ? m_b0 : m_b1;
    value = SteppedValue(value, delta <= 0 ? step : -step);
    Refill();
}
