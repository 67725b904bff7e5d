#include "ReportFixture.h"

#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "reports/ReportGrid.h"
#include "reports/ReportTable.h"

#include <gtest/gtest.h>

namespace {

// A report grid writes the table the grid itself writes with the default
// attributes, alignment, colours and faces, whatever its cells look like:
// no, one or two fixed columns, every alignment, cells and rows with colours
// of their own (also in the header), escaped and empty cells; as text and as
// bytes. Looks not seen before come through the same writer as the common ones.
TEST(ReportTable, ReportGridWritesTheGridsOwnTable)
{
    const ReportEnvironment env = PinnedEnvironment();
    const QString caption = QStringLiteral("Stand <1> & \u00e9\n");
    for (const int fixedCols : {0, 1, 2}) {
        CReportGrid grid(env);
        grid.Start(fixedCols, {"Species", "Count", "Middle", "Note"});
        grid.SetItemBkColour(0, 2, ColorRef(10, 20, 30));
        grid.SetItemFgColour(0, 3, ColorRef(200, 0, 0));
        int r = grid.AppendRow();
        grid.SetItemText(r, 0, QStringLiteral("Fir &amp; \u00e9 \u6797"));
        grid.SetItemValue(r, 1, "%0.3f", 2.0 / 3.0);
        grid.SetItemText(r, 2, "1.000 <BR> 2.000");
        grid.SetItemFormat(r, 2, GridFormat::Center | GridFormat::VCenter);
        grid.SetItemText(r, 3, "low");
        grid.SetItemFormat(r, 3, GridFormat::Bottom);
        grid.SetItemFgColour(r, 3, ColorRef(255, 0, 0));
        r = grid.AppendRow();
        grid.SetItemText(r, 2, "carried");
        grid.SetItemBkColour(r, 0, ColorRef(255, 240, 220));
        r = grid.AppendRow();
        grid.SetItemText(r, 0, "Totals");
        grid.SetItemValue(r, 1, "%0.0f", 12.0);
        grid.SetRowBkColor(r, kReportHeaderColour);

        const QString expected = grid.GetHtmlTable(caption, "default", 0xF2, false);
        EXPECT_EQ(grid.Html(caption), expected) << fixedCols;
        CByteSink bytes;
        grid.Html(bytes, caption);
        EXPECT_EQ(bytes.View().toByteArray(), TextFileBytes(expected)) << fixedCols;
    }
}

}  // namespace
