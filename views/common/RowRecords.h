#pragma once
// The records a grid's rows show. A row's item data is its key in this list,
// never the record's address; the list forgets a record when its data object
// announces that the record, the record the rows belong to, or the data
// object itself goes (RecordEvents.h). Keys move with their rows when the
// grid sorts.

#include "model/DataStructs.h"
#include "model/RecordEvents.h"

#include <QObject>
#include <algorithm>
#include <vector>

template <class T>
class CRowRecords
{
public:
    CRowRecords() = default;
    CRowRecords(const CRowRecords&) = delete;
    CRowRecords& operator=(const CRowRecords&) = delete;
    ~CRowRecords() { Stop(); }

    // Empties the list and listens to data's announcements. The rows belong
    // to parent (a stand, plot or knowledgebase of data), when given: its
    // going empties the list.
    void Reset(const CTAVRO3DataStructs* data, const void* parent = nullptr)
    {
        Stop();
        m_parent = parent;
        if (!data)
            return;
        CRecordEvents* events = data->events.get();
        m_links = {
            QObject::connect(events, &CRecordEvents::standRemoved,
                             [this](TAVRO3_StandStruct* s) { Gone(s); }),
            QObject::connect(events, &CRecordEvents::plotRemoved,
                             [this](TAVRO3_PlotStruct* p) { Gone(p); }),
            QObject::connect(events, &CRecordEvents::knowledgebaseRemoved,
                             [this](TAVRO3_KnowledgebaseStruct* k) { Gone(k); }),
            QObject::connect(events, &CRecordEvents::dataReplaced, [this] { Stop(); }),
        };
    }

    // The key to store as the row's item data; 0 is no record.
    quintptr Add(T* record)
    {
        m_records.push_back(record);
        return quintptr(m_records.size());
    }
    // The record of a key; null once it went.
    T* At(quintptr key) const
    {
        return key >= 1 && key <= m_records.size() ? m_records[key - 1] : nullptr;
    }

private:
    void Gone(const void* record)
    {
        if (m_parent && record == m_parent) {
            m_records.clear();
            return;
        }
        std::replace(m_records.begin(), m_records.end(), static_cast<T*>(const_cast<void*>(record)),
                     static_cast<T*>(nullptr));
    }
    void Stop()
    {
        for (const QMetaObject::Connection& link : m_links)
            QObject::disconnect(link);
        m_links.clear();
        m_records.clear();
        m_parent = nullptr;
    }

    std::vector<T*> m_records;
    const void* m_parent = nullptr;
    std::vector<QMetaObject::Connection> m_links;
};
