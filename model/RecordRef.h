#pragma once
// Borrowed pointers into a data object that never reach a freed record.
//
// A reference listens to the announcements of the data object its record
// lives in (RecordEvents.h): when the record, the stand a plot is in, or the
// data object itself goes, the reference forgets it. Every stand, plot and
// knowledgebase is freed through the data layer's Delete operations, which
// announce, so a read is a plain comparison.

#include <QMetaObject>

class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_KnowledgebaseStruct;

class CRecordRefBase
{
public:
    CRecordRefBase(const CRecordRefBase&) = delete;
    CRecordRefBase& operator=(const CRecordRefBase&) = delete;

    // Forgets the record and stops listening.
    void Clear();
    bool IsEmpty() const { return m_record == nullptr; }

protected:
    CRecordRefBase() = default;
    ~CRecordRefBase() { Clear(); }

    // Keeps record of data and listens for the data object's going; the
    // derived reference adds the announcement of its own record.
    void Hold(CTAVRO3DataStructs* data, void* record);

    CTAVRO3DataStructs* m_data = nullptr;
    void* m_record = nullptr;
    QMetaObject::Connection m_recordGone;

private:
    QMetaObject::Connection m_dataGone;
};

// A stand of a data object.
class CStandRef : public CRecordRefBase
{
public:
    CStandRef() = default;
    void Set(TAVRO3_StandStruct* stand);
    // The stand while it is one of data's stands, else null.
    TAVRO3_StandStruct* Get(const CTAVRO3DataStructs* data) const;
    // The data object the stand was set in; null once it went.
    CTAVRO3DataStructs* Data() const { return m_data; }
    // The stand while it is one of the stands of the data object it was set in.
    TAVRO3_StandStruct* Get() const { return Get(m_data); }
};

// A plot of a stand of a data object.
class CPlotRef : public CRecordRefBase
{
public:
    CPlotRef() = default;
    // A plot without owner is not kept.
    void Set(TAVRO3_PlotStruct* plot);
    // The plot while it is one of the plots of a stand of data, else null.
    TAVRO3_PlotStruct* Get(const CTAVRO3DataStructs* data) const;
    // The same, and only while it is a plot of that stand.
    TAVRO3_PlotStruct* GetIn(const CTAVRO3DataStructs* data, const TAVRO3_StandStruct* stand) const;
    // The plot while it is one of the plots of the data object it was set in.
    TAVRO3_PlotStruct* Get() const { return Get(m_data); }
};

// A knowledgebase of a data object.
class CKnowledgebaseRef : public CRecordRefBase
{
public:
    CKnowledgebaseRef() = default;
    void Set(TAVRO3_KnowledgebaseStruct* kb);
    TAVRO3_KnowledgebaseStruct* Get(const CTAVRO3DataStructs* data) const;
    // The data object the knowledgebase was set in; null once it went.
    CTAVRO3DataStructs* Data() const { return m_data; }
    // The knowledgebase while it is one of the knowledgebases of the data object it was set in.
    TAVRO3_KnowledgebaseStruct* Get() const { return Get(Data()); }
};

// A data object itself; dropped when it goes.
class CDataObjectRef : public CRecordRefBase
{
public:
    CDataObjectRef() = default;
    void Set(CTAVRO3DataStructs* data);
    bool Is(const CTAVRO3DataStructs* data) const { return data && m_data == data; }
};

// A reference used as a pointer: set by assignment, read as the record while
// it is one of its data object's, else null.
template <class Ref, class T>
class CRecordPointer : public Ref
{
public:
    CRecordPointer() = default;
    CRecordPointer& operator=(T* record)
    {
        Ref::Set(record);
        return *this;
    }
    operator T*() const { return Ref::Get(); }
    T* operator->() const { return Ref::Get(); }
};

using CStandPointer = CRecordPointer<CStandRef, TAVRO3_StandStruct>;
using CKnowledgebasePointer = CRecordPointer<CKnowledgebaseRef, TAVRO3_KnowledgebaseStruct>;
