#pragma once
// All parameters of one knowledgebase row in one form, and further species
// (checked singly or by genus) that receive rows with the same parameters.

#include "model/Records.h"
#include "views/common/RowRecords.h"
#include "views/kb/KbDialogBase.h"

#include <QHash>

class CComboBoxCtrl;
class QListWidget;
class QListWidgetItem;

class CDialogKbSpecies : public CKbDialogBase
{
    Q_OBJECT
public:
    explicit CDialogKbSpecies(QWidget* parent = nullptr);

    QString m_introText;
    // A copy of the edited row: its owner is the row's knowledgebase, its
    // species the row's species. Every control edits this copy.
    TAVRO3_KbSpeciesStruct m_row;
    // The species that shall have a row with these parameters, the edited one included.
    QHash<TAVRO3_SpeciesStruct*, bool> m_checked;
    int m_stumpMethod = 0;  // 0 constant probability, 1 logistic

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void FillSpeciesList();
    void FillRankCombos();
    void UpdateControlStates();
    void OnGenusDropDown();
    void OnGenusSelect();
    void OnSpeciesCheckChange(QListWidgetItem* changed);
    // The species dialog's "settings": the stump-sprout coefficients.
    void OnStumpSettings();
    // A rank chosen in a rank list.
    void OnRankSelect(int comboId);
    // The new-seedling or root-sucker probability typed.
    void OnProbabilityChange(int editId);
    // A probability field left: the number fields' plain texts taken (a
    // probability above 1 as percent, kept within 0..1).
    void OnProbabilityKillFocus(int editId);
    // The Constant or Logistic radio: 0 constant probability, 1 logistic.
    void OnStumpMethod(int method);
    // An up-down of a rank (up raises it) or of a count.
    void OnSpin(int upDownId, int delta);

    // Items of the genus list that select a genus: data, text, Latin name.
    struct Genus
    {
        int data;
        const char* text;
        const char* latin;
    };
    static const Genus kGenera[19];

private:
    int* RankOf(int comboOrUpDownId);
    // The member a number field edits.
    double* DecimalOf(int editId);
    int* CountOf(int editId);
    // Takes every number field whose text is plainly a value of its kind.
    void TakeTypedValues();
    // A probability field's typed value when it is plain, else the member's.
    double ShownProbability(int editId);
    // Writes the members into the controls; a number field whose text is not
    // plain keeps it.
    void Refill() { UpdateData(false); }
    int CheckedCount() const;
    // The species of a list item; null once its data object went.
    TAVRO3_SpeciesStruct* ItemSpecies(const QListWidgetItem* item) const;

    bool m_bFilling = false;
    CComboBoxCtrl* m_genus = nullptr;
    QListWidget* m_speciesList = nullptr;
    CRowRecords<TAVRO3_SpeciesStruct> m_listSpecies;  // the list's species, keyed by item data
};
