/*
 * Small helpers around the model-run screens, with no state of their own. The two lookups compare
 * addresses only, so a pointer whose record may be gone is not dereferenced; the pointer returned
 * comes from the data object's own list.
 */
#include "views/modelrun/ModelRunControls.h"

#include "grid/GridImageList.h"
#include "model/DataStructs.h"
#include "resources/Resources.h"

#include <QComboBox>

QString NoKnowledgebaseMessage()
{
    return QStringLiteral(
        "You have not selected a knowledgebase to use for this stand.  \n\n"
        "Go to the 'Assign Stands/Knowledgebases' tab \nto match a knowledgebase to this stand.");
}

std::unique_ptr<CGridImageList> MakeCheckImages()
{
    auto list = std::make_unique<CGridImageList>(QSize(12, 12));
    // The order of the two calls fixes the indexes callers use.
    list->Add(Res::CheckImage(0));
    list->Add(Res::CheckImage(1));
    return list;
}

TAVRO3_StandStruct* StandInData(const CTAVRO3DataStructs* data, const TAVRO3_StandStruct* stand)
{
    if (!data || !stand)
        return nullptr;
    for (const auto& s : data->stands)
        if (s.get() == stand)
            return s.get();
    return nullptr;
}

TAVRO3_KnowledgebaseStruct* KnowledgebaseInData(const CTAVRO3DataStructs* data,
                                                const TAVRO3_KnowledgebaseStruct* kb)
{
    if (!data || !kb)
        return nullptr;
    for (const auto& k : data->knowledgebases)
        if (k.get() == kb)
            return k.get();
    return nullptr;
}

void KeepItemsWidth(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The hint is measured from the present items, so entries added later do not raise this
    // minimum.
    combo->setMinimumWidth(combo->sizeHint().width());
}
