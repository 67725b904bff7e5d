/*
 * Moves values between a dialog's members and its controls, and runs a dialog from creation to
 * closing. Create builds the controls, then OnInitDialog loads them through UpdateData(false) and
 * DoDataExchange. A click on OK arrives in OnCommand, saves with UpdateData(true) and reaches
 * EndDialog only when no check failed. One CDataExchange carries the direction, the last control
 * and the failure flag through a run, so a DDV check belongs right after the DDX call of its
 * control. Closing goes from done through DestroyWindow to QDialog::done.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/LayoutTree.h"

#include "platform/Messages.h"
#include "platform/TextUtil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QResizeEvent>

QWidget* CDataExchange::PrepareCtrl(int id)
{
    m_lastControl = FindControl(m_pDlgWnd, id);
    return m_lastControl;
}

void CDataExchange::Fail()
{
    m_failed = true;
    if (m_lastControl)
        m_lastControl->setFocus(Qt::OtherFocusReason);
}

namespace {

QWidget* prepare(CDataExchange* pDX, int id)
{
    return (pDX && !pDX->Failed()) ? pDX->PrepareCtrl(id) : nullptr;
}

void refuse(CDataExchange* pDX, const QString& message)
{
    MessageBox(message, Msg::Ok | Msg::IconWarning, pDX->m_pDlgWnd);
    pDX->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, QString& value)
{
    QWidget* w = prepare(pDX, id);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetWindowText(w);
    else
        SetWindowText(w, value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* b = qobject_cast<QAbstractButton*>(prepare(pDX, id));
    if (!b)
        return;
    auto* box = qobject_cast<QCheckBox*>(b);
    if (pDX->m_bSaveAndValidate) {
        if (box)
            value = box->checkState() == Qt::Checked ? 1
                    : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
        else
            value = b->isChecked() ? 1 : 0;
    } else if (box) {
        // Three-state mode is switched on for a 2 and not switched off again here, so a box once
        // loaded with 2 keeps offering the partial state.
        if (value == 2)
            box->setTristate(true);
        box->setCheckState(value == 1 ? Qt::Checked
                           : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        b->setChecked(value != 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    auto* first = qobject_cast<QAbstractButton*>(prepare(pDX, id));
    if (!first)
        return;
    QButtonGroup* group = first->group();
    const QList<QAbstractButton*> buttons =
        group ? group->buttons() : QList<QAbstractButton*>{first};
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = i;
        return;
    }
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);  // lets every button be cleared
    // The index counts in the order of group->buttons(): with three buttons, 2 checks the last,
    // and -1 or 3 leaves all of them clear.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    if (group)
        group->setExclusive(exclusive);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& value)
{
    auto* c = qobject_cast<QComboBox*>(prepare(pDX, id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        value = c->currentIndex();
    else
        c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
}

void DDX_CBString(CDataExchange* pDX, int id, QString& value)
{
    auto* c = qobject_cast<QComboBox*>(prepare(pDX, id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->currentText();
    } else if (c->isEditable()) {
        const int i = c->findText(value, Qt::MatchFixedString | Qt::MatchStartsWith);
        if (i >= 0)
            c->setCurrentIndex(i);
        // The text goes in after the selection, because selecting an item replaces the edit text
        // with the item's own.
        c->setEditText(value);
    } else {
        c->setCurrentIndex(c->findText(value, Qt::MatchFixedString | Qt::MatchStartsWith));
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& value)
{
    auto* l = qobject_cast<QListWidget*>(prepare(pDX, id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate)
        value = l->currentRow();
    else
        l->setCurrentRow(value >= 0 && value < l->count() ? value : -1);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue)
{
    if (!pDX || pDX->Failed() || !pDX->m_bSaveAndValidate)
        return;
    if (value < minValue || value > maxValue)
        refuse(pDX, QStringLiteral("Please enter an integer between %1 and %2.")
                        .arg(minValue)
                        .arg(maxValue));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue)
{
    if (!pDX || pDX->Failed() || !pDX->m_bSaveAndValidate)
        return;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(value >= minValue && value <= maxValue))
        refuse(pDX, QStringLiteral("Please enter a number between %1 and %2.")
                        .arg(FormatDouble(QStringLiteral("%g"), minValue),
                             FormatDouble(QStringLiteral("%g"), maxValue)));
}

// Keeps only the pointer to the resource, so the table must live until Create has read it. The
// controls wait for Create because a base constructor can't reach an override of OnInitDialog.
CDialogEx::CDialogEx(const DlgResource* resource, QWidget* parent)
    : QDialog(parent), m_resource(resource)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    MakeAccessKeyScope(this);
    if (m_resource) {
        setWindowTitle(QString::fromUtf8(m_resource->caption));
    }
}

void CDialogEx::Create()
{
    if (m_created)
        return;
    // Set before the controls are built, so that a nested call returns at once and the UpdateData
    // in OnInitDialog already assigns access keys.
    m_created = true;
    if (m_resource)
        Lay::CreateLaidOutControls(this, *m_resource);
    OnInitDialog();
    PlaceOnOpening();
    // The controls take their access keys once the dialog set their texts.
    AssignAccessKeys(this);
}

int CDialogEx::DoModal()
{
    // A second run on the same object keeps its controls and skips OnInitDialog, so the members
    // are not loaded again by it.
    Create();
    return exec();
}

void CDialogEx::EndDialog(int result)
{
    done(result);
}

bool CDialogEx::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    if (!saveAndValidate && m_created)
        AssignAccessKeys(this);
    return !dx.Failed();
}

bool CDialogEx::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool CDialogEx::OnCommand(int controlId, int code)
{
    if (code != Cmd::Clicked)
        return false;
    if (controlId == IDOK) {
        OnOK();
        return true;
    }
    if (controlId == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialogEx::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialogEx::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialogEx::DestroyWindow()
{
    // Names the base class, as a plain done would come back to CDialogEx::done. An override has to
    // call this one for the dialog to close.
    QDialog::done(m_endResult);
    return true;
}

void CDialogEx::done(int result)
{
    // A done call made while DestroyWindow runs is ignored, so the first result stands: after
    // IDOK, a nested IDCANCEL changes nothing.
    if (m_destroying)
        return;
    m_destroying = true;
    m_endResult = result;
    DestroyWindow();
    m_destroying = false;
}

void CDialogEx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        // The result is not looked at: plain F1 ends here either way, while other keys, such as
        // Esc and Enter, go on to QDialog.
        OnHelpInfo();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogEx::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Comes after QDialog's own handling, so that an override has the last word on the layout.
    OnSize(event->size().width(), event->size().height());
}
