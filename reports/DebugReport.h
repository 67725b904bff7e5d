#pragma once
// The page that lays one stand's model run open step by step: settings,
// initial data, the treatments, knowledgebase and crown-competition rows the
// run uses, the crown-competition walk of every plot and the final results.

#include <QString>

struct TAVRO3_StandStruct;
struct ReportEnvironment;

// Runs the model for the stand; a full page when standalone; empty for null.
QString HtmlStandDebug(TAVRO3_StandStruct* stand, bool standalone, const ReportEnvironment& env);
