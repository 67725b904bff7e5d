#pragma once
// "New Seedlings": tick the species that may arrive in the stand as new seedlings.

#include "views/common/ViewControls.h"

#include <QHash>
#include <vector>

class QListWidget;
class QListWidgetItem;
struct TAVRO3_SpeciesStruct;

class CDialogStandNewSeed : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogStandNewSeed(QWidget* parent = nullptr);

    // Filled by the view: the species to offer and the ticked ones (absent
    // means not ticked); read back after OK.
    std::vector<TAVRO3_SpeciesStruct*> m_species;
    QHash<TAVRO3_SpeciesStruct*, bool> m_ticks;

    QListWidget* List() const { return m_list; }

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCheckChange(QListWidgetItem* changed);

private:
    QListWidget* m_list = nullptr;
    bool m_checking = false;
};
