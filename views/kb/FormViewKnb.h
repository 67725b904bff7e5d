#pragma once
// The knowledgebase module: one tab per knowledgebase of the document and a
// last tab "+Add+". A knowledgebase's tab shows its name, description and a
// grid of its species parameters; "+Add+" shows the panel that creates a
// knowledgebase: new and empty, from the expert knowledgebases, as a copy of
// one of the document's, or from a file.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "app/TAVRO3FormView.h"
#include "grid/GridImageList.h"

#include <functional>

class CDialogKbRankings;
class IFileReaders;
class QAbstractButton;
class CGridCtrlPlus;
class CTabCtrlPlus;
class CTAVRO3DataStructs;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_KbSpeciesStruct;

class CFormViewKnb : public CTAVRO3FormView
{
    Q_OBJECT
public:
    // readers: the readers of other programs' files; they outlive the view.
    explicit CFormViewKnb(IFileReaders& readers, QWidget* parent = nullptr);
    ~CFormViewKnb() override;

    // The older knowledgebase files, given the path and the data object to
    // add what they read to; each reports its own problems. While the view's
    // readers do not read them, the file type says that it cannot be read yet.
    bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data);
    bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;
    void EditCopy() override;
    void EditSelectAll() override;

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
    // The rankings dialog hid itself: the Rankings button follows.
    void OnRankingsHidden();
    void OnSubmit();
    void OnNameOrDescriptionChange(int id);
    void ShowDataAsHtml();
    void UpdateControlStates();

    // The creation panel.
    void OnCreateChoice(int id);
    void FillSourceGrid();
    void OnSourceGridDblClick(int row);
    void OnCreateKnowledgebase();

    // The knowledgebase shown, none on "+Add+" or once it went.
    TAVRO3_KnowledgebaseStruct* GetCurrentKnowledgebase() const { return m_currentKb.Get(DocumentData()); }
    // The knowledgebase chosen to copy from: the document's, the import's or the expert one.
    TAVRO3_KnowledgebaseStruct* GetSourceKnowledgebase() const;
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
    IFileReaders& m_readers;
    // The typed controls, and their signals connected to the handlers.
    void ConnectControls();
    CTAVRO3DataStructs* DocumentData() const;
    TAVRO3_KnowledgebaseStruct* CurrentKb() const { return GetCurrentKnowledgebase(); }
    void MarkModified();
    TAVRO3_KbSpeciesStruct* RowRecord(int row) const;
    int GridRowOf(const TAVRO3_KbSpeciesStruct* record) const;
    static bool IsRowOf(const TAVRO3_KnowledgebaseStruct* kb, const TAVRO3_KbSpeciesStruct* row);
    // After a dialog whose knowledgebase or row went: refills without writing.
    void ForgetGoneRecords();
    void SizeParameterGrid();
    // The knowledgebase of a tab; null for "+Add+" and once it went.
    TAVRO3_KnowledgebaseStruct* TabKnowledgebase(int index) const;

    QString m_introText;
    CKnowledgebaseRef m_currentKb;
    CTabCtrlPlus* m_pTabs = nullptr;
    CRowRecords<TAVRO3_KnowledgebaseStruct> m_tabKbs;  // the tabs' knowledgebases, keyed by item data
    CDialogKbRankings* m_pRankings = nullptr;
    QAbstractButton* m_pRankingsButton = nullptr;
    CGridCtrlPlus* m_pGrid = nullptr;
    CRowRecords<TAVRO3_KbSpeciesStruct> m_gridRows;  // the parameter grid's rows
    int m_createChoice = 0;  // 0 new, 1 copy, 2 import, 3 expert
    bool m_bFileDialogOpen = false;
    CTAVRO3DataStructs* m_pImportData = nullptr;
    CTAVRO3DataStructs* m_pExpertData = nullptr;
    CKnowledgebaseRef m_sourceKb;
    CGridCtrlPlus* m_pSourceGrid = nullptr;
    CRowRecords<TAVRO3_KnowledgebaseStruct> m_sourceRows;
    CGridImageList m_checkImages{QSize(12, 12)};
    bool m_bFilling = false;
};
