/*
 * Reads the example documents and runs their stands on the data model alone, without the
 * application shell. One test checks that four files read cleanly and yield stems; the other pins
 * the forecasts of Exercise2. In both, a data object is created, filled from the file, run stand
 * by stand so that the results can be summed, and deleted at the end.
 */
#include "model/DataFile.h"
#include "model/DataStructs.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

// The example documents the Help menu offers read without errors or
// warnings and hold a stand ready to run.
TEST(Examples, ReadCleanlyAndRun)
{
    for (const char* name : {"MixedOak1", "Exercise1", "Exercise2", "Exercise3"}) {
        SCOPED_TRACE(name);
        const QString path =
            TestDataPath(QStringLiteral("../../examples/%1.TAVRO3").arg(QLatin1String(name)));
        CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
        ReadProblems problems;
        EXPECT_TRUE(CTAVRO3DataStructs::ReadDataFile(data, path, &problems));
        EXPECT_EQ(problems.errors, QStringList());
        EXPECT_EQ(problems.warnings, QStringList());
        // Without a stand the loop below would pass having checked nothing.
        ASSERT_FALSE(data->stands.empty());
        ASSERT_FALSE(data->knowledgebases.empty());
        for (const auto& stand : data->stands) {
            EXPECT_FALSE(stand->plots.empty());
            EXPECT_NE(stand->knowledgebase, nullptr);
            EXPECT_NE(stand->ccfVariant, nullptr);
            EXPECT_TRUE(CTAVRO3DataStructs::RunStand(stand.get()));
            double total = 0;
            for (const auto& r : stand->results)
                total += r->resultTotal;
            EXPECT_GT(total, 0.0) << stand->name.toStdString();
        }
        CTAVRO3DataStructs::Delete(data);
    }
}

// Exercise 2 is one tally twice, without and with a treatment, so that the
// forecasts differ by the treatment alone; the guide quotes these figures.
TEST(Examples, ExerciseTwoIsOneTallyWithAndWithoutTheTreatment)
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    ReadProblems problems;
    ASSERT_TRUE(CTAVRO3DataStructs::ReadDataFile(
        data, TestDataPath(QStringLiteral("../../examples/Exercise2.TAVRO3")), &problems));
    ASSERT_EQ(data->stands.size(), 2u);
    // Writes each observation as one text row, so that a mismatch prints readably. Plot "1" with
    // white oak, seeds 3, 0 and 2 and diameters 4.5 and 10 gives "1 white oak 3,0,2 4.5;10;". The
    // rows keep the stand's order, so equal tallies must also be listed alike.
    const auto tally = [](const TAVRO3_StandStruct& stand) {
        QStringList rows;
        for (const auto& plot : stand.plots)
            for (const auto& obs : plot->observations) {
                QString row = QStringLiteral("%1 %2 %3,%4,%5 ")
                                  .arg(plot->name, obs->species->commonName)
                                  .arg(obs->smSeed).arg(obs->mdSeed).arg(obs->lgSeed);
                for (double dbh : obs->dbhList)
                    row += QString::number(dbh) + u';';
                rows.append(row);
            }
        return rows;
    };
    const TAVRO3_StandStruct& untreated = *data->stands[0];
    const TAVRO3_StandStruct& treated = *data->stands[1];
    EXPECT_EQ(tally(untreated), tally(treated));
    EXPECT_TRUE(untreated.treatments.empty());
    EXPECT_FALSE(treated.treatments.empty());

    // Total TPA and the two oaks' share of the stems.
    const auto forecast = [](TAVRO3_StandStruct& stand) {
        EXPECT_TRUE(CTAVRO3DataStructs::RunStand(&stand));
        double total = 0, oaks = 0;
        for (const auto& r : stand.results) {
            total += r->resultTotal;
            if (r->species->commonName == QLatin1String("northern red oak")
                || r->species->commonName == QLatin1String("white oak"))
                oaks += r->resultTotal;
        }
        // The results are summed over all plots, so they are divided by the plots' joint area: a
        // total of 75 on 10 plots of 1/300 gives 2250.
        const double area = double(stand.plots.size()) * stand.plotSize;
        return std::pair(qRound(total / area), qRound(100 * oaks / total));
    };
    // Each pair is the rounded total per area and the oaks' percentage, so the treatment lifts the
    // oaks' share from 16 to 37.
    EXPECT_EQ(forecast(*data->stands[0]), std::pair(2243, 16));
    EXPECT_EQ(forecast(*data->stands[1]), std::pair(2537, 37));
    CTAVRO3DataStructs::Delete(data);
}
