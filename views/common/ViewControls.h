#pragma once
// What the module views and their dialogs share: their layouts with the
// control classes those name (the numeric grid, the spin button), the
// resizable dialog base, and the error beep.

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogResource.h"
#include "platform/ui/SpinButtonCtrl.h"  // the up-down buttons the layouts name

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class CGridCtrl;
class CGridCtrlPlus;
class QListWidget;

// The layout of a form or dialog, after registering the control classes the
// views' layouts use.
const DlgResource* ViewLayout(int resourceId);

// A resizable dialog that keeps its rectangle in the profile section
// "screen" under its own entry, opens its help document on the Help key,
// draws a size grip and lays itself out on every resize.
class CResizableDialog : public CDialogEx
{
    Q_OBJECT
public:
    CResizableDialog(int resourceId, const QString& placementEntry, const QString& helpFile,
                     QSize minimumSize, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Once filled: where its rectangle kept in the profile says, else at its
    // size hint, centred on its parent (on the screen without one), within
    // the work area.
    void PlaceOnOpening() override;
    bool DestroyWindow() override;
    bool OnHelpInfo() override;
    // The size its layout needs, no smaller than the minimum size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_placementEntry;
    QString m_helpFile;
};

// Draws a size grip into the bottom-right corner of the window, as wide and
// high as a scroll bar's arrow: from the window's paintEvent.
void DrawSizeGrip(QWidget* window);

// The platform's error sound; tests read how often it sounded.
// Puts a sorted list's items in the order of their texts without regard to
// case (a to z), as a sorted list box orders them; items of equal text keep
// their order. The list sorts no more by itself.
void SortListIgnoringCase(QListWidget* list);

// Calls call after every resize of widget (a grid that fits its columns to
// the width its layout gives it).
void CallOnResize(QWidget* widget, std::function<void()> call);
// Fits a grid's column to the width the grid leaves it (FitColumnToClient),
// never narrower than minWidth nor than its texts (its headings' alone, for
// a column that wraps its texts): a narrow window scrolls the grid rather
// than cut them. A grid of many rows can keep the width its column has now,
// after it sized itself to its contents, as its texts' width instead of
// having them measured at every resize (KeepColumnTextWidth).
void FitColumnKeepingText(CGridCtrlPlus* grid, int col, int minWidth, bool headingsOnly = false);
void KeepColumnTextWidth(CGridCtrlPlus* grid, int col);

// Every cell of a grid from firstRow on shows its text as written: an "&"
// in a name is no access-key mark there.
void ShowTextsAsWritten(CGridCtrl* grid, int firstRow = 0);

void ErrorBeep();
int ErrorBeepCount();

// Tells the user that files of a kind (their description, such as "ZOL-3")
// cannot be read by this version yet and that nothing was changed.
void ShowFormatNotReadable(const QString& kind, QWidget* parent = nullptr);
