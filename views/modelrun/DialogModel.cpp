/*
 * Lets the user pick a knowledgebase and a variant for one stand and tick other stands that are to
 * get the same. Open must come before the dialog loads, because the load fills the lists from the
 * data object it stores. The handlers put each choice into the members at once, and DoDataExchange
 * shows the members in the controls again. The set of chosen stands, not the check marks, is the
 * record of what is ticked.
 */
#include "views/modelrun/DialogModel.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/RecordEvents.h"
#include "platform/Profile.h"
#include "platform/ui/ConnectControl.h"
#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"
#include "views/modelrun/ModelRunControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <algorithm>

namespace {

namespace Id = Res::ModelDlg;

const QString kPlacementEntry = QStringLiteral("Model settings");
const QString kNoKnowledgebase = QStringLiteral("~ don't assign a knowledgebase ~");
const QString kOptionsPrompt = QStringLiteral("Click here for options");

}  // namespace

CDialogModel::CDialogModel(QWidget* parent)
    : CResizableDialog(Res::IDD_MODEL, kPlacementEntry, QStringLiteral("DialogModel.pdf"),
                       QSize(300, 300), parent)
{
}

void CDialogModel::Open(CTAVRO3DataStructs* data, TAVRO3_StandStruct* stand)
{
    m_pData = data;
    m_pStand = stand;
    m_pKnowledgebase = stand ? stand->knowledgebase : nullptr;
    m_pVariant = stand ? stand->ccfVariant : nullptr;
    m_strMessage = QStringLiteral(
        "Select the knowledgebase and JYR variant to use for this stand.  "
        "You can apply these settings to other stands by using the list at the bottom.  ");
    // Only a stand without a variant gets this default. If the data has no variant of that code
    // the lookup gives null, and the variant combo then shows no selection.
    if (!m_pVariant && data)
        m_pVariant = data->ccfVariantsByCode.value(QStringLiteral("QV"));
    if (!data)
        return;
    // A stand that goes while the dialog is open is never chosen: a new one
    // may come at its address. The references forget their records themselves.
    CRecordEvents* events = data->events.get();
    // The chosen stands are kept as bare pointers, so a removed stand has to be taken out here
    // before its address can be used again.
    connect(events, &CRecordEvents::standRemoved, this,
            [this](TAVRO3_StandStruct* gone) { m_stands.remove(gone); });
    // With the whole data replaced none of the chosen stands can be kept. The null data pointer
    // also stops later loads from filling the lists.
    connect(events, &CRecordEvents::dataReplaced, this, [this] {
        m_pData = nullptr;
        m_stands.clear();
    });
}

bool CDialogModel::OnInitDialog()
{
    m_intro = Control<QLabel>(this, Id::Intro);
    m_knowledgebaseCombo = Control<QComboBox>(this, Id::Knowledgebase);
    m_variantCombo = Control<QComboBox>(this, Id::Variant);
    m_applyBox = Control<QAbstractButton>(this, Id::Apply);
    m_optionsCombo = Control<CComboBoxCtrl>(this, Id::Options);
    m_standList = Control<QListWidget>(this, Id::StandList);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    // Nothing is connected unless every control was found, so handlers that use their combo
    // without a check can't run with a null one.
    if (!m_intro || !m_knowledgebaseCombo || !m_variantCombo || !m_applyBox || !m_optionsCombo ||
        !m_standList || !ok || !cancel)
        return CResizableDialog::OnInitDialog();

    // QComboBox::activated and QAbstractButton::clicked come from the user's actions only. Setting
    // an index or a check mark during a load therefore doesn't call these handlers.
    ConnectControl(m_knowledgebaseCombo, &QComboBox::activated, this,
                   &CDialogModel::OnSelChangeKnowledgebase);
    ConnectControl(m_variantCombo, &QComboBox::activated, this, &CDialogModel::OnSelChangeVariant);
    ConnectControl(m_applyBox, &QAbstractButton::clicked, this, &CDialogModel::OnApplyClicked);
    ConnectControl(m_optionsCombo, &CComboBoxCtrl::droppedDown, this,
                   &CDialogModel::OnOptionsDropDown);
    ConnectControl(m_optionsCombo, &CComboBoxCtrl::closedUp, this, &CDialogModel::OnOptionsCloseUp);
    ConnectControl(m_optionsCombo, &QComboBox::activated, this, &CDialogModel::OnOptionsCloseUp);
    ConnectControl(m_standList, &QListWidget::itemChanged, this, &CDialogModel::OnStandChecked);

    // The combos take the width of their items once filled by the first load.
    return CResizableDialog::OnInitDialog();
}

