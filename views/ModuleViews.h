#pragma once
// The module views the switcher makes: the stand and model-run modules' own
// views; the other modules get the switcher's placeholder until their views exist.

class CTAVRO3FormView;
class QWidget;

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent);
