/*
 * Edits a tick and a mortality value for each size class, and picks the species records they are
 * meant for. The ticks and values live in m_flags and m_values; handlers change these and call
 * UpdateData(false), which redraws the boxes and works out again which species already match. On
 * OK, DoDataExchange checks the typed values, the classes and the species in that order, then
 * fills m_bySymbol. The records themselves are not written here; applying the values is left to
 * the caller. m_refilling marks changes made by the code, so that handlers can ignore the signals
 * they cause.
 */
#include "views/stand/DialogStandTreatment.h"

#include "model/Records.h"
#include "model/RowColumns.h"
#include "platform/Messages.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <algorithm>
#include <array>

namespace Id = Res::TreatmentDlg;

namespace {

const QString kPlacementEntry = QStringLiteral("Stand Treatment Dialog");
constexpr int kRecordRole = Qt::UserRole;

// Reaches the class's field through the column's pointer to member, so each treated column must
// hold a double. The reference refers to the record itself.
double& ClassValue(TAVRO3_TreatmentStruct* t, int index)
{
    return t->*CDialogStandTreatment::ClassColumn(index).member.decimal;
}

double ClassValue(const TAVRO3_TreatmentStruct* t, int index)
{
    // The cast lets both overloads share one lookup; the value is only read and returned as a
    // copy.
    return ClassValue(const_cast<TAVRO3_TreatmentStruct*>(t), index);
}

QString ClassText(int index, double value)
{
    return FormatDouble(RowColumnFormat(CDialogStandTreatment::ClassColumn(index), ColumnPlace::Grid),
                        value);
}

// The class of a control id, -1 for none.
int ClassOf(int id)
{
    // The three id arrays run in parallel, so the position found in one of them is the class index
    // for all the others.
    for (int i = 0; i < CDialogStandTreatment::kClassCount; ++i)
        if (id == CDialogStandTreatment::kCheckIds[i] || id == CDialogStandTreatment::kEditIds[i]
            || id == CDialogStandTreatment::kSpinIds[i])
            return i;
    return -1;
}

}  // namespace

CDialogStandTreatment::CDialogStandTreatment(QWidget* parent)
    : CResizableDialog(Res::IDD_STAND_TREATMENT, kPlacementEntry,
                       QStringLiteral("DialogStandTreatment.pdf"), QSize(400, 300), parent)
{
}

CDialogStandTreatment::~CDialogStandTreatment() = default;

const RowColumn<TAVRO3_TreatmentStruct>& CDialogStandTreatment::ClassColumn(int index)
{
    // The column pointers are looked up once, on first use, and kept for later calls. The index is
    // not checked, so callers must pass 0 to kClassCount - 1.
    static const auto columns = [] {
        std::array<const RowColumn<TAVRO3_TreatmentStruct>*, kClassCount> c{};
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = ColumnOfSource(kTreatmentColumns, kTreatedSources[i].source);
        return c;
    }();
    return *columns[size_t(index)];
}

bool CDialogStandTreatment::MatchesValues(const TAVRO3_TreatmentStruct* record) const
{
    if (!record)
        return false;
    // Classes without a tick are skipped, so with no tick at all every record matches; callers
    // therefore test for a ticked class as well. The comparison is exact, without tolerance.
    for (int i = 0; i < kClassCount; ++i)
        if (m_flags[i] && ClassValue(record, i) != m_values[i])
            return false;
    return true;
}

