#include "views/common/ViewControls.h"

#include "grid/GridCtrlPlus.h"
#include "platform/Messages.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int g_beeps = 0;

void RegisterViewControls()
{
    static const bool registered = [] {
        RegisterControlClass(QStringLiteral("CGridCtrlPlus"),
                             [](QWidget* parent) -> QWidget* {
                                 return new CGridCtrlPlus(0, 0, 0, parent);
                             });
        RegisterControlClass(QStringLiteral("CSpinButtonCtrl"),
                             [](QWidget* parent) -> QWidget* {
                                 return new CSpinButtonCtrl(parent);
                             });
        return true;
    }();
    (void)registered;
}

}  // namespace

const DlgResource* ViewLayout(int resourceId)
{
    RegisterViewControls();
    return Res::Dialog(resourceId);
}

CResizableDialog::CResizableDialog(int resourceId, const QString& placementEntry,
                                   const QString& helpFile, QSize minimumSize, QWidget* parent)
    : CDialogEx(ViewLayout(resourceId), parent),
      m_placementEntry(placementEntry),
      m_helpFile(helpFile)
{
    setMinimumSize(minimumSize);
    setSizeGripEnabled(false);
}

bool CResizableDialog::OnInitDialog()
{
    RestoreWindowPosition(this, QStringLiteral("screen"), m_placementEntry);
    return CDialogEx::OnInitDialog();
}

bool CResizableDialog::DestroyWindow()
{
    SaveWindowPosition(this, QStringLiteral("screen"), m_placementEntry);
    return CDialogEx::DestroyWindow();
}

bool CResizableDialog::OnHelpInfo()
{
    OpenProgramDocument(m_helpFile);
    return true;
}

void CResizableDialog::paintEvent(QPaintEvent* event)
{
    CDialogEx::paintEvent(event);
    OnPaintSizeGrip(this);
}

void ErrorBeep()
{
    ++g_beeps;
    QApplication::beep();
}

int ErrorBeepCount()
{
    return g_beeps;
}

void ShowFormatNotReadable(const QString& kind, QWidget* parent)
{
    MessageBox(kind + QStringLiteral(" files cannot be read by this version of TAVRO-3 yet.  ")
                   + QStringLiteral("Nothing was changed."),
               Msg::Ok | Msg::IconInformation, parent);
}

void PlaceOkCancelAndIntro(CDialogEx* dialog, int introId, int extraHeight)
{
    PlaceDlgItemTopRight(dialog, IDOK);
    PlaceDlgItemBeside(dialog, IDCANCEL, IDOK, 0, 5);
    QWidget* ok = dialog->GetDlgItem(IDOK);
    if (!ok)
        return;
    PlaceDlgItemTopLeft(dialog, introId);
    StretchDlgItemWidth(dialog, introId, 0, IDOK, 5);
    SetDlgItemHeight(dialog, introId, 2 * ok->height() + 5 + extraHeight);
}
