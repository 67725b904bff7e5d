#pragma once
// The stand module: one tab per stand and "+Add+". A stand's tab shows its
// header (name, tally date, plot size, site class, description), the species
// that may arrive as new seedlings, and two inner tabs: the tally of every
// plot in one grid, and the treatments. The view keeps no data of its own;
// every edit goes into the document's records at once.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "app/TAVRO3FormView.h"
#include "grid/GridImageList.h"

#include <QFont>
#include <QString>
#include <vector>

class CGridCtrlPlus;
class CTabCtrlPlus;
class CTAVRO3DataStructs;
class IFileReaders;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QStyle;
struct TAVRO3_ObsStruct;
struct TAVRO3_PlotStruct;
struct TAVRO3_SpeciesStruct;
struct TAVRO3_StandStruct;

class CFormViewStand : public CTAVRO3FormView
{
    Q_OBJECT
public:
    // readers: the readers of other programs' files; they outlive the view.
    explicit CFormViewStand(IFileReaders& readers, QWidget* parent = nullptr);
    ~CFormViewStand() override;

    // The document's data object, or null.
    CTAVRO3DataStructs* GetData() const;
    // The stand and plot shown, checked against the data object (null when gone).
    TAVRO3_StandStruct* GetCurrentStand() const;
    TAVRO3_PlotStruct* GetCurrentPlot() const;
    int GetInnerTab() const { return m_innerTab; }
    QString GetPlotSizeUnit() const;
    CGridCtrlPlus* GetTallyGrid() const { return m_tallyGrid; }
    CGridCtrlPlus* GetTreatmentGrid() const { return m_treatmentGrid; }

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    void OnSize(int cx, int cy) override;
    // The layout's minimum, with the rows the intro and the header's fields
    // wrap onto at the narrowest width.
    QSize minimumSizeHint() const override;
    void EditCopy() override;
    void EditSelectAll() override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

    // Header
    void OnStandTabChange();
    void OnNameChange();
    void OnDescriptionChange();
    void OnTallyDateChange();
    void ShowPlotSize();
    void OnPlotSizeChange();
    void OnPlotSizeKillFocus();
    void FillUnitsCombo();
    void OnUnitsChange();
    void OnSiteChange();
    void OnDeleteStand();
    void ShowNewSeedlingSummary();
    void OnNewSeedlingSpecies();
    void OnInnerTabChange();
    // The species that may be chosen for new seedlings: those with a
    // knowledgebase row whose new-seedling probability is above 0, in the
    // species list's order.
    std::vector<TAVRO3_SpeciesStruct*> QualifyingNewSeedlingSpecies() const;

    // Plot Data tab
    void FillPlotCombo();
    void OnPlotComboChange();
    void FillTallyGrid();
    void FillTallyRow(int row);
    void OnTallySelChange(int row, int col);
    void OnEndEditTally(int row, int col);
    // The tally columns' checks of typed and pasted values.
    void SetTallyChecks();
    // A paste reaching below the last tally row: rows are added to the last
    // row's plot, as Enter on the last row adds them.
    void OnPasteNeedsTallyRows(int lastRow);
    void OnAddTallyRow();
    void OnDeleteTallyRow();
    void OnTallyForm();
    // The keys of the tally grid; true when the key was taken.
    bool OnTallyKey(int key, Qt::KeyboardModifiers modifiers);
    // The tally row a grid row shows, checked against the current stand.
    TAVRO3_ObsStruct* GetRowObservation(int row) const;

    // Treatments tab
    void FillTreatmentGrid();
    void OnEndEditTreatment(int row, int col);
    void OnClearTreatments();
    void OnQuickSetTreatments();
    void OnCopyTreatments();
    void OnTreatmentReport();
    // The species of the treatments grid's rows, in grid order.
    std::vector<TAVRO3_SpeciesStruct*> TreatmentGridSpecies() const;

