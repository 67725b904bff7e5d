#pragma once
// Pages of what the model made of one stand. Each runs the model for its
// stand first, so the tables show the current data. A null stand gives the
// empty text.

#include <QString>

class CTextOut;
struct TAVRO3_StandStruct;
struct ReportEnvironment;

// Tallies before treatment, the treatments, tallies after treatment; a full
// page when standalone.
QString HtmlStandTreatments(TAVRO3_StandStruct* stand, bool standalone, const ReportEnvironment& env);
// Stems and stems per acre by species, and the stem counts by source.
QString HtmlStandSummary(TAVRO3_StandStruct* stand, const ReportEnvironment& env);
// Per plot the tally and the results by source.
QString HtmlPlotDetails(TAVRO3_StandStruct* stand, const ReportEnvironment& env);

// The same pages written into out.
void WriteStandTreatments(CTextOut& out, TAVRO3_StandStruct* stand, bool standalone,
                          const ReportEnvironment& env);
void WriteStandSummary(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env);
void WritePlotDetails(CTextOut& out, TAVRO3_StandStruct* stand, const ReportEnvironment& env);
