#include "views/ModuleViews.h"

#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "views/modelrun/FormViewTavro.h"

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent)
{
    if (module == TAVRO3View_ModelRun)
        return new CFormViewTavro(parent);
    return new CPlaceholderModuleView(module, parent);
}
