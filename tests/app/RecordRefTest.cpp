/*
 * Checks what references to stands, plots and knowledgebases give once their record goes away.
 * Each test sets references on records of a data object, then removes records in a different way:
 * through DeleteStandRecord, through the model's own delete functions, or by giving the document
 * new data. IsEmpty tells whether a reference was dropped, while Get and GetIn look for the record
 * in the data object they are handed.
 */
#include "app/RecordRef.h"
#include "app/TAVRO3Doc.h"
#include "model/DataStructs.h"

#include <gtest/gtest.h>

namespace {

struct Data
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    ~Data() { DeleteDataObject(data); }
};

}  // namespace

TEST(RecordRef, DeletingAStandDropsItsReferencesAndThoseOfItsPlots)
{
    // Declared before the references, so they are destroyed first and the data object is deleted
    // last.
    Data d;
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_StandStruct* other = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    CStandRef standRef, otherRef;
    CPlotRef plotRef;
    standRef.Set(stand);
    otherRef.Set(other);
    plotRef.Set(plot);
    EXPECT_EQ(plotRef.GetIn(d.data, stand), plot);
    // The plot belongs to stand, so asking for it under other gives null although the reference is
    // still set.
    EXPECT_EQ(plotRef.GetIn(d.data, other), nullptr);

    DeleteStandRecord(stand);
    EXPECT_TRUE(standRef.IsEmpty());
    EXPECT_TRUE(plotRef.IsEmpty());
    EXPECT_EQ(otherRef.Get(d.data), other);
    // A new stand, even at the freed address, is not the reference's.
    TAVRO3_StandStruct* fresh = CTAVRO3DataStructs::NewStand(d.data);
    (void)fresh;
    EXPECT_EQ(standRef.Get(d.data), nullptr);
}

TEST(RecordRef, MembershipGuardsRecordsFreedWithoutAnnouncement)
{
    Data d;
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(d.data);
    CStandRef standRef;
    CPlotRef plotRef;
    CKnowledgebaseRef kbRef;
    standRef.Set(stand);
    plotRef.Set(plot);
    kbRef.Set(kb);
    CTAVRO3DataStructs::DeletePlot(plot);
    // Asks Get and not IsEmpty: this way of deleting need not empty the reference, but the plot
    // must no longer be found in the data.
    EXPECT_EQ(plotRef.Get(d.data), nullptr);
    CTAVRO3DataStructs::DeleteKnowledgebase(kb, true);
    EXPECT_EQ(kbRef.Get(d.data), nullptr);
    EXPECT_EQ(standRef.Get(d.data), stand);
    // Another data object never yields the stand.
    Data e;
    EXPECT_EQ(standRef.Get(e.data), nullptr);
    EXPECT_EQ(standRef.Get(nullptr), nullptr);
}

TEST(RecordRef, ReplacingTheDocumentsDataDropsEveryReference)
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
    // The second call replaces the data object, so stand points to a freed record from here on.
    doc.OnNewDocument();
    EXPECT_TRUE(standRef.IsEmpty());
    EXPECT_TRUE(plotRef.IsEmpty());
    EXPECT_TRUE(kbRef.IsEmpty());
    EXPECT_EQ(standRef.Get(doc.GetData()), nullptr);
}
