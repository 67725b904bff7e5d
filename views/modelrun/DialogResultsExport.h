#pragma once
// "Export TAVRO Results to JYR": a stand's results as a keyword component
// file for the growth simulator, in the species codes of a chosen regional
// variant, with a preview of the file.

#include "model/RecordRef.h"
#include "views/common/ViewControls.h"

#include <QString>
#include <QStringList>

class JYR_VariantTable;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
struct JYR_VariantStruct;
struct TAVRO3_StandStruct;

class CDialogResultsExport : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogResultsExport(QWidget* parent = nullptr);
    // Keeps the chosen variant's code in the profile.
    ~CDialogResultsExport() override;

    // Finds the controls, connects them and lays them out; a first opening
    // (no rectangle in the profile) shows all of it, centred on the view.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void FillVariantCombo();
    void UpdatePreview();
    // The file text for the chosen variant; empty without one. *lostFields
    // (optional) gets the fields that lose characters in the file.
    QString GetKeywordFileText(QStringList* lostFields = nullptr) const;
    void OnFile();
    void OnOpenFolder();
    void OnSelChangeVariant();

    const JYR_VariantTable* m_pVariants = nullptr;
    const JYR_VariantStruct* m_pVariant = nullptr;
    CStandPointer m_pStand;
    QString m_strDocumentPath;
    QString m_strMessage;
    QString m_strOutputFile;

private:
    QLabel* m_outputFileText = nullptr;
    QAbstractButton* m_openFolder = nullptr;
    QComboBox* m_variantCombo = nullptr;
    QPlainTextEdit* m_preview = nullptr;
};