void CDialogStandTreatment::DoDataExchange(CDataExchange* pDX)
{
    QListWidget* list = m_list;
    if (pDX->m_bSaveAndValidate) {
        // Each ticked class's box is read first, as it shows (OK by Enter
        // leaves no box): what is not plainly a probability is refused.
        for (int i = 0; i < kClassCount; ++i) {
            // Stops at the first refused box, which gets the focus. Classes before it have already
            // had their typed values taken into m_values.
            if (m_flags[i] && !TakeTypedValue(i)) {
                pDX->PrepareCtrl(kEditIds[i]);
                pDX->Fail();
                return;
            }
        }
        if (std::none_of(std::begin(m_flags), std::end(m_flags), [](bool f) { return f; })) {
            pDX->PrepareCtrl(Id::SmallCheck);
            MessageBox(QStringLiteral("Check the size-classes you wish to set and enter the "
                                      "probability of mortality in the corresponding edit-box."),
                       Msg::Ok, this);
            pDX->Fail();
            return;
        }
        QList<TAVRO3_TreatmentStruct*> ticked;
        // A missing list leaves ticked empty, so it ends in the same refusal as a list without
        // ticks.
        for (int i = 0; list && i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ticked.append(reinterpret_cast<TAVRO3_TreatmentStruct*>(
                    list->item(i)->data(kRecordRole).value<quintptr>()));
        if (ticked.isEmpty()) {
            pDX->PrepareCtrl(Id::Species);
            MessageBox(QStringLiteral("Then select the species from the list on the right."),
                       Msg::Ok, this);
            pDX->Fail();
            return;
        }
        // Reached only when all checks have passed, so a refused OK leaves m_bySymbol as it was.
        // Records without a species have no symbol to be stored under and are left out.
        m_bySymbol.clear();
        for (TAVRO3_TreatmentStruct* record : std::as_const(ticked))
            if (record && record->species)
                m_bySymbol.insert(record->species->symbol, record);
        return;
    }
    // Ticking rows below emits itemChanged, which must not reach OnSpeciesCheck. The rollback
    // restores the previous value on leaving, so nested use is possible.
    const QScopedValueRollback refilling(m_refilling, true);
    for (int i = 0; i < kClassCount; ++i) {
        if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(kCheckIds[i])))
            box->setChecked(m_flags[i]);
        SetDlgItemText(kEditIds[i], ClassText(i, m_values[i]));
    }
    if (QComboBox* copy = m_copy) {
        copy->clear();
        // The prompt carries 0 as its data, which is the address of no record; OnCopyCloseUp then
        // copies nothing for it.
        copy->addItem(QStringLiteral("Copy values from a species"), QVariant::fromValue<quintptr>(0));
        copy->setCurrentIndex(0);
    }
    if (list) {
        if (list->count() == 0) {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            for (const auto& record : m_records) {
                auto* item = new QListWidgetItem(
                    record->species ? record->species->commonName : QString(), list);
                item->setData(kRecordRole, QVariant::fromValue(quintptr(record.get())));
            }
            // Sorted as a list box sorts: without regard to case.
            SortListIgnoringCase(list);
        }
        // Without a ticked class there is nothing to compare, and all rows end up disabled and
        // unticked.
        const bool anyClass =
            std::any_of(std::begin(m_flags), std::end(m_flags), [](bool f) { return f; });
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const auto* record = reinterpret_cast<const TAVRO3_TreatmentStruct*>(
                item->data(kRecordRole).value<quintptr>());
            // A species that already has the values is ticked and disabled; one that differs is
            // unticked but can be ticked. With only the first class ticked at 0.5, a record
            // holding 0.5 there is locked with a tick and one holding 0.2 is open. Ticks are
            // worked out anew at each refresh, so a tick put by hand on a row that differs does
            // not survive UpdateData(false).
            const bool matches = anyClass && MatchesValues(record);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           | (anyClass && !matches ? Qt::ItemIsEnabled : Qt::NoItemFlags));
            item->setCheckState(matches ? Qt::Checked : Qt::Unchecked);
        }
    }
    EnableEdits();
    SetDlgItemText(Id::Intro, QStringLiteral("Check the size-classes you wish to set and enter the "
                                             "probability of mortality in the corresponding "
                                             "edit-box.  ")
                                  + QStringLiteral("Then select the species from the list on the "
                                                   "right.  "));
    // This function runs at each refresh, but the filters need to be installed just once.
    if (!m_eventFiltersSet) {
        m_eventFiltersSet = true;
        for (int id : kEditIds)
            if (QWidget* edit = GetDlgItem(id))
                edit->installEventFilter(this);
    }
}

void CDialogStandTreatment::EnableEdits()
{
    for (int i = 0; i < kClassCount; ++i) {
        if (QWidget* w = GetDlgItem(kEditIds[i]))
            w->setEnabled(m_flags[i]);
        if (QWidget* w = GetDlgItem(kSpinIds[i]))
            w->setEnabled(m_flags[i]);
    }
}