void CDialogModel::FillKnowledgebaseCombo()
{
    QComboBox* combo = m_knowledgebaseCombo;
    // The combo is filled on the first load only. Later loads keep the items, and with them the
    // keys handed out for the knowledgebases.
    if (!combo || combo->count() > 0)
        return;
    m_listedKnowledgebases.Reset(m_pData);
    // This item has to stay first: DoDataExchange selects index 0 when the stand has no
    // knowledgebase.
    combo->addItem(kNoKnowledgebase, QVariant::fromValue(quintptr(0)));
    if (m_pData)
        for (const auto& kb : m_pData->knowledgebases)
            combo->addItem(kb->name, QVariant::fromValue(m_listedKnowledgebases.Add(kb.get())));
    SetComboDroppedWidth(this, Id::Knowledgebase);
    KeepItemsWidth(combo);
}

void CDialogModel::FillStandList()
{
    QListWidget* list = m_standList;
    if (!list || !m_pData)
        return;
    // Setting check states would emit itemChanged, and OnStandChecked would then flip the very
    // choices being shown.
    const QSignalBlocker quiet(list);
    // The first call builds the list and leaves out the dialog's own stand. Later calls only set
    // the check marks again from m_stands, so the items and their keys stay as they were.
    if (list->count() == 0) {
        m_listedStands.Reset(m_pData);
        const TAVRO3_StandStruct* own = m_pStand;
        for (const auto& stand : m_pData->stands) {
            if (stand.get() == own)
                continue;
            // Made whole before it joins the list: the list then takes
            // one insertion per stand, not a change for each setting too.
            auto* item = new QListWidgetItem(stand->name);
            item->setData(Qt::UserRole, QVariant::fromValue(m_listedStands.Add(stand.get())));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m_stands.contains(stand.get()) ? Qt::Checked : Qt::Unchecked);
            list->addItem(item);
        }
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // A key that no longer gives a stand leaves its item in the list, unchecked.
        TAVRO3_StandStruct* stand = ItemStand(item);
        item->setCheckState(stand && m_stands.contains(stand) ? Qt::Checked : Qt::Unchecked);
    }
}

