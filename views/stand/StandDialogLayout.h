#pragma once
// The first placement of the stand module's dialogs, whose controls their
// layout trees place.

#include <QString>

class CDialogEx;

// Called once the dialog's stored rectangle (profile section "screen",
// entry) is restored: the minimum size grows to the layout's, and the
// dialog is at least as large as its size hint. Without a stored rectangle
// the dialog opens at its size hint, centred on its parent window (or on
// the screen's work area without a parent), within the screen's work area.
void PlaceStandDialog(CDialogEx* dialog, const QString& placementEntry);
