#include "ReportFixture.h"

#include "model/RowColumns.h"
#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"
#include "reports/ReportGrid.h"
#include "reports/ReportParts.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using ReportParts = ReportDocument;

// A tally row as a report grid holds it, cell by cell: the plot's name and
// the species as texts, the counts as numbers where the place aligns them
// right, else as texts (in the data listing nothing for none).
void AppendTallyRow(CReportGrid* grid, const QString& plotName, const TAVRO3_ObsStruct& obs,
                    ColumnPlace place)
{
    const int r = grid->AppendRow();
    int c = 0;
    const bool numbers = place == ColumnPlace::Debug || place == ColumnPlace::Results;
    for (const RowColumn<TAVRO3_ObsStruct>* column : ColumnsIn(kObsColumns, place)) {
        const FieldType type = column->member.type;
        if (column->computed || (type == FieldType::Int && numbers))
            grid->SetItemValue(r, c, RowColumnValueFormat(*column, place),
                               RowColumnValue(*column, obs));
        else if (type == FieldType::None)
            grid->SetItemText(r, c, plotName);
        else if (type == FieldType::Species)
            grid->SetItemText(r, c, SpeciesLabel(obs.species));
        else if (type != FieldType::Int || place != ColumnPlace::Listing || obs.*column->member.integer > 0)
            grid->SetItemText(r, c, RowColumnText(*column, obs, place));
        else
            grid->SetItemText(r, c, QString());
        ++c;
    }
}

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
        const QStringList titles = ColumnTitles(kObsColumns, place);
        grid.Start(1, titles.value(0));
        for (qsizetype i = 1; i < titles.size(); ++i)
            grid.AddColumn(titles[i]);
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

// A table written row by row is the table a report grid writes after being
// filled with the same cells: header cells in the first column, alignments
// carried down to the cells below, a shaded row and a shaded column, escaped
// and empty cells; as text and as bytes.
TEST_F(ReportParts, ReportTableWriterWritesTheGridsTable)
{
    const QString caption = QStringLiteral("Stand <1> & \u00e9\n");
    const QStringList titles = {"Species", "Count", "Middle", "Note", "TOTALS"};
    CReportGrid grid(env);
    grid.Start(1, titles.value(0));
    for (qsizetype i = 1; i < titles.size(); ++i)
        grid.AddColumn(titles[i]);
    CStringOut text;
    CByteSink bytes;
    std::vector<std::unique_ptr<CReportTableWriter>> writers;
    writers.push_back(std::make_unique<CReportTableWriter>(text, env, caption, titles));
    writers.push_back(std::make_unique<CReportTableWriter>(bytes, env, caption, titles));
    for (auto& w : writers)
        w->ShadeColumn(4);

    // Row 1: every kind of cell; row 2: alignments carried down into plain
    // and missing cells; row 3: a shaded row with a number.
    const QString name = QStringLiteral("Fir <&> \u00e9");
    int r = grid.AppendRow();
    grid.SetItemText(r, 0, HtmlEscape(name));
    grid.SetItemValue(r, 1, "%0.3f", 2.0 / 3.0);
    grid.SetItemText(r, 2, "1.000 <BR> 2.000");
    grid.SetItemFormat(r, 2, GridFormat::Center);
    grid.SetItemText(r, 3, "left");
    for (auto& w : writers) {
        w->BeginRow();
        w->Escaped(name);
        w->Number("%0.3f", 2.0 / 3.0);
        w->StartCell(CReportTableWriter::Center) << "1.000 <BR> 2.000";
        w->EndCell();
        w->Text(u"left");
        w->EndRow();
    }
    r = grid.AppendRow();
    grid.SetItemText(r, 1, "plain");
    grid.SetItemText(r, 2, "mid");
    for (auto& w : writers) {
        w->BeginRow();
        w->Text({});
        w->Text(u"plain");
        w->Text(u"mid");
        w->EndRow();
    }
    r = grid.AppendRow();
    grid.SetItemText(r, 0, "TOTALS");
    grid.SetItemValue(r, 3, "%0.0f", 12.0);
    grid.SetRowBkColor(r, kReportHeaderColour);
    for (auto& w : writers) {
        w->BeginRow(true);
        w->Text(u"TOTALS");
        w->Text({});
        w->Text({});
        w->Number("%0.0f", 12.0);
        w->EndRow();
    }
    // Row 4: cells given with their bytes, and counts (none is empty).
    r = grid.AppendRow();
    grid.SetItemText(r, 0, "Pine");
    grid.SetItemText(r, 1, "7");
    grid.SetItemText(r, 2, "mid");
    grid.SetItemText(r, 4, "3");
    for (auto& w : writers) {
        w->BeginRow();
        w->Text(u"Pine", "Pine");
        w->PositiveInt(7);
        w->Text(u"mid", "mid");
        w->PositiveInt(0);
        w->PositiveInt(3);
        w->EndRow();
        w->End();
    }
    grid.SetColumnBkColor(4, kReportHeaderColour);

    const QString expected = grid.Html(caption);
    EXPECT_EQ(text.text, expected);
    EXPECT_EQ(bytes.View().toByteArray(), TextFileBytes(expected));
}

