#include "views/kb/KbDialogBase.h"

#include "app/ProgramServices.h"
#include "app/WindowPlacement.h"
#include "grid/GridCtrlPlus.h"
#include "platform/ui/DialogLayout.h"
#include "resources/Resources.h"

void RegisterKbControls()
{
    static const bool registered = [] {
        RegisterControlClass(QStringLiteral("CGridCtrlPlus"),
                             [](QWidget* parent) -> QWidget* { return new CGridCtrlPlus(0, 0, 0, parent); });
        return true;
    }();
    (void)registered;
}

CKbDialogBase::CKbDialogBase(int templateId, const QString& screenEntry, const QString& helpFile,
                             QSize minSize, QWidget* parent)
    : CDialogEx((RegisterKbControls(), Res::Dialog(templateId)), parent),
      m_screenEntry(screenEntry),
      m_helpFile(helpFile)
{
    setMinimumSize(minSize);
    setSizeGripEnabled(false);
}

bool CKbDialogBase::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    RestoreWindowPosition(this, QStringLiteral("screen"), m_screenEntry, true);
    return true;
}

bool CKbDialogBase::DestroyWindow()
{
    SaveWindowPosition(this, QStringLiteral("screen"), m_screenEntry);
    return CDialogEx::DestroyWindow();
}

bool CKbDialogBase::OnHelpInfo()
{
    OpenProgramDocument(m_helpFile);
    return true;
}

void CKbDialogBase::paintEvent(QPaintEvent* event)
{
    CDialogEx::paintEvent(event);
    OnPaintSizeGrip(this);
}

CGridCtrlPlus* CKbDialogBase::Grid(int id) const
{
    return qobject_cast<CGridCtrlPlus*>(GetDlgItem(id));
}
