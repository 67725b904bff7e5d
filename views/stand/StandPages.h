#pragma once
// The HTML pages the stand view shows: a stand's initial data, the list of
// every stand, and a stand's treatments. Each gives a whole page, or empty
// text for none (then nothing is shown). The treatments page runs the stand
// first, so it takes the stand to write its results.

#include <QString>
#include <functional>

class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;

struct StandPages
{
    std::function<QString(const TAVRO3_StandStruct*)> standData;
    std::function<QString(const CTAVRO3DataStructs*)> standList;
    std::function<QString(TAVRO3_StandStruct*)> standTreatments;
};

// The pages in use (the report writers); tests replace members.
StandPages& GetStandPages();
