#pragma once
// Saving a window's rectangle in the profile and putting the window back
// there, inside the work area of the nearest screen.
//
// A stored rectangle is "left,top,right,bottom" in screen coordinates. Left
// and top are those of the window's frame; right - left and bottom - top are
// the size of the window without its frame, the size a window is given, so a
// window comes back the same whatever frame the window manager puts around it.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QScreen;
class QWidget;

// A rectangle as edges, in 64 bits so that stored numbers of any size can be
// handled without overflow.
struct PlacementRect
{
    qint64 left = 0, top = 0, right = 0, bottom = 0;

    qint64 width() const { return right - left; }
    qint64 height() const { return bottom - top; }
    friend bool operator==(const PlacementRect&, const PlacementRect&) = default;

    static PlacementRect FromQRect(const QRect& r);
    // Edges beyond the int range are limited to it.
    QRect ToQRect() const;
};

// One screen: its whole rectangle and the part windows may use.
struct PlacementScreen
{
    PlacementRect monitor;
    PlacementRect work;
};

// The rectangle a window is moved to. current is the window's rectangle now,
// stored the profile text (empty when none is stored), minSize the smallest
// size the window allows (empty when it sets none).
//
// A stored text is read as up to four leading integers (missing ones keep the
// current values) and kept within the work area of the screen nearest to it:
// too wide or too high is narrowed to the work area, a rectangle off the
// area is moved in keeping its size, an inverted one becomes the whole work
// area. Without a screen the current rectangle stays. Without a stored text
// a resizable window takes its smallest size at its current place, when it
// has one. A window that may not be resized keeps its current size.
PlacementRect ComputeWindowPlacement(const QString& stored, const PlacementRect& current,
                                     const QList<PlacementScreen>& screens, QSize minSize,
                                     bool allowResizing);

// The index of the screen nearest to the rectangle (the one it overlaps most,
// else the closest one; the first on ties), -1 without screens.
int NearestScreen(const PlacementRect& rect, const QList<PlacementScreen>& screens);

// Puts a window (a top-level widget) where the profile's section and entry
// say, as ComputeWindowPlacement decides over the screens' work areas, and
// returns the rectangle it was given; an all-zero rectangle for no window.
// The window's resize handling runs at once, even when its size did not
// change or it is not shown yet, so its layout code sees the restored size.
QRect RestoreWindowPosition(QWidget* window, const QString& section, const QString& entry,
                            bool allowResizing = true);

// Writes the window's rectangle to the profile as "left,top,right,bottom";
// nothing, and false, for no window or one that is minimised or maximised.
bool SaveWindowPosition(QWidget* window, const QString& section, const QString& entry);

// The window's rectangle as stored: its frame's top-left corner and its size.
QRect StoredWindowRect(const QWidget* window);

// The room a window has on the screen: the work area less the frame the
// window manager puts around the window (title bar and edges); an empty
// size without a screen.
QSize WindowRoom(const QScreen* screen);

// The frame the window manager puts around a window: its own once shown,
// before that what a title bar and edges take at most.
QSize FrameRoom(const QWidget* window);

// A rectangle of the size given, centred on the frame of over's window (the
// area's centre without one) and moved into the area as far as it fits.
QRect CentredOver(QSize size, const QWidget* over, const QRect& area);

// A dialog's place once its controls are laid out and any stored rectangle is
// restored. The minimum size grows to what its layout needs, and the dialog
// is at least as large as its size hint and minimum size (a word-wrapped
// layout gets the height it needs at that width). With stored false it is
// also at least designed (the layout table's size; empty for none), holds
// the controls placed without a layout, and is centred on its parent's
// window, or the screen's work area without a parent, within the work area.
void PlaceDialog(QWidget* dialog, QSize designed, bool stored);
