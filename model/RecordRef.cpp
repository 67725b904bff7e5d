/*
 * Keeps a borrowed record pointer only while its data object's signals say the record lives. Each
 * Set goes through Hold, which drops the old record, stores the new one and listens for
 * dataReplaced, then adds the signal of its own record kind. Either signal leads to Clear, so the
 * Get methods need only compare the data object's address.
 */
#include "model/RecordRef.h"

#include "model/DataStructs.h"
#include "model/RecordEvents.h"

// Also runs inside the lambdas connected below, and on an empty reference, where disconnecting a
// default Connection does nothing.
void CRecordRefBase::Clear()
{
    QObject::disconnect(m_recordGone);
    QObject::disconnect(m_dataGone);
    m_recordGone = {};
    m_dataGone = {};
    m_data = nullptr;
    m_record = nullptr;
}

void CRecordRefBase::Hold(CTAVRO3DataStructs* data, void* record)
{
    Clear();
    // A null record, or one whose owner is null, leaves the reference empty, so Set(nullptr) acts
    // as Clear.
    if (!data || !record)
        return;
    m_data = data;
    m_record = record;
    // The lambda captures this, so the connection must end with the reference; the destructor's
    // Clear sees to that.
    m_dataGone = QObject::connect(data->events.get(), &CRecordEvents::dataReplaced,
                                  [this] { Clear(); });
}

void CStandRef::Set(TAVRO3_StandStruct* stand)
{
    Hold(stand ? stand->owner : nullptr, stand);
    if (IsEmpty())
        return;
    m_recordGone = QObject::connect(m_data->events.get(), &CRecordEvents::standRemoved,
                                    [this](TAVRO3_StandStruct* gone) {
                                        if (gone == m_record)
                                            Clear();
                                    });
}

TAVRO3_StandStruct* CStandRef::Get(const CTAVRO3DataStructs* data) const
{
    // Compares addresses without reading through data; a null data gives null even when m_data is
    // null too.
    return data && data == m_data ? static_cast<TAVRO3_StandStruct*>(m_record) : nullptr;
}

void CPlotRef::Set(TAVRO3_PlotStruct* plot)
{
    TAVRO3_StandStruct* stand = plot ? plot->owner : nullptr;
    Hold(stand ? stand->owner : nullptr, plot);
    if (IsEmpty())
        return;
    // A stand's plots are announced before it, so the plot's own announcement is enough.
    m_recordGone = QObject::connect(m_data->events.get(), &CRecordEvents::plotRemoved,
                                    [this](TAVRO3_PlotStruct* gone) {
                                        if (gone == m_record)
                                            Clear();
                                    });
}

TAVRO3_PlotStruct* CPlotRef::Get(const CTAVRO3DataStructs* data) const
{
    return data && data == m_data ? static_cast<TAVRO3_PlotStruct*>(m_record) : nullptr;
}

TAVRO3_PlotStruct* CPlotRef::GetIn(const CTAVRO3DataStructs* data,
                                   const TAVRO3_StandStruct* stand) const
{
    TAVRO3_PlotStruct* plot = Get(data);
    // The plot's owner is read only after Get has returned it, so a forgotten plot is not touched.
    return plot && stand && plot->owner == stand ? plot : nullptr;
}

void CKnowledgebaseRef::Set(TAVRO3_KnowledgebaseStruct* kb)
{
    Hold(kb ? kb->owner : nullptr, kb);
    if (IsEmpty())
        return;
    m_recordGone = QObject::connect(m_data->events.get(), &CRecordEvents::knowledgebaseRemoved,
                                    [this](TAVRO3_KnowledgebaseStruct* gone) {
                                        if (gone == m_record)
                                            Clear();
                                    });
}

TAVRO3_KnowledgebaseStruct* CKnowledgebaseRef::Get(const CTAVRO3DataStructs* data) const
{
    return data && data == m_data ? static_cast<TAVRO3_KnowledgebaseStruct*>(m_record) : nullptr;
}

void CDataObjectRef::Set(CTAVRO3DataStructs* data)
{
    // The data object stands in as its own record; no record signal is added, as dataReplaced
    // alone ends it.
    Hold(data, data);
}
