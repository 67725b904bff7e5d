#include "views/ModuleViews.h"

#include "app/TAVRO3View.h"
#include "views/kb/FormViewKnb.h"
#include "views/modelrun/FormViewTavro.h"
#include "views/species/FormViewSpp.h"
#include "views/stand/FormViewStand.h"

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent)
{
    if (module == TAVRO3View_SpeciesCodes)
        return new CFormViewSpp(parent);
    if (module == TAVRO3View_Knowledgebases)
        return new CFormViewKnb(parent);
    if (module == TAVRO3View_StandData)
        return new CFormViewStand(parent);
    if (module == TAVRO3View_ModelRun)
        return new CFormViewTavro(parent);
    return nullptr;
}
