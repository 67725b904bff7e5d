#pragma once
// The knowledgebase module: one tab per knowledgebase of the document and a
// last tab "+Add+". A knowledgebase's tab shows its name, description and a
// grid of its species parameters; "+Add+" shows the panel that creates a
// knowledgebase: new and empty, from the expert knowledgebases, as a copy of
// one of the document's, or from a file.

#include "app/TAVRO3FormView.h"
#include "grid/GridImageList.h"

#include <functional>

class CDialogKbRankings;
class CGridCtrlPlus;
class CTabCtrlPlus;
class CTAVRO3DataStructs;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_KbSpeciesStruct;

class CFormViewKnb : public CTAVRO3FormView
{
    Q_OBJECT
public:
    explicit CFormViewKnb(QWidget* parent = nullptr);
    ~CFormViewKnb() override;

    // Readers of the older knowledgebase files, given the path and the data
    // object to add what they read to; each reports its own problems. Until
    // one is installed its file type says that it cannot be read yet.
    using KbFileReader = std::function<bool(const QString& path, CTAVRO3DataStructs* data)>;
    static void SetKbFileReaders(KbFileReader oldKbReader, KbFileReader flatFileReader);
    static bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data);
    static bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    intptr_t OnNotify(int controlId, NMHDR* header) override;
    bool OnCommand(int controlId, int code) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;
    void EditCopy() override;
    void EditSelectAll() override;
    void OnSize(int cx, int cy) override;

    // Knowledgebase tabs and the parameter grid.
    void FillKnowledgebaseTabs();
    void OnKnowledgebaseTabChange();
    void FillParameterGrid();
    void FillParameterRow(int row);
    void OnEndEditParameter(int row, int col);
    void OnParameterSelChange();
    void OnAddSpecies();
    void OnDeleteSpecies();
    void OnDeleteKnowledgebase();
    void OnEditSpeciesParameters(int row, int col);
    void OnRankings();
    void OnSubmit();
    void OnNameOrDescriptionChange(int id);
    void ShowDataAsHtml();
    void UpdateControlStates();

    // The creation panel.
    void OnCreateChoice(int id);
    void FillSourceGrid();
    void OnSourceGridDblClick(int row);
    void OnCreateKnowledgebase();

    TAVRO3_KnowledgebaseStruct* GetCurrentKnowledgebase() const { return m_pCurrentKb; }
    TAVRO3_KnowledgebaseStruct* GetSourceKnowledgebase() const { return m_pSourceKb; }
    CDialogKbRankings* GetRankingsDialog() const { return m_pRankings; }
    CGridCtrlPlus* GetParameterGrid() const { return m_pGrid; }
    CGridCtrlPlus* GetSourceGrid() const { return m_pSourceGrid; }
    CTabCtrlPlus* GetTabs() const { return m_pTabs; }
    int GetCreateChoice() const { return m_createChoice; }
    const CTAVRO3DataStructs* GetImportData() const { return m_pImportData; }
    const CTAVRO3DataStructs* GetExpertData() const { return m_pExpertData; }

    // The status-bar description of a parameter column; empty for another.
    static QString ColumnDescription(int col);

private:
    CTAVRO3DataStructs* DocumentData() const;
    void MarkModified();
    void SetStatusText(const QString& text);
    TAVRO3_KbSpeciesStruct* RowRecord(int row) const;
    int GridRowOf(const TAVRO3_KbSpeciesStruct* record) const;
    void SizeParameterGrid();
    // Forgets the knowledgebases that are about to go or are gone.
    void ForgetDocumentKnowledgebase(const TAVRO3_KnowledgebaseStruct* kb);
    bool InObject(const CTAVRO3DataStructs* data, const TAVRO3_KnowledgebaseStruct* kb) const;

    QString m_introText;
    TAVRO3_KnowledgebaseStruct* m_pCurrentKb = nullptr;
    CTabCtrlPlus* m_pTabs = nullptr;
    CDialogKbRankings* m_pRankings = nullptr;
    CGridCtrlPlus* m_pGrid = nullptr;
    int m_createChoice = 0;  // 0 new, 1 copy, 2 import, 3 expert
    bool m_bFileDialogOpen = false;
    CTAVRO3DataStructs* m_pImportData = nullptr;
    CTAVRO3DataStructs* m_pExpertData = nullptr;
    TAVRO3_KnowledgebaseStruct* m_pSourceKb = nullptr;
    CGridCtrlPlus* m_pSourceGrid = nullptr;
    CGridImageList m_checkImages{QSize(12, 12)};
    bool m_bFilling = false;
};

// The module views the switcher makes: the knowledgebase view for module 1,
// placeholders for the modules still to come.
CTAVRO3FormView* MakeModuleView(int module, QWidget* parent);
