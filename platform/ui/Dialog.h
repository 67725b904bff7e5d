#pragma once
// Dialog data exchange and the dialog base that finds its controls by id.

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QDialog>
#include <QString>

// One run of data exchange between members and the controls of a window.
// Loading (save false) writes members into controls; saving reads and checks
// them. A failed check shows its message, puts the focus on the control and
// makes the remaining exchange calls do nothing.
class CDataExchange
{
public:
    CDataExchange(QWidget* window, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(window) {}

    // The control with the id (remembered for Fail), or null.
    QWidget* PrepareCtrl(int id);
    // Marks the exchange failed and gives the last prepared control the focus.
    void Fail();
    bool Failed() const { return m_failed; }

    const bool m_bSaveAndValidate;
    QWidget* const m_pDlgWnd;

private:
    QWidget* m_lastControl = nullptr;
    bool m_failed = false;
};

// Text of a control (labels, buttons, edits, combos). Number fields are
// read by the one conversion of typed values (views/common/ValueFields.h).
void DDX_Text(CDataExchange* pDX, int id, QString& value);
// Check box state: 0 clear, 1 checked, 2 partly checked.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Index of the checked radio button in the group that starts with the id; -1 none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Combo box selection index (-1 none) and text.
void DDX_CBIndex(CDataExchange* pDX, int id, int& value);
void DDX_CBString(CDataExchange* pDX, int id, QString& value);
// List box selection index (-1 none).
void DDX_LBIndex(CDataExchange* pDX, int id, int& value);
// Refuses a number outside min..max with "Please enter an integer between %1 and %2.".
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);

// Binds a member pointer to the control with the id when it is of type T.
template <class T>
void DDX_Control(CDataExchange* pDX, int id, T*& control)
{
    if (!control)
        control = qobject_cast<T*>(pDX->PrepareCtrl(id));
}

// Base of the program's dialogs: controls from a layout table found by id,
// commands from them routed to OnCommand, data exchange, and the usual
// OK / Cancel / Help behaviour. Closing runs DestroyWindow, where dialogs save
// their window rectangle.
class CDialogEx : public QDialog, public CNotifyReceiver
{
    Q_OBJECT
public:
    explicit CDialogEx(const DlgResource* resource, QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL (or the code given to EndDialog).
    int DoModal();
    // Creates the controls and runs OnInitDialog once, for modeless use.
    void Create();
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const { return FindControl(const_cast<CDialogEx*>(this), id); }
    void SetDlgItemText(int id, const QString& text) { SetWindowText(GetDlgItem(id), text); }
    QString GetDlgItemText(int id) const { return GetWindowText(GetDlgItem(id)); }

    // Exchanges data; false when a check failed while saving.
    bool UpdateData(bool saveAndValidate = true);

    bool OnCommand(int controlId, int code) override;

    // Dialogs with a fixed template can override these.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    virtual void OnOK();
    virtual void OnCancel();
    // The F1 key; true when handled.
    virtual bool OnHelpInfo() { return false; }
    // Called once when the dialog closes, while it still has its geometry.
    virtual bool DestroyWindow();
    // Client size after every resize.
    virtual void OnSize(int cx, int cy) { (void)cx; (void)cy; }
    // Puts the dialog where it first opens, once OnInitDialog has filled it;
    // by default it stays where Qt puts it.
    virtual void PlaceOnOpening() {}

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const DlgResource* m_resource = nullptr;
    bool m_created = false;
    bool m_destroying = false;
    int m_endResult = IDCANCEL;
};
