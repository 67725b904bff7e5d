/*
 * Checks that references to stands, plots, knowledgebases and data objects become empty when their
 * record is deleted, so that no freed pointer is handed out. A reference keeps a record only if it
 * belongs to a data object, and Get yields it only for that data object. The last test listens to
 * the events of the data object and fixes the order in which deletions are announced.
 */
#include "model/RecordRef.h"
#include "model/DataStructs.h"
#include "model/RecordEvents.h"

#include <gtest/gtest.h>

namespace {

// Deletes the data object when the test ends, however it ends. A test that deletes it earlier must
// set the pointer to null, or it would be deleted twice.
struct Data
{
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    ~Data() { CTAVRO3DataStructs::Delete(data); }
};

}  // namespace

TEST(RecordRef, DeletingAStandDropsItsReferencesAndThoseOfItsPlots)
{
    Data d;
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_StandStruct* other = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    CStandRef standRef, otherRef;
    CPlotRef plotRef;
    standRef.Set(stand);
    otherRef.Set(other);
    plotRef.Set(plot);
    // GetIn yields the plot only for the stand it lies in, even though both stands share the data
    // object.
    EXPECT_EQ(plotRef.GetIn(d.data, stand), plot);
    EXPECT_EQ(plotRef.GetIn(d.data, other), nullptr);

    CTAVRO3DataStructs::DeleteStand(stand, true);
    EXPECT_TRUE(standRef.IsEmpty());
    // The plot was deleted as part of its stand, without a call of its own, and its reference must
    // still be dropped.
    EXPECT_TRUE(plotRef.IsEmpty());
    EXPECT_EQ(otherRef.Get(d.data), other);
    // A new stand, even at the freed address, is not the reference's.
    TAVRO3_StandStruct* fresh = CTAVRO3DataStructs::NewStand(d.data);
    (void)fresh;
    EXPECT_EQ(standRef.Get(d.data), nullptr);
}

TEST(RecordRef, TheDataLayersOwnDeletionsDropReferences)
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
    EXPECT_EQ(plotRef.Get(d.data), nullptr);
    CTAVRO3DataStructs::DeleteKnowledgebase(kb, true);
    EXPECT_EQ(kbRef.Get(d.data), nullptr);
    // Deleting the plot and the knowledgebase leaves the stand alive, so its reference must still
    // resolve.
    EXPECT_EQ(standRef.Get(d.data), stand);
    // Another data object never yields the stand.
    Data e;
    EXPECT_EQ(standRef.Get(e.data), nullptr);
    EXPECT_EQ(standRef.Get(nullptr), nullptr);
}

TEST(RecordRef, DeletingTheDataObjectDropsEveryReference)
{
    // A plain pointer and not a Data, because the test itself deletes the data object.
    auto* data = CTAVRO3DataStructs::Create();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    CStandRef standRef;
    CPlotRef plotRef;
    CKnowledgebaseRef kbRef;
    CDataObjectRef dataRef;
    standRef.Set(stand);
    plotRef.Set(CTAVRO3DataStructs::NewPlot(stand));
    kbRef.Set(CTAVRO3DataStructs::NewKnowledgebase(data));
    dataRef.Set(data);
    EXPECT_TRUE(dataRef.Is(data));
    CTAVRO3DataStructs::Delete(data);
    EXPECT_TRUE(standRef.IsEmpty());
    EXPECT_TRUE(plotRef.IsEmpty());
    EXPECT_TRUE(kbRef.IsEmpty());
    EXPECT_TRUE(dataRef.IsEmpty());
}

TEST(RecordRef, RecordsWithoutDataObjectAreNotKept)
{
    auto* stand = CTAVRO3DataStructs::NewStand(nullptr);
    // A plot belongs to a data object only through its stand. This stand has none, so neither
    // record can be kept by a reference.
    auto* plot = CTAVRO3DataStructs::NewPlot(stand);
    CStandRef standRef;
    CPlotRef plotRef;
    standRef.Set(stand);
    plotRef.Set(plot);
    EXPECT_TRUE(standRef.IsEmpty());
    EXPECT_TRUE(plotRef.IsEmpty());
    // No data object owns the stand, so the test has to free it.
    CTAVRO3DataStructs::DeleteStand(stand, true);
}

// Each announcement comes once, after the record left its owner and before
// it is freed; a stand's plots are announced before the stand.
TEST(RecordRef, TheDataObjectAnnouncesEachGoing)
{
    Data d;
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(d.data);
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(d.data);
    QStringList heard;
    CRecordEvents* events = d.data->events.get();
    // Each listener also checks that the record has already left its owner's list. If not, it adds
    // the name with a question mark, so a failure tells which announcement came too early. The
    // variables are captured by reference, so the stand created further down is the one compared
    // then.
    QObject::connect(events, &CRecordEvents::plotRemoved, [&](TAVRO3_PlotStruct* p) {
        heard << (p == plot && stand->plots.empty() ? "plot" : "plot?");
    });
    QObject::connect(events, &CRecordEvents::standRemoved, [&](TAVRO3_StandStruct* s) {
        heard << (s == stand && d.data->stands.empty() ? "stand" : "stand?");
    });
    QObject::connect(events, &CRecordEvents::knowledgebaseRemoved,
                     [&](TAVRO3_KnowledgebaseStruct* k) {
                         heard << (k == kb && d.data->knowledgebases.empty() ? "kb" : "kb?");
                     });
    QObject::connect(events, &CRecordEvents::dataReplaced, [&] { heard << "data"; });
    CTAVRO3DataStructs::DeleteStand(stand, true);
    CTAVRO3DataStructs::DeleteKnowledgebase(kb, true);
    EXPECT_EQ(heard, QStringList({"plot", "stand", "kb"}));
    heard.clear();
    stand = CTAVRO3DataStructs::NewStand(d.data);
    // Deleting the data object announces itself first and its stands after that.
    CTAVRO3DataStructs::Delete(d.data);
    // Cleared only now, because the stand listener reads d.data->stands while the deletion runs.
    d.data = nullptr;
    EXPECT_EQ(heard, QStringList({"data", "stand"}));
}
