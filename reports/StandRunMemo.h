#pragma once
// One model run per stand while a set of pages is built: the summary,
// treatment, detail and debug writers each start the stand's run, and a page
// set reads a document that does not change while it is built.

struct TAVRO3_StandStruct;

// While one is alive on this thread, RunStandForReport runs each stand once
// and later calls keep that run. Nested scopes share the outer one.
class StandRunMemo
{
public:
    StandRunMemo();
    ~StandRunMemo();
    StandRunMemo(const StandRunMemo&) = delete;
    StandRunMemo& operator=(const StandRunMemo&) = delete;

private:
    bool m_owner = false;
};

// Runs the stand (CTAVRO3DataStructs::RunStand) unless a live memo saw it
// run already; returns what its run returned.
bool RunStandForReport(TAVRO3_StandStruct* stand);
