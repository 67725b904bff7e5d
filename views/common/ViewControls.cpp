/*
 * Gives the views their shared window behaviour: layouts, a resizable dialog base, resize
 * callbacks, column fitting and small list and sound helpers. ViewLayout registers the custom
 * control classes before it hands out a layout, and CResizableDialog gets its layout through it.
 * The dialog restores its rectangle from the profile when it opens and saves it when it is
 * destroyed. Column fitting shares a width with KeepColumnTextWidth through a dynamic property on
 * the grid, so a kept width replaces measuring.
 */
#include "views/common/ViewControls.h"

#include "grid/GridCtrlPlus.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <algorithm>

namespace {

int g_beeps = 0;

void RegisterViewControls()
{
    // The initialiser of a local static runs once, so later calls register nothing again.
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
    // Never more than the screen it opens on has room for: a dialog larger
    // than that scrolls.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    setMinimumSize(screen ? minimumSize.boundedTo(WindowRoom(screen)) : minimumSize);
    setSizeGripEnabled(false);
}

bool CResizableDialog::OnInitDialog()
{
    // Applied here before the base class initialises, and again in PlaceOnOpening once the final
    // minimum size can be worked out.
    RestoreWindowPosition(this, QStringLiteral("screen"), m_placementEntry);
    return CDialogEx::OnInitDialog();
}

void CResizableDialog::PlaceOnOpening()
{
    const bool stored = !GetProfileString(QStringLiteral("screen"), m_placementEntry).isEmpty();
    if (stored)
        RestoreWindowPosition(this, QStringLiteral("screen"), m_placementEntry);
    if (QLayout* layout = this->layout()) {
        // The sizes the layout kept from before the controls were filled go;
        // wrapped texts are at their tallest at the narrowest width, so the
        // minimum height is what the layout needs there.
        layout->invalidate();
        layout->activate();
        // The minimum only grows here: a minimum of 400 by 300 and a layout that needs 450 by 280
        // give 450 by 300.
        QSize minimum = minimumSize().expandedTo(layout->totalMinimumSize());
        if (layout->hasHeightForWidth())
            minimum.setHeight(std::max(minimum.height(), layout->totalHeightForWidth(minimum.width())));
        setMinimumSize(minimum);
    }
    PlaceDialog(this, QSize(), stored);
    OnSize(width(), height());
}

QSize CResizableDialog::sizeHint() const
{
    return CDialogEx::sizeHint().expandedTo(minimumSize());
}

bool CResizableDialog::DestroyWindow()
{
    // Saved before the base class takes the window down, while its rectangle can still be read.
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
    DrawSizeGrip(this);
}

void DrawSizeGrip(QWidget* window)
{
    if (!window)
        return;
    QPainter painter(window);
    const QStyle* style = window->style();
    const int side = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    QStyleOptionSizeGrip opt;
    opt.initFrom(window);
    opt.rect = QRect(window->width() - side, window->height() - side, side, side);
    opt.corner = Qt::BottomRightCorner;
    style->drawControl(QStyle::CE_SizeGrip, &opt, &painter, window);
}

namespace {

// Event filter that runs a function after the watched widget has handled a resize. It is a child
// of that widget and is deleted with it, so whatever the function captures must stay valid as long
// as the widget lives.
class ResizeCall : public QObject
{
public:
    ResizeCall(QObject* parent, std::function<void()> call) : QObject(parent), m_call(std::move(call)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A resize set off while the widget handles this one goes straight to the widget; the call
        // then runs once, after the outer resize, and sees the size that resulted.
        if (event->type() != QEvent::Resize || m_inside || !m_call)
            return false;
        // The widget takes its new size first (its scroll bars, its client
        // area), then the call fits what it shows to that size.
        m_inside = true;
        watched->event(event);
        m_inside = false;
        m_call();
        // The widget has already had the event above; returning true keeps Qt from delivering it a
        // second time.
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

namespace {
// Property name with the column number filled in, so column 1 uses "columnTextWidth1" and each
// column keeps its own width.
const char kTextWidth[] = "columnTextWidth%1";
}

void KeepColumnTextWidth(CGridCtrlPlus* grid, int col)
{
    // Takes the width of this moment, so call it after the column was sized to its contents and
    // before it is stretched. After the contents change it has to be called again, or the fit goes
    // on using the old width.
    if (grid)
        grid->setProperty(QByteArray(kTextWidth).replace("%1", QByteArray::number(col)),
                          grid->GetColumnWidth(col));
}

void FitColumnKeepingText(CGridCtrlPlus* grid, int col, int minWidth, bool headingsOnly)
{
    if (!grid || col < 0 || col >= grid->GetColumnCount())
        return;
    const QVariant kept = grid->property(QByteArray(kTextWidth).replace("%1", QByteArray::number(col)));
    int texts = kept.toInt();
    // Without a kept width the cells are measured on each call. A kept width wins even when only
    // the headings were asked for.
    if (!kept.isValid()) {
        const int rows = headingsOnly ? grid->GetFixedRowCount() : grid->GetRowCount();
        for (int row = 0; row < rows; ++row)
            if (!grid->GetItemText(row, col).isEmpty())
                texts = std::max(texts, grid->GetCellExtent(row, col).width());
    }
    // The larger limit counts: with minWidth 50 and a widest text of 72 the column gets no less
    // than 72.
    grid->FitColumnToClient(col, std::max(minWidth, texts));
}
void ShowTextsAsWritten(CGridCtrl* grid, int firstRow)
{
    if (!grid)
        return;
    // A negative firstRow counts as 0. The flag is added to each cell's format, so its alignment
    // and wrapping stay.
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
    // With sorting left on, the list would place each item by its own order as it is added back.
    list->setSortingEnabled(false);
    QList<QListWidgetItem*> items;
    // takeItem hands the item over to the caller, and addItem below gives it back to the list. The
    // items themselves are moved, not copied, so their data and any pointers to them stay good.
    while (list->count() > 0)
        items.append(list->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
        return AsciiCompareNoCase(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : items)
        list->addItem(item);
}

