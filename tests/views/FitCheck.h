#pragma once
// What a user would see cut or hidden in a window: a one-line label shorter
// than its text, a wrapped label lower than its lines, a button, check or
// radio box below its size hint, a combo box too narrow for its current text,
// an edit below its minimum size, a group box narrower than its title, a
// control that runs outside its parent, two controls of one parent that
// overlap, a grid's heading or cell in view narrower than its text. Only
// controls the user sees count.

#include <QStringList>

class QComboBox;
class QWidget;

QStringList LayoutProblems(const QWidget* window);
// The width a combo box has for the text of its current item.
int ComboTextRoom(const QComboBox* combo);