    // "+Add+" tab (FormViewStandCreate.cpp)
    // A click on one of the three choices (new, copy, import).
    void OnCreateChoice(int controlId);
    void OnExcelAccess();
    void FillSourceGrid();
    void OnSourceGridDblClick(int row);
    void OnCreateStand();
    int GetCreateChoice() const { return m_createChoice; }
    // The stands read from a file, or null.
    CTAVRO3DataStructs* GetImportData() const { return m_importData; }
    // The stand to copy from, while it is still one of the listed stands.
    TAVRO3_StandStruct* GetSourceStand() const;
    CGridCtrlPlus* GetSourceGrid() const { return m_sourceGrid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IFileReaders& m_readers;
    // Connects the controls' signals to their handlers, once.
    void ConnectControls();
    void MarkModified();
    void SetCurrentStand(TAVRO3_StandStruct* stand);
    void FillStandTabs();
    // Shows, hides and enables the controls by the current state.
    void UpdateControls();
    // Sizes the tally grid's columns and rows to their content; the last
    // column takes the width left.
    void SizeTallyGrid();
    // FillTallyGrid's rows when they are not known to be as filled last: the
    // plot column again when every row still shows its record, else all.
    void FillTallyRows();
    void ColourTallyHeaders();
    // Moves the current plot's colour in the tally grid from the plot that
    // had it, when the grid still shows the rows it was last filled with;
    // false, having changed nothing, when that is not known.
    bool RecolourTallyPlots(const TAVRO3_StandStruct* stand, const TAVRO3_PlotStruct* current);
    // Notes the rows of each plot after the tally grid was filled.
    void RememberTallyRows(const TAVRO3_StandStruct* stand, const TAVRO3_PlotStruct* current);
    // The plot after the current one, made when the current one is the last.
    void NextPlot();
    // The row of the observation, searched from the bottom; -1 when absent.
    int FindTallyRow(const TAVRO3_ObsStruct* obs) const;
    void ShowHtmlPage();
    // The stands the source grid lists for the choice, in their data object's order.
    std::vector<TAVRO3_StandStruct*> ListedSourceStands() const;
    void FreeImportData();
    // Reads a file the user picks into a fresh import data object.
    void ImportStandFile();

    CStandRef m_currentStand;
    CPlotRef m_currentPlot;

    // A plot as the plot combo and the tally grid last showed it.
    struct ShownPlot
    {
        const TAVRO3_PlotStruct* plot = nullptr;
        QString name;
        int rows = 0;
        const TAVRO3_ObsStruct* firstObs = nullptr;
        int firstRow = 0;  // in the tally grid
    };
    // True when the stand's plots are still those shown, by address, name,
    // rows and first row's address.
    static bool SamePlots(const TAVRO3_StandStruct* stand, const std::vector<ShownPlot>& shown);
    // The stand's plots as the grid shows them, the first row being 1.
    static std::vector<ShownPlot> PlotsOf(const TAVRO3_StandStruct* stand);
    // What the plot combo's items were made from, so that the combo is made
    // again only when one would read differently.
    struct
    {
        const TAVRO3_StandStruct* stand = nullptr;
        std::vector<ShownPlot> plots;
        QFont font;
        const QStyle* style = nullptr;
    } m_plotCombo;
    // The tally grid's rows by plot at its last fill, which plot is coloured,
    // the width of the plot column and the grid's rows revision then. Dropped
    // (stand null) by every edit and every update from the document, so that
    // the next fill checks every row again.
    struct
    {
        const TAVRO3_StandStruct* stand = nullptr;
        std::vector<ShownPlot> plots;
        const TAVRO3_PlotStruct* coloured = nullptr;
        int rowCount = 0;
        int plotColumnWidth = 0;
        QFont font;
        quint64 gridRevision = 0;
    } m_tallyRows;
    QString m_introText;
    bool m_plotSizeGuard = false;
    // While the plot size is typed: the stand typed for (compared, never
    // read), its size before and whether the document was unchanged then.
    // A text that is not plain leaves the stand that size.
    const void* m_plotSizeStand = nullptr;
    double m_plotSizeKept = 0;
    bool m_plotSizeKeptClean = false;
    // Set while the view writes its controls, whose change signals then are no edits.
    bool m_loading = false;
    int m_innerTab = 0;
    int m_createChoice = 0;
    CTabCtrlPlus* m_standTabs = nullptr;
    CTabCtrlPlus* m_innerTabs = nullptr;
    CGridCtrlPlus* m_tallyGrid = nullptr;
    CGridCtrlPlus* m_treatmentGrid = nullptr;
    CGridCtrlPlus* m_sourceGrid = nullptr;
    CRowRecords<TAVRO3_StandStruct> m_sourceRows;
    CRowRecords<TAVRO3_SpeciesStruct> m_treatmentRows;  // the treatment grid's species
    CRowRecords<TAVRO3_ObsStruct> m_tallyObs;           // the tally grid's rows
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QDateEdit* m_tallyDate = nullptr;
    QLineEdit* m_plotSize = nullptr;
    QComboBox* m_units = nullptr;
    QComboBox* m_siteIndex = nullptr;
    QComboBox* m_plots = nullptr;
    // "+Add+": the stands read from a file, the one chosen to copy from, and
    // the guard that is set while the file dialog is open.
    CTAVRO3DataStructs* m_importData = nullptr;
    CStandRef m_sourceStand;
    bool m_fileDialogOpen = false;
    CGridImageList m_images{QSize(12, 12)};
    bool m_imagesMade = false;
};
