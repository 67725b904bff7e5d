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