void CDialogStandTreatment::OnClassCheck(int index)
{
    // The flag is flipped here rather than read from the button; the refresh then sets the button
    // to the flag, enables the edit and arrows, and matches the species again.
    m_flags[index] = !m_flags[index];
    UpdateData(false);
}

bool CDialogStandTreatment::TakeTypedValue(int index)
{
    // The treatment grid's rule: a percentage above 1, kept within 0..1.
    const QString text = GetDlgItemText(kEditIds[index]);
    // A scratch record takes the text, so the grid column's own parsing applies and m_values
    // changes only when the text is accepted.
    TAVRO3_TreatmentStruct typed;
    if (SetRowColumnText(ClassColumn(index), &typed, text)) {
        m_values[index] = ClassValue(&typed, index);
        return true;
    }
    // Not plainly a probability: the beep, the reason, and the box shows
    // the value kept again.
    ErrorBeep();
    QString why = RowColumnRefusal(ClassColumn(index), text);
    if (why.isEmpty())
        why = QStringLiteral("'") + text + QStringLiteral("' is not a probability");
    // The check box's caption tells the user which class is meant; the ampersand marking its
    // shortcut key is removed.
    if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(kCheckIds[index])))
        why += QStringLiteral(" (") + QString(box->text()).remove(QLatin1Char('&')) + QLatin1Char(')');
    // The old value is put back before the message opens, so the box already agrees with m_values
    // while the message is up.
    SetDlgItemText(kEditIds[index], ClassText(index, m_values[index]));
    MessageBox(why + QLatin1Char('.'), Msg::Ok | Msg::IconWarning, this);
    return false;
}

void CDialogStandTreatment::OnEditKillFocus(int index)
{
    // The result is not needed: after a refusal the old value stands, and in both cases the
    // refresh brings the boxes and species rows into line with m_values.
    TakeTypedValue(index);
    UpdateData(false);
}

void CDialogStandTreatment::OnSpinDelta(int index, int delta)
{
    // A delta of zero or less raises the value and a positive one lowers it. The clamp keeps a
    // probability: 0.95 goes up to 1.0 rather than 1.05, and 0.05 goes down to 0.
    m_values[index] = std::clamp(m_values[index] + (delta <= 0 ? 0.1 : -0.1), 0.0, 1.0);
    UpdateData(false);
}

void CDialogStandTreatment::OnCopyDropDown()
{
    QComboBox* copy = m_copy;
    if (!copy)
        return;
    // Clearing and refilling the box changes its current entry, which OnCopyCloseUp must not take
    // as a choice.
    const QScopedValueRollback refilling(m_refilling, true);
    copy->clear();
    std::vector<const TAVRO3_TreatmentStruct*> records;
    // The list is built at each opening from records with at least one class above 0; the break
    // keeps a record with several such classes from being listed twice.
    for (const auto& record : m_records)
        for (int i = 0; i < kClassCount; ++i)
            if (ClassValue(record.get(), i) > 0) {
                records.push_back(record.get());
                break;
            }
    std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
        return a->species->commonName < b->species->commonName;
    });
    for (const TAVRO3_TreatmentStruct* record : records)
        copy->addItem(record->species->commonName, QVariant::fromValue(quintptr(record)));
}

void CDialogStandTreatment::CopyValuesFrom(const TAVRO3_TreatmentStruct* record)
{
    if (!record)
        return;
    // Replaces the ticks and values of all classes, not just the ones above 0. A record with 0.3,
    // 0, 0 and 1 ticks the first and last class and clears the two between them.
    for (int i = 0; i < kClassCount; ++i) {
        m_values[i] = ClassValue(record, i);
        m_flags[i] = m_values[i] > 0;
    }
}

// Connected to both closedUp and activated, so one choice may arrive twice. The first call's
// refresh puts the box back to its prompt, and the second then finds 0 and copies nothing.
void CDialogStandTreatment::OnCopyCloseUp()
{
    QComboBox* copy = m_copy;
    if (!copy || m_refilling || copy->currentIndex() < 0)
        return;
    const auto record = copy->currentData().value<quintptr>();
    // Only the records of this dialog.
    for (const auto& r : m_records)
        if (quintptr(r.get()) == record)
            CopyValuesFrom(r.get());
    UpdateData(false);
}

