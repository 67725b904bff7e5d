#pragma once
// "Manage Plots": add, delete, insert and re-order the plots of a stand. The
// dialog works on rows of its own; the view applies them to the stand after
// OK, which renumbers every plot.

#include "model/RecordRef.h"
#include "views/common/ViewControls.h"

#include <QString>
#include <memory>
#include <vector>

class CDragListBoxPlus;
struct TAVRO3_PlotStruct;
struct TAVRO3_StandStruct;

struct DialogPlotsStruct
{
    CPlotRef plot;          // the stand's plot while it is one
    bool existing = false;  // made for a plot of the stand; else a plot still to be made
    QString label;
    bool stays = true;      // false once deleted, or once its plot went
    TAVRO3_PlotStruct* Plot() const { return plot.Get(); }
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
    CPlotRef m_currentPlot;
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
    // Rows whose plot went while the dialog is open leave the list.
    void OnPlotRemoved(const TAVRO3_PlotStruct* gone);

    std::vector<std::unique_ptr<DialogPlotsStruct>> m_rows;
    bool m_modified = false;
    bool m_orderChanged = false;
    bool m_insertMode = false;
    CDragListBoxPlus* m_list = nullptr;
    QMetaObject::Connection m_plotRemoved;
};
