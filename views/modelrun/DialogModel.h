#pragma once
// "Regeneration Model": the knowledgebase and crown-competition variant of
// one stand, and the other stands to give the same two. The dialog changes
// nothing itself; its opener stores what was chosen after OK.

#include "views/common/ViewControls.h"

#include <QHash>
#include <QString>

class CTAVRO3DataStructs;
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

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnCommand(int controlId, int code) override;
    void OnSize(int cx, int cy) override;

    void FillKnowledgebaseCombo();
    void FillStandList();
    // The options list of combo 1217 and what its items do.
    void OnOptionsDropDown();
    void OnOptionsCloseUp();
    void OnApplyClicked();

    CTAVRO3DataStructs* m_pData = nullptr;
    QString m_strMessage;
    TAVRO3_KnowledgebaseStruct* m_pKnowledgebase = nullptr;
    CCF_VariantStruct* m_pVariant = nullptr;
    TAVRO3_StandStruct* m_pStand = nullptr;
    QHash<TAVRO3_StandStruct*, bool> m_stands;  // the other stands chosen
    bool m_bApply = false;


private:
    void OnStandChecked(int row);
    bool m_bLoading = false;
};
