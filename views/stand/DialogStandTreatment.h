#pragma once
// "Stand Treatment" (the Quick set button): sets chosen mortalities for
// chosen size classes of chosen species in one step.

#include "model/Records.h"
#include "model/StemSources.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QListWidget;
template <class Row>
struct RowColumn;

class CDialogStandTreatment : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogStandTreatment(QWidget* parent = nullptr);
    ~CDialogStandTreatment() override;

    // A row of controls for each treated size class, in the order of
    // kTreatedSources: its treatment column gives the value, its format and
    // the editor's rule.
    static constexpr int kClassCount = int(kTreatedSources.size());
    static const RowColumn<TAVRO3_TreatmentStruct>& ClassColumn(int index);
    // Ids of each class's check box, edit and spin button.
    static constexpr int kCheckIds[] = {
        Res::TreatmentDlg::SmallCheck, Res::TreatmentDlg::MediumCheck,
        Res::TreatmentDlg::LargeCheck, Res::TreatmentDlg::StumpCheck};
    static constexpr int kEditIds[] = {
        Res::TreatmentDlg::SmallEdit, Res::TreatmentDlg::MediumEdit,
        Res::TreatmentDlg::LargeEdit, Res::TreatmentDlg::StumpEdit};
    static constexpr int kSpinIds[] = {
        Res::TreatmentDlg::SmallSpin, Res::TreatmentDlg::MediumSpin,
        Res::TreatmentDlg::LargeSpin, Res::TreatmentDlg::StumpSpin};
    static_assert(std::size(kCheckIds) == kClassCount && std::size(kEditIds) == kClassCount &&
                      std::size(kSpinIds) == kClassCount,
                  "a check box, edit and spin button for each treated class");

    // Working records (no owner), one per species, filled by the view.
    std::vector<std::unique_ptr<TAVRO3_TreatmentStruct>> m_records;
    // Records by PLANTS symbol; after OK exactly the ticked species.
    QHash<QString, TAVRO3_TreatmentStruct*> m_bySymbol;
    bool m_flags[kClassCount] = {};
    double m_values[kClassCount] = {};

    // True when every ticked class's value equals the record's mortality of it.
    bool MatchesValues(const TAVRO3_TreatmentStruct* record) const;

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnClassCheck(int index);
    void OnEditKillFocus(int index);
    void OnSpinDelta(int index, int delta);
    void OnCopyDropDown();
    void OnCopyCloseUp();
    void OnSpeciesDblClick();
    void OnSpeciesCheck();
    void EnableEdits();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the class's box as typed; false (the value kept, the box showing
    // it again, the reason said) when the text is not plainly a probability.
    bool TakeTypedValue(int index);
    // Takes the record's class values and ticks the classes above 0.
    void CopyValuesFrom(const TAVRO3_TreatmentStruct* record);
    bool m_refilling = false;
    CComboBoxCtrl* m_copy = nullptr;  // "Copy values from a species"
    QListWidget* m_list = nullptr;    // the species

    bool m_eventFiltersSet = false;
};