// Each row's plot name and each table's titles are written as given, where
// names and lists are made and dropped one after another (at the same place)
// or changed in place between tables: as bytes, the same as the text.
TEST_F(ReportParts, NamesAndTitlesMadeAnewAreWrittenAnew)
{
    const TAVRO3_StandStruct* stand = Stand(0);
    ASSERT_FALSE(stand->plots.empty());
    const auto& observations = stand->plots[0]->observations;
    ASSERT_FALSE(observations.empty());
    CStringOut text;
    CByteSink bytes;
    for (const ColumnPlace place : {ColumnPlace::Listing, ColumnPlace::Results}) {
        CTallyTableWriter a(text, env, place, u"Plots"_s);
        CTallyTableWriter b(bytes, env, place, u"Plots"_s);
        for (const QString& name : {u"P1"_s, u"P2 \u00e9"_s, u"P1"_s, u"P&amp;3"_s, u"P4 \u6797"_s})
            for (const auto& obs : observations) {
                const QString made(name.constData(), name.size());
                a.Row(made, *obs);
                b.Row(made, *obs);
            }
        a.End();
        b.End();
    }
    QStringList kept = {u"Kept"_s, u"A"_s};
    for (const QString& last : {u"B"_s, u"C \u00e9"_s, u"B"_s}) {
        const QStringList made = {u"Species"_s, last};
        kept[1] = last;
        for (const QStringList* titles : {&made, const_cast<const QStringList*>(&kept)}) {
            for (CTextOut* out : {static_cast<CTextOut*>(&text), static_cast<CTextOut*>(&bytes)}) {
                CReportTableWriter table(*out, env, u"Table"_s, *titles);
                table.BeginRow();
                table.Text(last);
                table.EndRow();
                table.End();
            }
        }
    }
    EXPECT_TRUE(text.text.contains(u"C \u00e9"_s));
    int lost = 0;
    EXPECT_EQ(bytes.View().toByteArray(), TextFileBytes(text.text, &lost));
    // Characters the page cannot hold are counted as they are in the text.
    EXPECT_GT(lost, 0);
    EXPECT_EQ(bytes.Lost(), lost);
}

// Rows sorted by value come out in the grid's order, also where values are
// equal or differ but show the same text.
TEST_F(ReportParts, GridOrderByValuesIsTheGridsOrder)
{
    const std::vector<std::vector<double>> cases = {
        {},
        {1.0},
        {2.0, 1.0},
        {0.0, 0.0, 0.0, 0.0},
        {3.0, 1.0, 2.0, 1.0, 3.0, 0.0, 2.0, 1.0},
        {1.0004, 1.0001, 1.0003, 1.0, 2.0, 1.0002, 1.0004, 0.5},
        {5.5, -1.0, 5.5, 7.25, 0.0, 5.5, 7.25, 10.0, 9.0, 0.0, 5.5, 1.0},
    };
    for (const bool ascending : {false, true})
        for (const std::vector<double>& values : cases) {
            CReportGrid grid(env);
            grid.Start(1, {"Row", "Value"});
            std::vector<QString> texts;
            for (size_t i = 0; i < values.size(); ++i) {
                const int r = grid.AppendRow();
                grid.SetItemText(r, 0, QString::number(i));
                grid.SetItemValue(r, 1, "%0.3f", values[i]);
                texts.push_back(grid.GetItemText(r, 1));
            }
            grid.SortByValues(1, ascending, 1, -1);
            std::vector<size_t> expected;
            for (int r = 1; r < grid.GetRowCount(); ++r)
                expected.push_back(size_t(grid.GetItemText(r, 0).toInt()));
            EXPECT_EQ(GridOrderByValues(values, texts, ascending), expected)
                << values.size() << " " << ascending;
        }
}

// A column's text written into a page is its text, for every tally and
// treatment column in every place, as text and as bytes.
TEST_F(ReportParts, WrittenColumnTextIsTheColumnsText)
{
    auto check = [](const auto& column, const auto& row, ColumnPlace place) {
        const QString expected = RowColumnText(column, row, place);
        CStringOut text;
        CByteSink bytes;
        WriteRowColumnText(text, column, row, place);
        WriteRowColumnText(bytes, column, row, place);
        EXPECT_EQ(text.text, expected) << int(place);
        EXPECT_EQ(bytes.View().toByteArray(), TextFileBytes(expected)) << int(place);
    };
    size_t rows = 0;
    for (const auto& stand : data->stands) {
        for (int p = 0; p < kColumnPlaceCount; ++p) {
            for (const auto& plot : stand->plots)
                for (const auto& obs : plot->observations) {
                    for (const auto& column : kObsColumns)
                        check(column, *obs, ColumnPlace(p));
                    ++rows;
                }
            for (const auto& t : stand->treatments) {
                for (const auto& column : kTreatmentColumns)
                    check(column, *t, ColumnPlace(p));
                ++rows;
            }
        }
    }
    EXPECT_GT(rows, 0u);
}

}  // namespace
