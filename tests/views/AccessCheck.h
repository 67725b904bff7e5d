#pragma once
// What a screen reader meets in a window, read through Qt's accessibility
// interfaces as an assistive technology reads them: every control the user
// can reach with Tab (shown, taking the focus now or once enabled) has a
// name, not that of another field of its group, and the role of its kind;
// every grid shown exposes its rows, columns, heading cells, cells and
// current cell; every tab control shown exposes its tabs with their texts,
// the selected one and their place in the row.

#include <QStringList>

class QWidget;

QStringList AccessProblems(QWidget* window);
