/*
 * Offers a checkable, sorted list of species and keeps the ticks in m_ticks, which the caller
 * fills before the dialog opens. DoDataExchange attaches the list, fills it once and shows the
 * ticks; OnCheckChange writes user changes straight back to m_ticks. m_checking is set while the
 * code itself changes items, so that the list's own signals are not taken for user input.
 */
#include "views/stand/DialogStandNewSeed.h"

#include "model/Records.h"
#include "platform/ui/ConnectControl.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"

#include <QListWidget>

namespace Id = Res::NewSeedDlg;

namespace {

const QString kPlacementEntry = QStringLiteral("Stand New Seedling Dialog");

constexpr int kSpeciesRole = Qt::UserRole;

// The item holds the bare address of the species, so the species must outlive the list.
TAVRO3_SpeciesStruct* SpeciesOf(const QListWidgetItem* item)
{
    return reinterpret_cast<TAVRO3_SpeciesStruct*>(item->data(kSpeciesRole).value<quintptr>());
}

}  // namespace

CDialogStandNewSeed::CDialogStandNewSeed(QWidget* parent)
    : CResizableDialog(Res::IDD_STAND_NEWSEED, kPlacementEntry,
                       QStringLiteral("DialogStandNewSeedling.pdf"), QSize(300, 300), parent)
{
}

void CDialogStandNewSeed::DoDataExchange(CDataExchange* pDX)
{
    // Nothing is read on saving, because OnCheckChange has already kept m_ticks up to date.
    if (pDX->m_bSaveAndValidate)
        return;
    if (!m_list) {
        DDX_Control(pDX, Id::Species, m_list);
        if (!m_list)
            return;
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        ConnectControl(m_list, &QListWidget::itemChanged, this,
                       &CDialogStandNewSeed::OnCheckChange);
    }
    // The signal is already connected, and filling or ticking an item emits itemChanged; without
    // this flag the refresh would run OnCheckChange.
    m_checking = true;
    if (m_list->count() == 0) {
        for (TAVRO3_SpeciesStruct* s : m_species) {
            auto* item = new QListWidgetItem(s->commonName, m_list);
            item->setData(kSpeciesRole, QVariant::fromValue(quintptr(s)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
        // Sorted as a list box sorts: without regard to case.
        SortListIgnoringCase(m_list);
    }
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setCheckState(m_ticks.value(SpeciesOf(item), false) ? Qt::Checked : Qt::Unchecked);
    }
    m_checking = false;
    SetDlgItemText(
        Id::Intro,
        QStringLiteral("The following is a list of species regenerating from seedlings that are "
                       "defined in the current knowledgebases.  ")
            + QStringLiteral("Select the species you with to include in the stand.  ")
            + QStringLiteral("If a certain species stochastically regenerates, a fractional fixed "
                             "number of individuals will be added to each plot in the stand "
                             "according to the knowledgebase parameters.  "));
}

void CDialogStandNewSeed::OnCheckChange(QListWidgetItem* changed)
{
    if (m_checking || !m_list || !changed)
        return;
    m_checking = true;
    // A tick on a selected item goes to every selected item.
    QList<QListWidgetItem*> items = m_list->selectedItems();
    if (!changed->isSelected())
        items = {changed};
    // With three items selected, ticking one gives three entries in m_ticks; the itemChanged
    // signals from the other two return at the m_checking test.
    for (QListWidgetItem* item : items) {
        item->setCheckState(changed->checkState());
        if (item->checkState() == Qt::Checked)
            m_ticks.insert(SpeciesOf(item), true);
        else
            m_ticks.remove(SpeciesOf(item));
    }
    m_checking = false;
}

bool CDialogStandNewSeed::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    return true;
}
