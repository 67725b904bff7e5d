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
      m_resourceId(resourceId),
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
        FitTexts();
        PlaceDialog(this, sizeHint(), placed);
        OnSize(width(), height());
    }
    return result;
}

void CResizableDialog::FitTexts()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(child);
        const auto* button = qobject_cast<QAbstractButton*>(child);
        if (label && (label->wordWrap() || label->text().isEmpty()))
            continue;
        if ((label || button) && child->sizeHint().width() > child->width())
            child->resize(child->sizeHint().width(), child->height());
    }
}

QSize CResizableDialog::sizeHint() const
{
    const DlgResource* layout = ViewLayout(m_resourceId);
    // Laid out by a tree: the size the texts need at the user's font.
    if (!m_opensCentred || (layout && layout->layout))
        return CDialogEx::sizeHint().expandedTo(minimumSize());
    const QSize designed = layout ? QSize(layout->cx, layout->cy) : QSize();
    return designed.expandedTo(minimumSize());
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
    FitWrappedText(dialog, introId);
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

void FitWrappedText(CDialogEx* dialog, int id)
{
    auto* label = qobject_cast<QLabel*>(dialog->GetDlgItem(id));
    if (!label || !label->wordWrap())
        return;
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height())
        SetDlgItemHeight(dialog, id, needed);
}
