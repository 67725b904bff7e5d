#include "views/modelrun/DialogModel.h"

#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/RecordEvents.h"
#include "platform/ui/DialogLayout.h"
#include "resources/Resources.h"
#include "views/modelrun/ModelRunControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

namespace {

const QString kNoKnowledgebase = QStringLiteral("~ don't assign a knowledgebase ~");
const QString kOptionsPrompt = QStringLiteral("Click here for options");

}  // namespace

CDialogModel::CDialogModel(QWidget* parent)
    : CResizableDialog(Res::IDD_MODEL, QStringLiteral("Model settings"),
                       QStringLiteral("DialogModel.pdf"), QSize(300, 300), parent)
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
    if (!m_pVariant && data)
        m_pVariant = data->ccfVariantsByCode.value(QStringLiteral("QV"));
    if (!data)
        return;
    // A record that goes while the dialog is open is never chosen: a new one
    // may come at its address.
    CRecordEvents* events = data->events.get();
    connect(events, &CRecordEvents::standRemoved, this, [this](TAVRO3_StandStruct* gone) {
        m_stands.remove(gone);
        if (gone == m_pStand)
            m_pStand = nullptr;
        if (auto* list = Control<QListWidget>(this, 1216))
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).value<quintptr>() == quintptr(gone))
                    list->item(i)->setData(Qt::UserRole, QVariant::fromValue(quintptr(0)));
    });
    connect(events, &CRecordEvents::knowledgebaseRemoved, this,
            [this](TAVRO3_KnowledgebaseStruct* gone) {
                if (gone == m_pKnowledgebase)
                    m_pKnowledgebase = nullptr;
                if (auto* combo = Control<QComboBox>(this, 1203)) {
                    const int at = combo->findData(QVariant::fromValue(quintptr(gone)));
                    if (at >= 0)
                        combo->setItemData(at, QVariant::fromValue(quintptr(0)));
                }
            });
    connect(events, &CRecordEvents::dataReplaced, this, [this] {
        m_pData = nullptr;
        m_pStand = nullptr;
        m_pKnowledgebase = nullptr;
        m_stands.clear();
    });
}

bool CDialogModel::OnInitDialog()
{
    if (auto* label = Control<QLabel>(this, 1009))
        label->setWordWrap(true);
    if (auto* list = Control<QListWidget>(this, 1216))
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem* item) { OnStandChecked(list->row(item)); });
    return CResizableDialog::OnInitDialog();
}

void CDialogModel::FillKnowledgebaseCombo()
{
    auto* combo = Control<QComboBox>(this, 1203);
    if (!combo || combo->count() > 0)
        return;
    combo->addItem(kNoKnowledgebase, QVariant::fromValue(quintptr(0)));
    if (m_pData)
        for (const auto& kb : m_pData->knowledgebases)
            combo->addItem(kb->name, QVariant::fromValue(quintptr(kb.get())));
    SetComboDroppedWidth(this, 1203);
}

void CDialogModel::FillStandList()
{
    auto* list = Control<QListWidget>(this, 1216);
    if (!list || !m_pData)
        return;
    const QSignalBlocker quiet(list);
    if (list->count() == 0) {
        for (const auto& stand : m_pData->stands) {
            if (stand.get() == m_pStand)
                continue;
            auto* item = new QListWidgetItem(stand->name, list);
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(stand.get())));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        auto* stand = reinterpret_cast<TAVRO3_StandStruct*>(item->data(Qt::UserRole).value<quintptr>());
        item->setCheckState(m_stands.contains(stand) ? Qt::Checked : Qt::Unchecked);
    }
}

void CDialogModel::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        if (auto* box = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(1215)))
            m_bApply = box->isChecked();
        return;
    }
    m_bLoading = true;
    setWindowTitle((m_pStand ? m_pStand->name : QString()) + QStringLiteral(": Model Settings"));
    FillKnowledgebaseCombo();
    if (auto* combo = Control<QComboBox>(this, 1203)) {
        const int index = m_pKnowledgebase ? combo->findText(m_pKnowledgebase->name, Qt::MatchExactly)
                                           : 0;
        combo->setCurrentIndex(index);
    }
    if (auto* combo = Control<QComboBox>(this, 1174)) {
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
            SetComboDroppedWidth(this, 1174);
        }
        combo->setCurrentIndex(m_pVariant ? combo->findText(m_pVariant->name, Qt::MatchExactly) : -1);
    }
    if (auto* options = Control<QComboBox>(this, 1217)) {
        options->clear();
        options->addItem(kOptionsPrompt, 0);
        options->setCurrentIndex(0);
        options->setEnabled(m_bApply);
    }
    FillStandList();
    if (QWidget* list = GetDlgItem(1216))
        list->setEnabled(m_bApply);
    if (auto* box = Control<QAbstractButton>(this, 1215))
        box->setChecked(m_bApply);
    SetDlgItemText(1009, m_strMessage);
    m_bLoading = false;
}

