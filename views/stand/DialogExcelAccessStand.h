#pragma once
// "Import Excel/Access Data": three tabs that take the user from an empty
// data-entry file (step 1), through filling it outside the program (step 2),
// to reading the filled file and previewing its stands (step 3). The caller
// takes the imported data object after OK.

#include "exchange/dataentry/ExcelAccessStand.h"
#include "views/common/ViewControls.h"

#include <QString>

class CGridCtrlPlus;
class CSplitterCtrl;
class CTabCtrlPlus;
class QComboBox;
class QListWidget;
struct TAVRO3_StandStruct;

class CDialogExcelAccessStand : public CResizableDialog, public CExcelAccessStand
{
    Q_OBJECT
public:
    explicit CDialogExcelAccessStand(QWidget* parent = nullptr);
    ~CDialogExcelAccessStand() override;

    QString m_introText;
    QString m_stepText;
    QString m_step2Text;
    int m_splitterPos = 0;
    // 0 create an empty file, 1 populate it, 2 import it.
    int m_step = 0;

    bool OnInitDialog() override;
    bool DestroyWindow() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSize(int cx, int cy) override;

    void OnSelchangeTab();
    void OnFileButton();
    void OnSelchangeUnits();
    void OnSelchangeStandList();
    void OnSplitterMoved();
    void FillStandList();
    void ShowStandPreview(const TAVRO3_StandStruct* stand);

    // The file dialog's filter: the current file type's entry first.
    QString FileFilter() const;

private:
    void ConnectControls();
    void SetUpTabs();
    void ShowPreviewMessage(const QString& text);
    bool PreviewShowsMessage() const;
    void FitPreviewMessage();
    QString Step1Notes() const;
    void ShowDlgItem(int id, bool visible, bool enabled = true);

    CTabCtrlPlus* m_tabs = nullptr;
    CGridCtrlPlus* m_preview = nullptr;
    CSplitterCtrl* m_splitter = nullptr;
    QComboBox* m_units = nullptr;     // plot size units of the empty file
    QListWidget* m_tables = nullptr;  // the stands (and warnings) read
    bool m_fileDialogOpen = false;
    QString m_emptyFilePath;  // the empty file chosen in step 1, kept over step 2
};
