/*
 * Connects the stand view's pages to the report writers through one shared, replaceable table.
 * Each page asks for the report environment when it is written, not when the table is built.
 */
#include "views/stand/StandPages.h"

#include "reports/DataListings.h"
#include "reports/ReportKit.h"
#include "reports/ResultReports.h"

StandPages& GetStandPages()
{
    static StandPages pages{
        [](const TAVRO3_StandStruct* stand) {
            return HtmlStandData(stand, true, CurrentReportEnvironment());
        },
        [](const CTAVRO3DataStructs* data) {
            return HtmlStandList(data, CurrentReportEnvironment());
        },
        [](TAVRO3_StandStruct* stand) {
            return HtmlStandTreatments(stand, true, CurrentReportEnvironment());
        },
    };
    return pages;
}
