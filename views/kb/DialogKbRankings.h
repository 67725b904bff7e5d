#pragma once
// Which species a knowledgebase ranks where, by source (one tab per
// regeneration source, a row per rank) or by rank (one tab per rank, a row
// per source). Modeless; it changes nothing.

#include "model/RecordRef.h"
#include "views/kb/KbDialogBase.h"

class CTabCtrlPlus;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_KbSpeciesStruct;

class CDialogKbRankings : public CKbDialogBase
{
    Q_OBJECT
public:
    explicit CDialogKbRankings(QWidget* parent = nullptr);

    // The knowledgebase shown; none once it went.
    TAVRO3_KnowledgebaseStruct* Knowledgebase() const { return m_knowledgebase.Get(); }
    void SetKnowledgebase(TAVRO3_KnowledgebaseStruct* kb) { m_knowledgebase.Set(kb); }
    QString m_introText;
    int m_organisation = 0;  // 0 by source, 1 by rank
    int m_tabIndex = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void FillTabs();
    void FillByRank();
    void FillBySizeClass();

    // The organisation radios and the tab control.
    void OnOrganisation(int organisation);
    void OnTabChange();

signals:
    // The dialog hid itself (Close, Escape, OK).
    void hidden();

private:
    void SizeGrid();

    CKnowledgebaseRef m_knowledgebase;
    CTabCtrlPlus* m_tabs = nullptr;
    CGridCtrlPlus* m_grid = nullptr;
};
