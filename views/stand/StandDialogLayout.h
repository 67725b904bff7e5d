#pragma once
// Qt layouts for the stand module's dialogs: the controls made from a layout
// table are put into box layouts, so that their text always shows and the
// dialog can be widened; and the dialog's first placement.

#include <QString>

class CDialogEx;
class QBoxLayout;
class QLayout;

// The dialogs' common head: the intro text (word-wrapped) on the left, OK
// and Cancel stacked on the right. The head is added to the dialog's top
// layout, which this makes; the caller adds the body to it.
QBoxLayout* MakeStandDialogLayout(CDialogEx* dialog, int introId);

// Called once the layout is set and the dialog's stored rectangle (profile
// section "screen", entry) is restored: the minimum size grows to the
// layout's, and the dialog is at least as large as its size hint (and its
// minimum size, for a dialog that places its controls itself). Without a
// stored rectangle the dialog opens at least at its layout table's size,
// centred on its parent window (or on the screen's work area without a
// parent), within the screen's work area.
void PlaceStandDialog(CDialogEx* dialog, int resourceId, const QString& placementEntry);
