#pragma once
// The main frame's rectangle in the profile, as "left,top,right,bottom".

#include <QString>

class QWidget;

// Writes the rectangle unless the window is minimised or maximised.
bool SaveFramePlacement(QWidget* window, const QString& section, const QString& entry);
// Puts the window back at the stored rectangle, kept on a screen; without one
// the window takes its smallest size.
void RestoreFramePlacement(QWidget* window, const QString& section, const QString& entry);