bool CDialogModel::OnCommand(int controlId, int code)
{
    switch (controlId) {
    case 1203:
        if (code == Cmd::SelChange) {
            auto* combo = Control<QComboBox>(this, 1203);
            m_pKnowledgebase = reinterpret_cast<TAVRO3_KnowledgebaseStruct*>(
                combo->currentData().value<quintptr>());
        }
        return true;
    case 1174:
        if (code == Cmd::SelChange) {
            auto* combo = Control<QComboBox>(this, 1174);
            m_pVariant = reinterpret_cast<CCF_VariantStruct*>(combo->currentData().value<quintptr>());
        }
        return true;
    case 1215:
        OnApplyClicked();
        return true;
    case 1217:
        if (code == Cmd::DropDown)
            OnOptionsDropDown();
        else if (code == Cmd::CloseUp || code == Cmd::SelChange)
            OnOptionsCloseUp();
        return true;
    default:
        return CResizableDialog::OnCommand(controlId, code);
    }
}

void CDialogModel::OnApplyClicked()
{
    m_bApply = !m_bApply;
    UpdateData(false);
}

void CDialogModel::OnOptionsDropDown()
{
    auto* options = Control<QComboBox>(this, 1217);
    if (!options)
        return;
    const QSignalBlocker quiet(options);
    options->clear();
    options->addItem(QStringLiteral("naw- forget it (cancel)"), 0);
    options->addItem(QStringLiteral("-----------------------"), 0);
    options->addItem(QStringLiteral("select all stands"), 1);
    options->addItem(QStringLiteral("clear selections"), 2);
    options->addItem(QStringLiteral("invert selections"), 3);
    options->setCurrentIndex(-1);
}

void CDialogModel::OnOptionsCloseUp()
{
    auto* options = Control<QComboBox>(this, 1217);
    auto* list = Control<QListWidget>(this, 1216);
    if (!options || !list)
        return;
    const int action = options->currentIndex() >= 0 ? options->currentData().toInt() : 0;
    if (action >= 1 && action <= 3) {
        for (int i = 0; i < list->count(); ++i) {
            auto* stand = reinterpret_cast<TAVRO3_StandStruct*>(
                list->item(i)->data(Qt::UserRole).value<quintptr>());
            if (action == 1 || (action == 3 && !m_stands.contains(stand)))
                m_stands.insert(stand, true);
            else
                m_stands.remove(stand);
        }
    }
    UpdateData(false);
}

void CDialogModel::OnStandChecked(int row)
{
    auto* list = Control<QListWidget>(this, 1216);
    if (m_bLoading || !list || row < 0)
        return;
    auto* stand = reinterpret_cast<TAVRO3_StandStruct*>(
        list->item(row)->data(Qt::UserRole).value<quintptr>());
    if (m_stands.contains(stand))
        m_stands.remove(stand);
    else
        m_stands.insert(stand, true);
}

void CDialogModel::OnSize(int cx, int cy)
{
    const int w = cx - 10;
    const auto place = [this](int id, int x, int y, int cw, int ch) {
        if (QWidget* c = GetDlgItem(id))
            c->setGeometry(x, y, std::max(cw, 1), std::max(ch, 1));
    };
    QWidget* message = GetDlgItem(1009);
    const int mh = std::max(48, message ? message->heightForWidth(w) : 0);
    const int y = mh - 48;
    place(1009, 5, 5, w, mh);
    place(1162, 5, y + 62, 100, 22);
    place(1203, 110, y + 60, w - 105, 24);
    place(1175, 5, y + 92, 100, 22);
    place(1174, 110, y + 90, w - 105, 24);
    place(1215, 5, y + 124, w, 22);
    place(1217, 5, y + 150, w, 24);
    place(1216, 5, y + 178, w, cy - y - 178 - 41);
    place(2, cx - 80, cy - 31, 75, 26);
    place(1, cx - 160, cy - 31, 75, 26);
}
