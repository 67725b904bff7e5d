/*
 * Lets views hold on to records that others may free. A reference enters a global list when made,
 * Set stores the addresses from the data object down to the record, and Get hands the record out
 * only after finding it again along that path. AnnounceRecordGone walks the list and empties the
 * references that pass through a record. The list has no lock, so references and announcements
 * belong on one thread.
 */
#include "app/RecordRef.h"

#include "model/DataStructs.h"

#include <algorithm>

namespace {

// Every live reference, in a list threaded through the references themselves.
CRecordRefBase* g_first = nullptr;

// Compares addresses only and never reads through item, so it may be asked about a record that is
// already freed. Null is never held.
template <class T>
bool Holds(const std::vector<std::unique_ptr<T>>& list, const void* item)
{
    return item && std::any_of(list.begin(), list.end(),
                               [item](const std::unique_ptr<T>& p) { return p.get() == item; });
}

}  // namespace

// New references go in at the head, which needs no search.
CRecordRefBase::CRecordRefBase() : m_next(g_first)
{
    if (g_first)
        g_first->m_prev = this;
    g_first = this;
}

CRecordRefBase::~CRecordRefBase()
{
    // A reference without a predecessor is the head, so g_first has to move on.
    if (m_prev)
        m_prev->m_next = m_next;
    else
        g_first = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
}

void AnnounceRecordGone(const void* record)
{
    if (!record)
        return;
    // Looks at all three places of the chain: announcing a stand also empties references to its
    // plots, while those to other stands stay. Clear leaves the links alone, so the walk can go
    // on.
    for (CRecordRefBase* r = g_first; r; r = r->m_next)
        if (std::find(r->m_chain.begin(), r->m_chain.end(), record) != r->m_chain.end())
            r->Clear();
}

void CStandRef::Set(TAVRO3_StandStruct* stand)
{
    m_chain = {stand ? stand->owner : nullptr, stand, nullptr};
    // Without an owner there is no data object to check against later, so the reference is left
    // empty.
    if (!stand || !stand->owner)
        Clear();
}

TAVRO3_StandStruct* CStandRef::Get(const CTAVRO3DataStructs* data) const
{
    auto* stand = static_cast<TAVRO3_StandStruct*>(const_cast<void*>(m_chain[1]));
    if (!data || m_chain[0] != data || !Holds(data->stands, stand))
        return nullptr;
    return stand;
}

void CPlotRef::Set(TAVRO3_PlotStruct* plot)
{
    TAVRO3_StandStruct* stand = plot ? plot->owner : nullptr;
    m_chain = {stand ? stand->owner : nullptr, stand, plot};
    if (!stand || !stand->owner)
        Clear();
}

TAVRO3_PlotStruct* CPlotRef::Get(const CTAVRO3DataStructs* data) const
{
    auto* stand = static_cast<const TAVRO3_StandStruct*>(m_chain[1]);
    auto* plot = static_cast<TAVRO3_PlotStruct*>(const_cast<void*>(m_chain[2]));
    // The order of the tests matters: stand->plots may be read only after Holds has found the
    // stand.
    if (!data || m_chain[0] != data || !Holds(data->stands, stand) || !Holds(stand->plots, plot))
        return nullptr;
    return plot;
}

TAVRO3_PlotStruct* CPlotRef::GetIn(const CTAVRO3DataStructs* data,
                                   const TAVRO3_StandStruct* stand) const
{
    // An empty reference has null in this place, so the test for stand keeps a null argument from
    // matching it.
    return stand && m_chain[1] == stand ? Get(data) : nullptr;
}

void CKnowledgebaseRef::Set(TAVRO3_KnowledgebaseStruct* kb)
{
    m_chain = {kb ? kb->owner : nullptr, kb, nullptr};
    if (!kb || !kb->owner)
        Clear();
}

TAVRO3_KnowledgebaseStruct* CKnowledgebaseRef::Get(const CTAVRO3DataStructs* data) const
{
    auto* kb = static_cast<TAVRO3_KnowledgebaseStruct*>(const_cast<void*>(m_chain[1]));
    if (!data || m_chain[0] != data || !Holds(data->knowledgebases, kb))
        return nullptr;
    return kb;
}

void DeleteStandRecord(TAVRO3_StandStruct* stand)
{
    if (!stand)
        return;
    // Announced while the record still exists. Afterwards a new record could get the same address,
    // and an old reference would then pass the membership check.
    AnnounceRecordGone(stand);
    CTAVRO3DataStructs::DeleteStand(stand, true);
}

void DeletePlotRecord(TAVRO3_PlotStruct* plot)
{
    if (!plot)
        return;
    AnnounceRecordGone(plot);
    CTAVRO3DataStructs::DeletePlot(plot);
}

void DeleteKnowledgebaseRecord(TAVRO3_KnowledgebaseStruct* kb)
{
    if (!kb)
        return;
    AnnounceRecordGone(kb);
    CTAVRO3DataStructs::DeleteKnowledgebase(kb, true);
}

void DeleteDataObject(CTAVRO3DataStructs* data)
{
    if (!data)
        return;
    // A filled chain starts with its data object, so this empties all references into it.
    AnnounceRecordGone(data);
    CTAVRO3DataStructs::Delete(data);
}
