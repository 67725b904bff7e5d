#pragma once
// The module views the switcher makes: the knowledgebase, stand and model-run
// modules' own views; the species-code module gets the switcher's placeholder until its view exists.

class CTAVRO3FormView;
class QWidget;

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent);
