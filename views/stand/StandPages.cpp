#include "views/stand/StandPages.h"

StandPages& GetStandPages()
{
    static StandPages pages{
        [](const TAVRO3_StandStruct*) { return QString(); },
        [](const CTAVRO3DataStructs*) { return QString(); },
        [](const TAVRO3_StandStruct*) { return QString(); },
    };
    return pages;
}
