/*
 * Creates the form view for a module number and wraps that choice in a factory for the switcher.
 */
#include "views/ModuleViews.h"

#include "views/kb/FormViewKnb.h"
#include "views/modelrun/FormViewTavro.h"
#include "views/species/FormViewSpp.h"
#include "views/stand/FormViewStand.h"

CTAVRO3FormView* CreateModuleView(int module, QWidget* parent, IFileReaders& readers)
{
    if (module == TAVRO3View_SpeciesCodes)
        return new CFormViewSpp(parent);
    if (module == TAVRO3View_Knowledgebases)
        return new CFormViewKnb(readers, parent);
    if (module == TAVRO3View_StandData)
        return new CFormViewStand(readers, parent);
    if (module == TAVRO3View_ModelRun)
        return new CFormViewTavro(parent);
    // Any module other than these four yields null.
    return nullptr;
}

ModuleViewFactory ModuleViews(IFileReaders& readers)
{
    // Copies of the factory share the one readers object, since only a reference is captured.
    return [&readers](int module, QWidget* parent) {
        return CreateModuleView(module, parent, readers);
    };
}
