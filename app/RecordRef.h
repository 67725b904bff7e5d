#pragma once
// Borrowed pointers into a data object that never reach a freed record.
//
// Whoever frees a stand, a plot, a knowledgebase or a whole data object
// announces it first (the Delete...Record functions below announce and free
// in one step; the document announces its data object when New or Open
// replaces it). The announcement drops every reference to that record and to
// any record inside it. On top of that each read checks membership from the
// data object down (the stand among the data object's stands, the plot among
// that stand's plots), so a record freed without an announcement is never
// read through a reference either: a plot's owner is read only after the
// plot was found in a stand that was itself found in the data object.

#include <array>

class CTAVRO3DataStructs;
struct TAVRO3_StandStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_KnowledgebaseStruct;

class CRecordRefBase
{
public:
    CRecordRefBase(const CRecordRefBase&) = delete;
    CRecordRefBase& operator=(const CRecordRefBase&) = delete;

    // Forgets the record.
    void Clear() { m_chain = {}; }
    bool IsEmpty() const { return m_chain[1] == nullptr; }

protected:
    CRecordRefBase();
    ~CRecordRefBase();

    // The records the reference passes through, the data object first; unused
    // places are null.
    std::array<const void*, 3> m_chain{};

private:
    friend void AnnounceRecordGone(const void* record);
    CRecordRefBase* m_prev = nullptr;
    CRecordRefBase* m_next = nullptr;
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
    CTAVRO3DataStructs* Data() const
    {
        return static_cast<CTAVRO3DataStructs*>(const_cast<void*>(m_chain[0]));
    }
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
};

// A knowledgebase of a data object.
class CKnowledgebaseRef : public CRecordRefBase
{
public:
    CKnowledgebaseRef() = default;
    void Set(TAVRO3_KnowledgebaseStruct* kb);
    TAVRO3_KnowledgebaseStruct* Get(const CTAVRO3DataStructs* data) const;
    // The data object the knowledgebase was set in; null once it went.
    CTAVRO3DataStructs* Data() const
    {
        return static_cast<CTAVRO3DataStructs*>(const_cast<void*>(m_chain[0]));
    }
    // The knowledgebase while it is one of the knowledgebases of the data object it was set in.
    TAVRO3_KnowledgebaseStruct* Get() const { return Get(Data()); }
};

// Drops every reference that passes through the record.
void AnnounceRecordGone(const void* record);

// Announce, then free through the data layer (which unlinks from the owner).
void DeleteStandRecord(TAVRO3_StandStruct* stand);
void DeletePlotRecord(TAVRO3_PlotStruct* plot);
void DeleteKnowledgebaseRecord(TAVRO3_KnowledgebaseStruct* kb);
void DeleteDataObject(CTAVRO3DataStructs* data);
