#pragma once
// The module views the switcher makes, one per module.

#include "app/TAVRO3View.h"

class CTAVRO3FormView;
class IFileReaders;
class QWidget;

// The view of a module; the views that import read through readers.
CTAVRO3FormView* CreateModuleView(int module, QWidget* parent, IFileReaders& readers);
// The switcher's factory of the module views above; readers outlive it.
ModuleViewFactory ModuleViews(IFileReaders& readers);
