#include "views/common/ViewControls.h"

#include "grid/GridCtrlPlus.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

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
    const bool placed = !GetProfileString(QStringLiteral("screen"), m_placementEntry).isEmpty();
    RestoreWindowPosition(this, QStringLiteral("screen"), m_placementEntry);
    const bool result = CDialogEx::OnInitDialog();
    if (m_opensCentred) {
        PlaceDialog(this, sizeHint(), placed);
        OnSize(width(), height());
    }
    return result;
}

QSize CResizableDialog::sizeHint() const
{
    return CDialogEx::sizeHint().expandedTo(minimumSize());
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

void ShowTextsAsWritten(CGridCtrl* grid, int firstRow)
{
    if (!grid)
        return;
    for (int row = std::max(firstRow, 0); row < grid->GetRowCount(); ++row)
        for (int col = 0; col < grid->GetColumnCount(); ++col)
            grid->SetItemFormat(row, col, grid->GetItemFormat(row, col) | GridFormat::NoPrefix);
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

void SortListIgnoringCase(QListWidget* list)
{
    if (!list)
        return;
    list->setSortingEnabled(false);
    QList<QListWidgetItem*> items;
    while (list->count() > 0)
        items.append(list->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
        return AsciiCompareNoCase(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : items)
        list->addItem(item);
}

