#pragma once
// The module views the switcher makes, one per module.

class CTAVRO3FormView;
class QWidget;

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent);
