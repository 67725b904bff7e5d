#pragma once
// "Regeneration Model": the knowledgebase and crown-competition variant of
// one stand, and the other stands to give the same two. The dialog changes
// nothing itself; its opener stores what was chosen after OK.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "views/common/ViewControls.h"

#include <QHash>
#include <QString>

class CComboBoxCtrl;
class CTAVRO3DataStructs;
class QAbstractButton;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
struct CCF_VariantStruct;
struct TAVRO3_StandStruct;
struct TAVRO3_KnowledgebaseStruct;

class CDialogModel : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogModel(QWidget* parent = nullptr);

    // Takes the stand's data object, knowledgebase and variant; a stand
    // without variant starts with the variant of code "QV" when there is one.
    void Open(CTAVRO3DataStructs* data, TAVRO3_StandStruct* stand);

    // Finds the controls, connects them and lays them out; a first opening
    // (no rectangle in the profile) shows all of it, centred on the view.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void FillKnowledgebaseCombo();
    void FillStandList();
    void OnSelChangeKnowledgebase();
    void OnSelChangeVariant();
    // The options combo's list and what its items do.
    void OnOptionsDropDown();
    void OnOptionsCloseUp();
    void OnApplyClicked();

    CTAVRO3DataStructs* m_pData = nullptr;
    QString m_strMessage;
    CKnowledgebasePointer m_pKnowledgebase;
    CCF_VariantStruct* m_pVariant = nullptr;
    CStandPointer m_pStand;
    QHash<TAVRO3_StandStruct*, bool> m_stands;  // the other stands chosen
    bool m_bApply = false;

private:
    void OnStandChecked(QListWidgetItem* item);
    TAVRO3_StandStruct* ItemStand(const QListWidgetItem* item) const;
    bool m_bLoading = false;

    QLabel* m_intro = nullptr;
    QComboBox* m_knowledgebaseCombo = nullptr;
    QComboBox* m_variantCombo = nullptr;
    QAbstractButton* m_applyBox = nullptr;
    CComboBoxCtrl* m_optionsCombo = nullptr;
    QListWidget* m_standList = nullptr;  // the check-list of the other stands
    // The records the items show; an item's data is its key here.
    CRowRecords<TAVRO3_StandStruct> m_listedStands;
    CRowRecords<TAVRO3_KnowledgebaseStruct> m_listedKnowledgebases;
};
