/*
 * Checks that references to a stand, a plot and a knowledgebase all turn empty once their document
 * replaces its data.
 */
#include "app/TAVRO3Doc.h"
#include "model/DataStructs.h"
#include "model/RecordRef.h"

#include <gtest/gtest.h>

TEST(DocumentRecords, ReplacingTheDocumentsDataDropsEveryReference)
{
    CTAVRO3Doc doc;
    doc.OnNewDocument();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(doc.GetData());
    CStandRef standRef;
    CPlotRef plotRef;
    CKnowledgebaseRef kbRef;
    standRef.Set(stand);
    plotRef.Set(CTAVRO3DataStructs::NewPlot(stand));
    kbRef.Set(CTAVRO3DataStructs::NewKnowledgebase(doc.GetData()));
    // The first call made the data that holds the three records; this one replaces it, and that is
    // the step under test.
    doc.OnNewDocument();
    EXPECT_TRUE(standRef.IsEmpty());
    EXPECT_TRUE(plotRef.IsEmpty());
    EXPECT_TRUE(kbRef.IsEmpty());
    EXPECT_EQ(standRef.Get(doc.GetData()), nullptr);
}
