#pragma once
// The model-run module: which knowledgebase and crown-competition variant
// each stand uses (assignment tab), the model's results for one stand
// (results tab), and the HTML reports written to a folder (report tab).
// The view holds pointers into the document's data object: its current stand
// through a record reference, and the records its grid cells and list
// entries carry are looked up in the data object before each use.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "app/TAVRO3FormView.h"
#include "grid/GridImageList.h"
#include "reports/ReportKit.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <vector>

class CDialogModel;
class CDialogResultsExport;
class CGridCtrlPlus;
class CSplitterCtrl;
class CTabCtrlPlus;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class CTAVRO3DataStructs;
struct CCF_VariantStruct;
struct TAVRO3_StandStruct;
struct TAVRO3_KnowledgebaseStruct;

class CFormViewTavro : public CTAVRO3FormView
{
    Q_OBJECT
public:
    enum Tab : int { TAB_ASSIGN = 0, TAB_RESULTS = 1, TAB_REPORTS = 2 };

    explicit CFormViewTavro(QWidget* parent = nullptr);
    // Writes the settings back to the profile.
    ~CFormViewTavro() override;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    void EditCopy() override;
    void EditSelectAll() override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;
    void OnSize(int cx, int cy) override;

    // Refills the current tab from the document.
    void Refill() { UpdateData(false); }
    void SelectTab(int tab);
    int CurrentTab() const { return m_nTab; }
    // Shows and enables the controls of the current tab.
    void UpdateTabControls();
    // The tab at index became current by the user.
    void OnSelChangeTab(int index);
    // The splitter bar was dragged to pos (its left edge).
    void OnSplitterMoved(int pos);

    // Assignment grid.
    void FillAssignmentGrid();
    void OnTransposeGrid();
    void OnHeadingChange(int option);
    void OnAssignGridDblClick(int row, int col);
    void OnAssignGridRightClick(int row, int col);
    // The stand and heading record of a cell (null where there is none).
    TAVRO3_StandStruct* CellStand(int row, int col) const;
    void* CellHeading(int row, int col) const;

    // Results.
    void OnStandListChange();
    void ShowStandResults();
    void OnDetails();
    void OnExportToJyr();
    TAVRO3_StandStruct* CurrentStand() const;

    // Reports.
    void OnReportFolder();
    void OnReportLayoutChange(int layout);
    void OnPrefixUpdate();
    void OnPrefixKillFocus();
    void OnReportListDblClick(int row);
    void OnGenerateReports();
    void FillReportList();
    void UpdateReportRow(int row);
    bool IsReportSelected(const TAVRO3_ReportStruct* report) const;
    void SetReportSelected(const TAVRO3_ReportStruct* report, bool selected);
    // The ids of the selected reports as the profile keeps them.
    QString SelectedReportIds() const;

    CGridCtrlPlus* AssignGrid() const { return m_assignGrid; }
    CGridCtrlPlus* ResultsGrid() const { return m_resultsGrid; }
    CGridCtrlPlus* ReportGrid() const { return m_reportGrid; }
    QString MessageText() const { return m_strMessage; }

    int m_nHeadingOption = 0;   // 0 knowledgebases head the columns, 1 variants
    bool m_bStandsInRows = true;
    QString m_strOutputFolder;
    int m_nLayoutOption = 0;
    QString m_strFilePrefix;
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> m_fileReports;
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> m_standReports;

protected:
    // The chosen command of a popup menu (0 when dismissed): items with their
    // command ids, separators as id 0 with an empty text, checked as given.
    struct PopupItem
    {
        int command = 0;
        QString text;
        bool checked = false;
    };
    virtual int RunPopupMenu(const QList<PopupItem>& items, QPoint globalPos);
    // Runs a dialog modally; its result.
    virtual int RunModelDialog(CDialogModel& dialog);
    virtual int RunExportDialog(CDialogResultsExport& dialog);

private:
    CTAVRO3DataStructs* Data() const;
    void MarkModified();
    void SelectAssignCell(int row, int col);
    // The results grid's columns fit its width once the user moved the bar.
    void FitResultsColumns();
    void FillStandList();
    QString StandInfoText(TAVRO3_StandStruct* stand) const;
    const TAVRO3_ReportStruct* RowReport(int row) const;
    bool AnyStandReportSelected() const;

    QString m_strMessage;
    int m_nTab = TAB_ASSIGN;
    CGridCtrlPlus* m_assignGrid = nullptr;
    // The assignment grid's stands and headings (knowledgebases or variants).
    CRowRecords<TAVRO3_StandStruct> m_assignStands;
    CRowRecords<void> m_assignHeadings;
    // What the assignment grid was last filled from (the stands with their
    // knowledgebases and variants, the headings, their names and the
    // options): a refill from the same leaves the grid as it is.
    struct AssignmentSource
    {
        std::vector<const void*> records;
        QStringList names;
        int headingOption = -1;
        bool standsInRows = true;
        bool operator==(const AssignmentSource&) const = default;
    };
    AssignmentSource m_assignSource;
    // The stands of the Pick Stand list; an item's data is its key here.
    CRowRecords<TAVRO3_StandStruct> m_listedStands;
    TAVRO3_StandStruct* ListedStand(const QListWidgetItem* item) const;
    CRowRecords<const TAVRO3_ReportStruct> m_reportRows;  // the report list's reports
    CGridCtrlPlus* m_resultsGrid = nullptr;
    CGridCtrlPlus* m_reportGrid = nullptr;
    QLabel* m_intro = nullptr;
    CTabCtrlPlus* m_tabs = nullptr;
    QComboBox* m_headingsCombo = nullptr;
    QListWidget* m_standList = nullptr;
    CSplitterCtrl* m_splitter = nullptr;
    QLabel* m_standInfo = nullptr;
    QLabel* m_outputFolder = nullptr;
    QComboBox* m_layoutCombo = nullptr;
    QLineEdit* m_prefixEdit = nullptr;
    std::unique_ptr<CGridImageList> m_checkImages;
    bool m_bSplitterMoved = false;
    CStandRef m_currentStand;  // dropped when its stand or data object goes
    QHash<const TAVRO3_ReportStruct*, bool> m_selected;
    bool m_bFilling = false;
    // In the initial update: the data are those the view was just filled from.
    bool m_bInitialUpdate = false;
};
