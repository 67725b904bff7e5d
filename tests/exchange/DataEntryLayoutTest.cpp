/*
 * Pins the column names and types of the stand and plot tables, in order, and the lookup that
 * leads from a header text back to its entry in kPlotColumns.
 */
#include "exchange/dataentry/DataEntryLayout.h"

#include <gtest/gtest.h>

using namespace dataentry;

TEST(DataEntryLayout, TablesAsFilesHoldThem)
{
    // The first flag puts STAND in front; the second, left out here, adds Germinants after
    // Species.
    EXPECT_EQ(PlotColumnNames(false), QStringList({"PLOT", "Species", "Small seedling",
                                                   "Medium seedling", "Large seedling",
                                                   "Sprout DBHs"}));
    EXPECT_EQ(PlotColumnNames(true, true),
              QStringList({"STAND", "PLOT", "Species", "Germinants", "Small seedling",
                           "Medium seedling", "Large seedling", "Sprout DBHs"}));
    // Types pair with names by position: Germinants, fourth above, is the fourth type here, an
    // integer.
    EXPECT_EQ(PlotColumnTypes(true, true), QStringList({"integer", "integer", "string", "integer",
                                                        "integer", "integer", "integer", "string"}));
    EXPECT_EQ(StandColumnNames(true, "hectares"),
              QStringList({"STAND", "Stand name", "Description", "Plot size (hectares)",
                           "Plot count"}));
    EXPECT_EQ(StandColumnTypes(false), QStringList({"string", "string", "double", "integer"}));
    // Comparing addresses also shows that no two columns share a name under the loose matching.
    for (const PlotColumn& c : kPlotColumns)
        EXPECT_EQ(PlotColumnNamed(QString::fromUtf16(c.name)), &c);
    // Blanks around a header and the case of its letters aside, as other
    // programs write them; nothing else.
    EXPECT_EQ(PlotColumnNamed(u"small seedling"), &kPlotColumns[int(PlotField::Small)]);
    EXPECT_EQ(PlotColumnNamed(u"Stand "), &kPlotColumns[int(PlotField::Stand)]);
    EXPECT_EQ(PlotColumnNamed(u" plot"), &kPlotColumns[int(PlotField::Plot)]);
    // Blanks inside a name count, so the doubled one finds no column and gives null.
    EXPECT_EQ(PlotColumnNamed(u"Small  seedling"), nullptr);
    EXPECT_EQ(PlotColumnNamed(u"Small seedlings"), nullptr);
    EXPECT_EQ(PlotColumnNamed(u""), nullptr);
}
