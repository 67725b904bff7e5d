/*
 * Keeps a table per thread of the stands already run. The outermost StandRunMemo creates and
 * deletes it, and RunStandForReport looks there before it runs the model.
 */
#include "reports/StandRunMemo.h"

#include "model/DataStructs.h"

#include <QHash>

namespace {

thread_local QHash<const TAVRO3_StandStruct*, bool>* t_runs = nullptr;

}  // namespace

StandRunMemo::StandRunMemo()
{
    if (!t_runs) {
        t_runs = new QHash<const TAVRO3_StandStruct*, bool>;
        m_owner = true;
    }
}

StandRunMemo::~StandRunMemo()
{
    if (m_owner) {
        delete t_runs;
        t_runs = nullptr;
    }
}

bool RunStandForReport(TAVRO3_StandStruct* stand)
{
    if (!t_runs || !stand)
        return CTAVRO3DataStructs::RunStand(stand);
    const auto found = t_runs->constFind(stand);
    if (found != t_runs->constEnd())
        return found.value();
    // The result is stored even if it is false, so a failed run is not repeated either.
    const bool ran = CTAVRO3DataStructs::RunStand(stand);
    t_runs->insert(stand, ran);
    return ran;
}