void CDialogStandTreatment::OnSpeciesDblClick()
{
    QListWidget* list = m_list;
    if (!list || !list->currentItem())
        return;
    CopyValuesFrom(reinterpret_cast<const TAVRO3_TreatmentStruct*>(
        list->currentItem()->data(kRecordRole).value<quintptr>()));
    // After the refresh the double-clicked species matches its own values, so it shows as ticked
    // if it has a class above 0.
    UpdateData(false);
}

void CDialogStandTreatment::OnSpeciesCheck()
{
    QListWidget* list = m_list;
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item)
        return;
    const auto* record =
        reinterpret_cast<const TAVRO3_TreatmentStruct*>(item->data(kRecordRole).value<quintptr>());
    const bool anyClass =
        std::any_of(std::begin(m_flags), std::end(m_flags), [](bool f) { return f; });
    // A species that already has the chosen values keeps its tick: unticking it is undone here.
    // The guard stops the setCheckState call from leading back into this function.
    if (anyClass && MatchesValues(record) && item->checkState() != Qt::Checked) {
        const QScopedValueRollback refilling(m_refilling, true);
        item->setCheckState(Qt::Checked);
    }
}

bool CDialogStandTreatment::OnInitDialog()
{
    // The pointers are set and the signals connected before the base class runs, because
    // DoDataExchange needs m_copy and m_list to fill them.
    m_copy = qobject_cast<CComboBoxCtrl*>(GetDlgItem(Id::CopyFrom));
    m_list = qobject_cast<QListWidget*>(GetDlgItem(Id::Species));
    for (int i = 0; i < kClassCount; ++i) {
        if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(kCheckIds[i])))
            ConnectControl(box, &QAbstractButton::clicked, this, [this, i] { OnClassCheck(i); });
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(kSpinIds[i])))
            ConnectControl(spin, &CSpinButtonCtrl::deltaPos, this,
                           [this, i](int delta) { OnSpinDelta(i, delta); });
    }
    if (CComboBoxCtrl* copy = m_copy) {
        ConnectControl(copy, &CComboBoxCtrl::droppedDown, this,
                       &CDialogStandTreatment::OnCopyDropDown);
        ConnectControl(copy, &CComboBoxCtrl::closedUp, this, &CDialogStandTreatment::OnCopyCloseUp);
        ConnectControl(copy, &QComboBox::activated, this, &CDialogStandTreatment::OnCopyCloseUp);
    }
    if (QListWidget* list = m_list) {
        ConnectControl(list, &QListWidget::itemChanged, this, [this] {
            if (!m_refilling)
                OnSpeciesCheck();
        });
        ConnectControl(list, &QListWidget::currentRowChanged, this,
                       &CDialogStandTreatment::EnableEdits);
        ConnectControl(list, &QListWidget::itemDoubleClicked, this,
                       &CDialogStandTreatment::OnSpeciesDblClick);
    }

    // The edits hold a percentage; the arrows are as high as the edits.
    for (int i = 0; i < kClassCount; ++i) {
        QWidget* edit = GetDlgItem(kEditIds[i]);
        if (edit)
            edit->setMaximumWidth(edit->minimumSizeHint().width()
                                  + edit->fontMetrics().horizontalAdvance(QStringLiteral("100.0")));
        if (QWidget* spin = GetDlgItem(kSpinIds[i]))
            spin->setFixedSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                               edit ? edit->sizeHint().height() : spin->sizeHint().height());
    }

    CResizableDialog::OnInitDialog();
    return true;
}

bool CDialogStandTreatment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
        // Another window or a menu taking the focus leaves the box as typed
        // (OK reads it); so does the dialog closing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const int index = ClassOf(GetControlId(static_cast<QWidget*>(watched)));
        // Only the class edits lead to a value being taken. The visibility test covers closing,
        // when the dialog is already hidden as the focus goes.
        if (index >= 0 && !m_refilling && isVisible() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            OnEditKillFocus(index);
    }
    // The event is passed on after the value is taken, so the edit still handles its own loss of
    // focus.
    return CResizableDialog::eventFilter(watched, event);
}
