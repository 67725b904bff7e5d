#pragma once
// The HTML pages the stand view shows: a stand's initial data, the list of
// every stand, and a stand's treatments. Each gives a whole page, or empty
// text for none (then nothing is shown). They are wired to the report
// writers when the reports library lands; until then every page is empty.

#include <QString>
#include <functional>

class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;

struct StandPages
{
    std::function<QString(const TAVRO3_StandStruct*)> standData;
    std::function<QString(const CTAVRO3DataStructs*)> standList;
    std::function<QString(const TAVRO3_StandStruct*)> standTreatments;
};

// The pages in use; replace members to change them.
StandPages& GetStandPages();
