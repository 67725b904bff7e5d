#pragma once
// The species-code module: every species of the built-in list with the
// mnemonic and numeric codes the user gives it. Codes are typed into the
// grid, filled from a built-in code set, cleared, or imported from a file.
// A code belongs to one species of its kind: giving it to one takes it from
// the species that held it.

#include "model/RecordRef.h"
#include "app/TAVRO3FormView.h"
#include "views/common/RowRecords.h"

#include <QString>

class CComboBoxCtrl;
class CGridCtrlPlus;
class CTAVRO3DataStructs;
struct SpeciesCodeCounts;
struct TAVRO3_SpeciesStruct;

class CFormViewSpp : public CTAVRO3FormView
{
    Q_OBJECT
public:
    // Item data of the code-options combo's actions.
    enum Action : int {
        kClearMnemonics = 100,
        kTavroMnemonics = 101,
        kVarnekMnemonics = 102,
        kJyrQxMnemonics = 111,
        kJyrQwMnemonics = 112,
        kJyrQvMnemonics = 113,
        kImportMnemonics = 199,
        kClearNumeric = 200,
        kTavroNumeric = 201,
        kVarnekNumeric = 202,
        kZolNumeric = 203,
        kQobEastNumeric = 204,
        kQobWestNumeric = 205,
        kJyrQxNumeric = 211,
        kJyrQwNumeric = 212,
        kJyrQvNumeric = 213,
        kImportNumeric = 299,
    };

    explicit CFormViewSpp(QWidget* parent = nullptr);
    ~CFormViewSpp() override;

    CTAVRO3DataStructs* GetData() const;
    CGridCtrlPlus* GetGrid() const { return m_grid; }
    int GetSortColumn() const { return m_sortColumn; }
    // The species of a grid row; null for the heading or a row of a data
    // object that went.
    TAVRO3_SpeciesStruct* GetRowSpecies(int row) const;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EditCopy() override;
    void EditSelectAll() override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

    void FillSpeciesGrid();
    // Rebuilds the options list as it drops down.
    void FillOptionsCombo();
    // Runs the action of the chosen option.
    void OnOptionChosen();
    // The options list closed: the prompt comes back unless an option runs.
    void OnOptionsCloseUp();
    // The status bar describes the code columns.
    void OnCodeSelChange(int col);
    // A double click on a heading sorts by its column.
    void OnGridDblClick(int row, int col);
    void OnEndEditCode(int row, int col);
    // Sorts by the column whose heading was double-clicked and keeps it.
    void SortByColumn(int col);

    // Imports every code of one kind from a file the user picks. False when
    // nothing was read; the codes of that kind then stay as they were.
    bool ImportMnemonicCodes();
    bool ImportNumericCodes();

    // Readers of the code import: the sibling-file importers, with their
    // problems shown. Each reads into a temporary data object, storing codes
    // through SetMnemonic and SetNumericCode so that a code keeps one holder;
    // false when the file could not be read.
    // The counts, when asked for, are the codes the file itself gives.
    static bool ReadDefSpeciesCodes(const QString& path, CTAVRO3DataStructs* data,
                                    SpeciesCodeCounts* counts = nullptr);
    static bool ReadZolSpeciesCodes(const QString& path, CTAVRO3DataStructs* data,
                                    SpeciesCodeCounts* counts = nullptr);

private:
    bool ImportCodes(bool numeric);
    // Writes a row's two code columns from its species (numeric code as "%d").
    void WriteCodeCells(int row);
    int FindSpeciesRow(const TAVRO3_SpeciesStruct* species) const;

    QString m_introText;
    // The user answered No to an import's question: nothing changed.
    bool m_importDeclined = false;
    int m_sortColumn = 0;
    CGridCtrlPlus* m_grid = nullptr;
    CComboBoxCtrl* m_options = nullptr;
    // The data object the grid's rows were built for.
    CDataObjectRef m_rowsData;
    CRowRecords<TAVRO3_SpeciesStruct> m_rows;  // the grid's species, keyed by item data
};
