#include "ReportFixture.h"

#include "model/RowColumns.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "reports/ReportGrid.h"
#include "reports/ReportParts.h"

#include <gtest/gtest.h>

namespace {

using ReportParts = ReportDocument;

// The tally table written row by row is the table a report grid writes after
// being filled with the same rows, in every report place: rows of plots
// without observations (first, between and last) shaded, and the alignment
// of numbers carried down into them; as text and as bytes.
TEST_F(ReportParts, TallyTableWriterWritesTheGridsTable)
{
    const TAVRO3_StandStruct* stand = Stand(0);
    ASSERT_FALSE(stand->plots.empty());
    const QString caption = QStringLiteral("Plot <1> & \u00e9");
    for (const ColumnPlace place : {ColumnPlace::Listing, ColumnPlace::Debug, ColumnPlace::Results}) {
        CReportGrid grid(env);
        StartTallyGrid(&grid, place);
        auto emptyRow = [&](const QString& name) {
            const int r = grid.AppendRow();
            grid.SetItemText(r, 0, name);
            grid.SetItemText(r, 1, QStringLiteral("empty plot (no observations)"));
            grid.SetRowBkColor(r, kReportHeaderColour);
        };
        CStringOut text;
        CByteSink bytes;
        std::vector<std::unique_ptr<CTallyTableWriter>> writers;
        writers.push_back(std::make_unique<CTallyTableWriter>(text, env, place, caption));
        writers.push_back(std::make_unique<CTallyTableWriter>(bytes, env, place, caption));

        emptyRow("first");
        for (auto& w : writers)
            w->EmptyPlotRow("first");
        for (const auto& plot : stand->plots) {
            for (const auto& obs : plot->observations) {
                AppendTallyRow(&grid, plot->name, *obs, place);
                for (auto& w : writers)
                    w->Row(plot->name, *obs);
            }
            emptyRow("between");
            for (auto& w : writers)
                w->EmptyPlotRow("between");
        }
        for (auto& w : writers)
            w->End();

        const QString expected = grid.Html(caption);
        EXPECT_EQ(text.text, expected) << int(place);
        EXPECT_EQ(bytes.View().toByteArray(), TextFileBytes(expected)) << int(place);
    }
}

}  // namespace