TAVRO3_StandStruct* CDialogModel::ItemStand(const QListWidgetItem* item) const
{
    return item ? m_listedStands.At(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void CDialogModel::DoDataExchange(CDataExchange* pDX)
{
    // Saving reads just the apply box, since the handlers have already stored the other choices in
    // the members.
    if (pDX->m_bSaveAndValidate) {
        if (auto* box = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(Id::Apply)))
            m_bApply = box->isChecked();
        return;
    }
    m_bLoading = true;
    const TAVRO3_StandStruct* stand = m_pStand;
    setWindowTitle((stand ? stand->name : QString()) + QStringLiteral(": Model Settings"));
    FillKnowledgebaseCombo();
    if (QComboBox* combo = m_knowledgebaseCombo) {
        const TAVRO3_KnowledgebaseStruct* kb = m_pKnowledgebase;
        // A knowledgebase whose name isn't in the combo gives -1, which shows no selection rather
        // than the "don't assign" item.
        const int index = kb ? combo->findText(kb->name, Qt::MatchExactly) : 0;
        combo->setCurrentIndex(index);
    }
    if (QComboBox* combo = m_variantCombo) {
        // The pointers are sorted in a vector of their own, so the order of the document's
        // variants isn't touched. Names that differ only in case keep the order they had there.
        if (combo->count() == 0 && m_pData) {
            std::vector<CCF_VariantStruct*> variants;
            for (const auto& v : m_pData->ccfVariants)
                variants.push_back(v.get());
            // The list keeps its items sorted by name.
            std::stable_sort(variants.begin(), variants.end(),
                             [](const CCF_VariantStruct* a, const CCF_VariantStruct* b) {
                                 return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
                             });
            for (CCF_VariantStruct* v : variants)
                combo->addItem(v->name, QVariant::fromValue(quintptr(v)));
            SetComboDroppedWidth(this, Id::Variant);
            KeepItemsWidth(combo);
        }
        combo->setCurrentIndex(m_pVariant ? combo->findText(m_pVariant->name, Qt::MatchExactly) : -1);
    }
    if (QComboBox* options = m_optionsCombo) {
        // Each load puts the single prompt item back. Its data is 0, which OnOptionsCloseUp takes
        // as nothing to do.
        options->clear();
        options->addItem(kOptionsPrompt, 0);
        options->setCurrentIndex(0);
        options->setEnabled(m_bApply);
    }
    FillStandList();
    if (m_standList)
        m_standList->setEnabled(m_bApply);
    if (m_applyBox)
        m_applyBox->setChecked(m_bApply);
    SetDlgItemText(Id::Intro, m_strMessage);
    m_bLoading = false;
}

void CDialogModel::OnSelChangeKnowledgebase()
{
    m_pKnowledgebase =
        m_listedKnowledgebases.At(m_knowledgebaseCombo->currentData().value<quintptr>());
}

void CDialogModel::OnSelChangeVariant()
{
    m_pVariant = reinterpret_cast<CCF_VariantStruct*>(m_variantCombo->currentData().value<quintptr>());
}

void CDialogModel::OnApplyClicked()
{
    // The flag is flipped, not read from the box. The load that follows sets the box to the flag
    // and enables or disables the options and the stand list to match.
    m_bApply = !m_bApply;
    UpdateData(false);
}

void CDialogModel::OnOptionsDropDown()
{
    QComboBox* options = m_optionsCombo;
    if (!options)
        return;
    // The prompt is swapped for the real choices just as the list opens, without signals from the
    // clearing and refilling.
    const QSignalBlocker quiet(options);
    options->clear();
    // Both this item and the separator carry 0, so picking either changes no stand. The numbers 1
    // to 3 are the actions that OnOptionsCloseUp carries out.
    options->addItem(QStringLiteral("naw- forget it (cancel)"), 0);
    options->addItem(QStringLiteral("-----------------------"), 0);
    options->addItem(QStringLiteral("select all stands"), 1);
    options->addItem(QStringLiteral("clear selections"), 2);
    options->addItem(QStringLiteral("invert selections"), 3);
    // With no current item, closing the list without a pick is read as action 0.
    options->setCurrentIndex(-1);
}

void CDialogModel::OnOptionsCloseUp()
{
    QComboBox* options = m_optionsCombo;
    QListWidget* list = m_standList;
    if (!options || !list)
        return;
    // This runs on both closedUp and activated. Once a call has carried out an action, UpdateData
    // puts the prompt with data 0 back, so a second call for the same pick finds nothing to do.
    // Without that, an inversion could be undone by its repeat.
    const int action = options->currentIndex() >= 0 ? options->currentData().toInt() : 0;
    if (action >= 1 && action <= 3) {
        for (int i = 0; i < list->count(); ++i) {
            TAVRO3_StandStruct* stand = ItemStand(list->item(i));
            if (!stand)
                continue;
            // Action 1 adds every stand, action 2 removes every one, and action 3 adds those
            // missing and removes the rest. With A, B and C listed and only A chosen, inverting
            // leaves B and C chosen.
            if (action == 1 || (action == 3 && !m_stands.contains(stand)))
                m_stands.insert(stand, true);
            else
                m_stands.remove(stand);
        }
    }
    // The load runs even when nothing was picked, because the prompt has to return and the check
    // marks have to follow m_stands.
    UpdateData(false);
}

void CDialogModel::OnStandChecked(QListWidgetItem* item)
{
    if (m_bLoading || !item)
        return;
    TAVRO3_StandStruct* stand = ItemStand(item);
    if (!stand)
        return;
    // Membership is flipped without looking at the item's check state, so this relies on the check
    // marks and m_stands agreeing before the click. FillStandList brings them into line on each
    // load.
    if (m_stands.contains(stand))
        m_stands.remove(stand);
    else
        m_stands.insert(stand, true);
}
