#pragma once
// "Manage Plots": add, delete, insert and re-order the plots of a stand. The
// dialog works on rows of its own; the view applies them to the stand after
// OK, which renumbers every plot.

#include "views/common/ViewControls.h"

#include <QString>
#include <memory>
#include <vector>

class CDragListBoxPlus;
struct TAVRO3_PlotStruct;
struct TAVRO3_StandStruct;

struct DialogPlotsStruct
{
    TAVRO3_PlotStruct* plot = nullptr;  // none for a plot still to be made
    QString label;
    bool stays = true;                  // false once deleted
};

class CDialogPlots : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogPlots(QWidget* parent = nullptr);
    ~CDialogPlots() override;

    // Appends a row for a plot of the stand (or one still to be made).
    DialogPlotsStruct* AddRow(TAVRO3_PlotStruct* plot);
    // Rebuilds the stand's plots from the rows and names them 1, 2, ...;
    // false without a stand.
    bool ApplyToStand(TAVRO3_StandStruct* stand);

    const std::vector<std::unique_ptr<DialogPlotsStruct>>& Rows() const { return m_rows; }
    QString m_introText;
    TAVRO3_PlotStruct* m_currentPlot = nullptr;
    bool IsModified() const { return m_modified; }

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void UpdateButtons();
    void OnSelChange();
    void OnDropped();
    void SyncRowsFromList();
    void OnAdd();
    void OnDelete();
    void OnInsert();
    void OnInsertAt(bool after);
    void OnInsertBefore() { OnInsertAt(false); }
    void OnInsertAfter() { OnInsertAt(true); }

private:
    std::unique_ptr<DialogPlotsStruct> MakeRow(TAVRO3_PlotStruct* plot) const;
    DialogPlotsStruct* SelectedRow() const;
    void FillList();
    void SelectRow(const DialogPlotsStruct* row);

    std::vector<std::unique_ptr<DialogPlotsStruct>> m_rows;
    bool m_modified = false;
    bool m_orderChanged = false;
    bool m_insertMode = false;
    CDragListBoxPlus* m_list = nullptr;
};
