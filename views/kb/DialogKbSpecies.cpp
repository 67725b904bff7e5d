/*
 * Edits m_row, a copy of one knowledgebase row, and collects in m_checked the further species that
 * are to get the same parameters. Control handlers change m_row or m_checked and call Refill,
 * which runs DoDataExchange towards the controls; typed numbers stay in their fields until
 * TakeTypedValues or OK reads them. A handler that ends in a refill therefore takes the typed
 * values first, or the refill would write the older members over them. OK runs DoDataExchange the
 * other way: it converts the number fields, then checks ranges and the values that depend on each
 * other. m_bFilling is set while controls are being written, so that their change signals are not
 * taken for the user's input.
 */
#include "views/kb/DialogKbSpecies.h"

#include "model/DataStructs.h"
#include "model/StemSources.h"
#include "platform/Messages.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "views/common/ValueFields.h"
#include "views/common/ViewControls.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"
#include "views/kb/DialogKbStumps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace Ids = Res::KbSpeciesDlg;

namespace {

// An item stores its key in m_listSpecies under this role, not a pointer, so an item that outlives
// its species yields null instead of a dangling pointer.
constexpr int kSpeciesRole = Qt::UserRole;

// Rank 0 or below means no rank and shows as one blank. FillRankCombos builds its items with this
// text and finds the current one by it, so both have to come from here.
QString RankText(int rank)
{
    return rank > 0 ? FormatInt(QStringLiteral("%d"), rank) : QStringLiteral(" ");
}

// Rank lists with their up-downs and the source whose rank each edits.
struct RankControls
{
    int combo;
    int upDown;
    int source;
};
// RankOf finds a rank by either control id of an entry; OnInitDialog and FillRankCombos walk the
// same table. An entry added here is connected and filled without further code.
const RankControls kRankControls[] = {
    {Ids::SmallRank, Ids::SmallSpin, TAVRO3_SMALL_SEEDLINGS},
    {Ids::MediumRank, Ids::MediumSpin, TAVRO3_MEDIUM_SEEDLINGS},
    {Ids::LargeRank, Ids::LargeSpin, TAVRO3_LARGE_SEEDLINGS},
    {Ids::StumpRank, Ids::StumpSpin, TAVRO3_STUMP_SPROUTS},
    {Ids::SeedRank, Ids::SeedRankSpin, TAVRO3_NEW_SEEDLINGS},
    {Ids::RootRank, Ids::RootRankSpin, TAVRO3_ROOT_SUCKERS},
};

// The number fields in the order OK reads them, with the kind a typed text
// is read by and the name a refusal gives (the label, and its group where
// labels are alike).
struct NumberField
{
    int id;
    ValueKind typedKind;
    const char* name;
};
// The order decides which field a failed OK complains about first. An id listed here needs a case
// in DecimalOf or CountOf as well; one known to neither is passed over silently.
const NumberField kNumberFields[] = {
    {Ids::StumpProb, ValueKind::Probability, "Constant Establishment Probability under Stump sprout probability"},
    {Ids::StumpB0, ValueKind::Coefficient, "coefficient b0 under Stump sprout probability"},
    {Ids::StumpB1, ValueKind::Coefficient, "coefficient b1 under Stump sprout probability"},
    {Ids::SeedCount, ValueKind::Count, "Count under New Seedling Recruitment"},
    {Ids::SeedProb, ValueKind::Probability, "Probability under New Seedling Recruitment"},
    {Ids::RootCount, ValueKind::Count, "Count under Regenerates from Root Suckers"},
    {Ids::RootProb, ValueKind::Probability, "Probability under Regenerates from Root Suckers"},
};

}  // namespace

// The genus numbers start at 101 to keep clear of 0, 1 and 2, which the same list uses for
// nothing, select all and clear all. The Latin name is compared with the start of scientificName,
// so its case and spelling must match the species data.
const CDialogKbSpecies::Genus CDialogKbSpecies::kGenera[19] = {
    {101, "fir (Abies)", "Abies"},
    {102, "maple (Acer)", "Acer"},
    {103, "buckeye (Aesculus)", "Aesculus"},
    {104, "alder (Alnus)", "Alnus"},
    {105, "birch (Betula)", "Betula"},
    {106, "hickory (Carya)", "Carya"},
    {107, "dogwood (Cornus)", "Cornus"},
    {108, "ash (Fraxinus)", "Fraxinus"},
    {109, "walnut (Juglans)", "Juglans"},
    {110, "juniper (Juniperus)", "Juniperus"},
    {111, "magnolia (Magnolia)", "Magnolia"},
    {112, "tupelo (Nyssa)", "Nyssa"},
    {113, "spruce (Picea)", "Picea"},
    {114, "pine (Pinus)", "Pinus"},
    {115, "poplar/cottonwood (Populus)", "Populus"},
    {116, "oak (Quercus)", "Quercus"},
    {117, "sumac (Rhus)", "Rhus"},
    {118, "willow (Salix)", "Salix"},
    {119, "elm (Ulmus)", "Ulmus"},
};

CDialogKbSpecies::CDialogKbSpecies(QWidget* parent)
    : CKbDialogBase(Res::IDD_KB_SPECIES, QStringLiteral("Kb Species Parameters Dialog"),
                    QStringLiteral("DialogKbSpecies.pdf"), parent)
{
}

// Maps a rank list or its up-down to the rank inside m_row, through the member pointer of the stem
// source. Null for other ids, which is how OnSpin tells a rank arrow from a count arrow.
int* CDialogKbSpecies::RankOf(int id)
{
    for (const RankControls& rc : kRankControls)
        if (id == rc.combo || id == rc.upDown)
            return &(m_row.*StemSourceOf(rc.source)->rank);
    return nullptr;
}

// Null for the two count fields; callers then try CountOf, so together the two cover
// kNumberFields.
double* CDialogKbSpecies::DecimalOf(int id)
{
    switch (id) {
    case Ids::StumpProb: return &m_row.stumpProb;
    case Ids::StumpB0: return &m_row.stumpB0;
    case Ids::StumpB1: return &m_row.stumpB1;
    case Ids::SeedProb: return &m_row.seedProb;
    case Ids::RootProb: return &m_row.rootProb;
    default: return nullptr;
    }
}

int* CDialogKbSpecies::CountOf(int id)
{
    return id == Ids::SeedCount ? &m_row.seedCount : id == Ids::RootCount ? &m_row.rootCount : nullptr;
}

// Reads the fields into m_row without any message: a text that is not plainly a value is skipped
// and its member keeps what it had. Probabilities are read by their own kind here, so 45 becomes
// 0.45, unlike in OK.
void CDialogKbSpecies::TakeTypedValues()
{
    for (const NumberField& f : kNumberFields) {
        double v = 0;
        if (!ReadTypedValue(f.typedKind, GetDlgItemText(f.id), &v, false))
            continue;
        if (double* d = DecimalOf(f.id))
            *d = v;
        else if (int* n = CountOf(f.id))
            *n = int(v);
    }
}

// Starts from the kept member, which remains the answer when the text cannot be read. Stores
// nothing. The id must be one that DecimalOf knows, since its result is used unchecked.
double CDialogKbSpecies::ShownProbability(int editId)
{
    double v = *DecimalOf(editId);
    ReadTypedValue(ValueKind::Probability, GetDlgItemText(editId), &v);
    return v;
}

int CDialogKbSpecies::CheckedCount() const
{
    // Entries are counted by value, not by the size of the hash: a species stored with false is
    // not ticked.
    int n = 0;
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it)
        n += it.value() ? 1 : 0;
    return n;
}

// Writing to the controls fills lists first, then numbers, then enabled states. Reading back
// converts the numbers, then checks them in m_row; a refusal marks the exchange failed and keeps
// the dialog open.
void CDialogKbSpecies::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        m_bFilling = true;
        const QString name = m_row.species ? m_row.species->commonName : QString();
        setWindowTitle(QStringLiteral("Knowledgebase Species Parameters: ") + name);
        SetDlgItemText(Ids::Intro, m_introText);
        // The closed genus list holds just this prompt. OnGenusDropDown puts the real choices in
        // when it opens, and the next refill brings the prompt back.
        if (QComboBox* genus = m_genus) {
            genus->clear();
            genus->addItem(QStringLiteral("Click here to select multiple species"), 0);
            genus->setCurrentIndex(0);
            KeepCurrentTextWhole(genus);
        }
        FillSpeciesList();
        SetDlgItemText(Ids::CheckedCount, FormatInt(QStringLiteral("%d"), CheckedCount()));
        FillRankCombos();
        // The radio pair is only written here, from a local copy. OnStumpMethod keeps
        // m_stumpMethod current, so OK has nothing to read back.
        int method = m_stumpMethod;
        DDX_Radio(pDX, Ids::StumpConstant, method);
    }
    // Every number field is read by the conversion before any other check.
    // Probabilities as typed: a percentage is read when the field is left,
    // and OK checks the range below. A refill leaves a typed text that is
    // not plain for OK to refuse.
    for (const NumberField& f : kNumberFields) {
        // Handlers that must replace a typed text, such as OnSpin and OnStumpSettings, blank the
        // field before the refill so that this test does not hold the new value back.
        if (!pDX->m_bSaveAndValidate && !ReadTextValue(f.typedKind, GetDlgItemText(f.id).trimmed()).Plain())
            continue;
        const QString name = QString::fromUtf8(f.name);
        // With the coefficient kind a typed 1.5 arrives as 1.5 and fails the range check below.
        // The probability kind would take it as a percentage and let it through as 0.015.
        const ValueKind kind = f.typedKind == ValueKind::Probability ? ValueKind::Coefficient : f.typedKind;
        if (double* d = DecimalOf(f.id))
            DDX_Value(pDX, f.id, kind, *d, name);
        else if (int* n = CountOf(f.id))
            DDX_Value(pDX, f.id, kind, *n, name);
    }
    // The enabled states depend on the texts just written, so they come after the fields;
    // m_bFilling is cleared last, once nothing more is written.
    if (!pDX->m_bSaveAndValidate) {
        UpdateControlStates();
        m_bFilling = false;
        return;
    }
    // After a failed conversion the members may not match the fields, so the range checks would
    // test the wrong values.
    if (pDX->Failed())
        return;

    // Fail marks the exchange but returns normally, so each use has to return at once, or later
    // checks would put up further messages.
    auto fail = [&](const char* text, int id) {
        MessageBox(QString::fromUtf8(text), Msg::Ok, this);
        pDX->PrepareCtrl(id);
        pDX->Fail();
    };
    // A row carries one stump method. The values of the method not chosen are set to zero, and
    // stumpProb therefore needs a range check only in the constant case.
    if (m_stumpMethod == 0) {
        m_row.stumpB0 = 0.0;
        m_row.stumpB1 = 0.0;
        if (m_row.stumpProb < 0 || m_row.stumpProb > 1)
            return fail("Stump Sprout Constant Establishment Probability must be between 0.0 and 1.0", Ids::StumpProb);
    } else {
        m_row.stumpProb = 0.0;
    }
    if (m_row.seedProb < 0 || m_row.seedProb > 1)
        return fail("Potential New Seedlings Establishment Probability must be between 0.0 and 1.0", Ids::SeedProb);
    // Count and rank matter only with a probability above 0. With 0.2 and a count of 0 OK is
    // refused here; with probability 0 any count and rank pass and are kept as they are. Root
    // suckers follow the same rule below.
    if (m_row.seedProb > 0 && m_row.seedCount < 1)
        return fail("Enter the Count for Potential New Seedlings Establishment", Ids::SeedCount);
    if (m_row.seedProb > 0 && m_row.seedRank < 1)
        return fail("Choose a Rank for Potential New Seedlings Establishment", Ids::SeedRank);
    if (m_row.rootProb < 0 || m_row.rootProb > 1)
        return fail("Potential New Root Suckers Establishment Probability must be between 0.0 and 1.0", Ids::RootProb);
    if (m_row.rootProb > 0 && m_row.rootCount < 1)
        return fail("Enter the Count for Potential New Root Suckers Establishment", Ids::RootCount);
    if (m_row.rootProb > 0 && m_row.rootRank < 1)
        return fail("Choose a Rank for Potential New Root Suckers Establishment", Ids::RootRank);
}

// Builds the items while the list is empty; later calls only renew the ticks, so selection and
// scroll position survive a refill.
void CDialogKbSpecies::FillSpeciesList()
{
    QListWidget* list = m_speciesList;
    if (!list)
        return;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setCheckState emits itemChanged, which would otherwise run OnSpeciesCheckChange for the
    // program's own changes.
    const QSignalBlocker block(list);
    if (list->count() == 0) {
        const TAVRO3_KnowledgebaseStruct* kb = m_row.owner;
        const CTAVRO3DataStructs* data = kb ? kb->owner : nullptr;
        m_listSpecies.Reset(data);
        if (data) {
            for (const auto& species : data->speciesList) {
                // Species that already have a row in this knowledgebase are left out, so copying
                // the parameters cannot be aimed at an existing row. The edited species has a row
                // too, but stays in.
                TAVRO3_KbSpeciesStruct* existing = kb->rowsBySymbol.value(species->symbol);
                if (existing && species.get() != m_row.species)
                    continue;
                auto* item = new QListWidgetItem(species->commonName);
                item->setData(kSpeciesRole, QVariant::fromValue<quintptr>(m_listSpecies.Add(species.get())));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                list->addItem(item);
            }
        }
        SortListIgnoringCase(list);
    }
    QListWidgetItem* edited = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        auto* species = ItemSpecies(item);
        // An item whose species has gone looks up null here and shows unticked.
        item->setCheckState(m_checked.value(species) ? Qt::Checked : Qt::Unchecked);
        if (species == m_row.species)
            edited = item;
    }
    // With nothing selected, as on the first fill, the edited species is selected and scrolled
    // into view; a selection the user made is left alone. Taking away the checkable flag keeps its
    // tick from being clicked off.
    if (edited && list->selectedItems().isEmpty()) {
        edited->setSelected(true);
        list->setCurrentItem(edited);
        list->scrollToItem(edited);
        edited->setFlags(edited->flags() & ~Qt::ItemIsUserCheckable);
    }
}

TAVRO3_SpeciesStruct* CDialogKbSpecies::ItemSpecies(const QListWidgetItem* item) const
{
    return item ? m_listSpecies.At(item->data(kSpeciesRole).value<quintptr>()) : nullptr;
}

// A tick on one of several selected items applies to all of them: with five pines selected,
// ticking one ticks five. A tick on an item outside the selection changes that item alone.
void CDialogKbSpecies::OnSpeciesCheckChange(QListWidgetItem* changed)
{
    QListWidget* list = m_speciesList;
    if (!list || !changed || m_bFilling)
        return;
    const Qt::CheckState state = changed->checkState();
    QList<QListWidgetItem*> items = list->selectedItems();
    if (!items.contains(changed))
        items = {changed};
    // Setting the other items' states would emit itemChanged and enter this handler again for
    // each.
    const QSignalBlocker block(list);
    for (QListWidgetItem* item : items) {
        auto* species = ItemSpecies(item);
        if (!species)
            continue;
        // The edited species belongs to the result whatever is done to the selection, so an untick
        // of the whole group puts its tick back and leaves m_checked untouched for it.
        if (species == m_row.species) {
            item->setCheckState(Qt::Checked);
            continue;
        }
        item->setCheckState(state);
        if (state == Qt::Checked)
            m_checked.insert(species, true);
        else
            m_checked.remove(species);
    }
    SetDlgItemText(Ids::CheckedCount, FormatInt(QStringLiteral("%d"), CheckedCount()));
}

void CDialogKbSpecies::FillRankCombos()
{
    for (const RankControls& rc : kRankControls) {
        auto* combo = qobject_cast<QComboBox*>(GetDlgItem(rc.combo));
        if (!combo)
            continue;
        // Nine items, blank and 1 to 8, with the rank as item data. The clamp in OnSpin uses the
        // same limits and has to change with them.
        if (combo->count() == 0) {
            for (int rank = 0; rank <= 8; ++rank)
                combo->addItem(RankText(rank), rank);
        }
        // A rank above 8 has no item; findText then gives -1 and the list shows no choice, while
        // m_row keeps the number.
        combo->setCurrentIndex(combo->findText(RankText(*RankOf(rc.combo))));
    }
}

// The seedling and sucker groups go by the text in the field, so they open while the user types.
// The stump rank goes by m_row and follows once a value has been taken. Needs the fields to be
// filled already.
void CDialogKbSpecies::UpdateControlStates()
{
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (QWidget* w = GetDlgItem(id))
                w->setEnabled(on);
    };
    enable({Ids::StumpProb}, m_stumpMethod == 0);
    enable({Ids::StumpB0Label, Ids::StumpB0, Ids::StumpB1Label, Ids::StumpB1, Ids::StumpSettings}, m_stumpMethod == 1);
    // Any non-zero stump value opens the rank, whichever method is selected, because the values of
    // both methods stay in m_row until OK clears one.
    enable({Ids::StumpRankLabel, Ids::StumpRank, Ids::StumpSpin}, m_row.stumpProb > 0 || m_row.stumpB0 != 0 || m_row.stumpB1 != 0);
    enable({Ids::SeedRankLabel, Ids::SeedRank, Ids::SeedRankSpin, Ids::SeedCountLabel, Ids::SeedCount, Ids::SeedCountSpin}, ShownProbability(Ids::SeedProb) > 0);
    enable({Ids::RootRankLabel, Ids::RootRank, Ids::RootRankSpin, Ids::RootCountLabel, Ids::RootCount, Ids::RootCountSpin}, ShownProbability(Ids::RootProb) > 0);
}

void CDialogKbSpecies::OnGenusDropDown()
{
    QComboBox* genus = m_genus;
    if (!genus)
        return;
    // Swapping the prompt for the choices is not a selection and must not be reported as one.
    const QSignalBlocker block(genus);
    genus->clear();
    genus->addItem(QStringLiteral("~~~ naw, forget it (cancel) ~~~"), 0);
    genus->addItem(QStringLiteral("Select all species"), 1);
    genus->addItem(QStringLiteral("Clear all selections"), 2);
    // The separator carries 0 like the cancel entry, so picking either does nothing.
    genus->addItem(QStringLiteral("~~~~~~"), 0);
    for (const Genus& g : kGenera)
        genus->addItem(QStringLiteral("Select all ") + QString::fromUtf8(g.text), g.data);
    SetComboDroppedWidth(this, Ids::Genus);
}

void CDialogKbSpecies::OnGenusSelect()
{
    QComboBox* genus = m_genus;
    QListWidget* list = m_speciesList;
    if (!genus || !list)
        return;
    const int data = genus->currentData().toInt();
    if (data == 0)
        return;
    // The refill at the end rewrites every plain number field, so typing not yet taken would be
    // lost without this.
    TakeTypedValues();
    QString latin;
    // For 1 and 2 no genus matches and latin stays empty; the loop below handles those two numbers
    // before it looks at the name.
    for (const Genus& g : kGenera)
        if (g.data == data)
            latin = QString::fromUtf8(g.latin);
    // A genus adds to the ticks already there: choosing 114 ticks listed species whose scientific
    // name starts with "Pinus" and leaves ticked oaks alone. The edited species is skipped, so
    // clearing everything does not drop it.
    for (int i = 0; i < list->count(); ++i) {
        auto* species = ItemSpecies(list->item(i));
        if (!species || species == m_row.species)
            continue;
        if (data == 1)
            m_checked.insert(species, true);
        else if (data == 2)
            m_checked.remove(species);
        else if (!latin.isEmpty() && species->scientificName.startsWith(latin))
            m_checked.insert(species, true);
    }
    // Shows the new ticks and their count, and puts the prompt back into the genus list.
    Refill();
}

void CDialogKbSpecies::OnStumpSettings()
{
    // The coefficient dialog starts from what the fields show, even when those texts have not been
    // taken yet. Cancelling it leaves m_row with these values.
    TakeTypedValues();
    CDialogKbStumps dlg(this);
    dlg.m_introText = QStringLiteral(
        "Enter the coefficients below, the table will list probabilities for different DBHs");
    dlg.m_b0 = m_row.stumpB0;
    dlg.m_b1 = m_row.stumpB1;
    if (dlg.DoModal() == IDOK) {
        m_row.stumpB0 = dlg.m_b0;
        m_row.stumpB1 = dlg.m_b1;
        // The coefficients chosen replace whatever the fields hold.
        SetDlgItemText(Ids::StumpB0, QString());
        SetDlgItemText(Ids::StumpB1, QString());
        Refill();
    }
}

bool CDialogKbSpecies::OnInitDialog()
{
    // Both pointers must be set before the first fill: DoDataExchange and FillSpeciesList pass
    // over a control whose pointer is still null.
    m_genus = qobject_cast<CComboBoxCtrl*>(GetDlgItem(Ids::Genus));
    m_speciesList = qobject_cast<QListWidget*>(GetDlgItem(Ids::SpeciesList));
    // The count of ticked species keeps two characters from the groups'
    // titles beside it, so that it does not read as part of one.
    if (QWidget* count = GetDlgItem(Ids::CheckedCount))
        count->setContentsMargins(0, 0, 2 * count->fontMetrics().averageCharWidth(), 0);
    if (m_speciesList)
        ConnectControl(m_speciesList, &QListWidget::itemChanged, this, &CDialogKbSpecies::OnSpeciesCheckChange);
    if (CComboBoxCtrl* genus = m_genus) {
        ConnectControl(genus, &CComboBoxCtrl::droppedDown, this, [this] {
            if (!m_bFilling)
                OnGenusDropDown();
        });
        ConnectControl(genus, &QComboBox::activated, this, [this] {
            if (!m_bFilling)
                OnGenusSelect();
        });
    }
    // The handlers capture the id by value, so they do not depend on the loop's reference.
    for (const RankControls& rc : kRankControls) {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(rc.combo)))
            ConnectControl(combo, &QComboBox::activated, this, [this, id = rc.combo] { OnRankSelect(id); });
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(rc.upDown)))
            ConnectControl(spin, &CSpinButtonCtrl::deltaPos, this,
                           [this, id = rc.upDown](int delta) { OnSpin(id, delta); });
    }
    // The count arrows are not in kRankControls and are connected here, to the same OnSpin.
    for (int id : {Ids::SeedCountSpin, Ids::RootCountSpin})
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            ConnectControl(spin, &CSpinButtonCtrl::deltaPos, this,
                           [this, id](int delta) { OnSpin(id, delta); });
    // textChanged also comes from the program's own writes, which OnProbabilityChange ignores
    // through m_bFilling. The stump probability is not followed while typing, since its rank
    // depends on the value in m_row.
    for (int id : {Ids::SeedProb, Ids::RootProb})
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            ConnectControl(edit, &QLineEdit::textChanged, this, [this, id] { OnProbabilityChange(id); });
    // The coefficient and count fields have no such handler; their texts are taken by the next
    // TakeTypedValues or by OK.
    for (int id : {Ids::StumpProb, Ids::SeedProb, Ids::RootProb})
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            ConnectControl(edit, &QLineEdit::editingFinished, this,
                           [this, id] { OnProbabilityKillFocus(id); });
    // clicked comes from the user, not from setChecked, so writing the radios in a refill does not
    // call OnStumpMethod.
    for (int id : {Ids::StumpConstant, Ids::StumpLogistic})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this,
                           [this, id] { OnStumpMethod(id == Ids::StumpConstant ? 0 : 1); });
    if (auto* settings = qobject_cast<QAbstractButton*>(GetDlgItem(Ids::StumpSettings)))
        ConnectControl(settings, &QAbstractButton::clicked, this, &CDialogKbSpecies::OnStumpSettings);
    // The groups' fields and choices keep the width they need; a wider
    // window widens the species list.
    for (int id : {Ids::StumpProb, Ids::StumpB0, Ids::StumpB1, Ids::SeedProb, Ids::SeedCount,
                   Ids::RootProb, Ids::RootCount, Ids::StumpConstant, Ids::StumpLogistic})
        if (QWidget* w = GetDlgItem(id))
            w->setSizePolicy(QSizePolicy::Fixed, w->sizePolicy().verticalPolicy());
    return CKbDialogBase::OnInitDialog();
}

// The choice goes straight into m_row and needs no refill, as the list already shows it. The blank
// item stores 0.
void CDialogKbSpecies::OnRankSelect(int comboId)
{
    if (m_bFilling)
        return;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(comboId));
    if (int* rank = RankOf(comboId); rank && combo)
        *rank = combo->currentData().toInt();
}

void CDialogKbSpecies::OnProbabilityChange(int editId)
{
    if (m_bFilling)
        return;
    // The count and rank follow the typing; the probability is taken when
    // the field is left. A text that is not plainly a probability (such as
    // "1e3", which passes through "1") changes nothing.
    double value = 0;
    // The value itself is thrown away; the call only tests the text, and UpdateControlStates reads
    // it again through ShownProbability.
    if (ReadTypedValue(ValueKind::Probability, GetDlgItemText(editId), &value))
        UpdateControlStates();
}

void CDialogKbSpecies::OnProbabilityKillFocus(int editId)
{
    (void)editId;
    if (m_bFilling)
        return;
    // Plain texts are taken; one that is not stays for OK to refuse.
    TakeTypedValues();
    // Shows the value as it was taken: 45 typed and left reappears as 0.45, which OK's plain
    // reading then accepts.
    Refill();
}

// Only the enabled states change. The values of the other method stay in m_row and in their
// fields, so switching back before OK loses nothing.
void CDialogKbSpecies::OnStumpMethod(int method)
{
    m_stumpMethod = method;
    UpdateControlStates();
}

void CDialogKbSpecies::OnSpin(int upDownId, int delta)
{
    // A delta of zero or less is the up arrow and raises the value.
    const int step = delta <= 0 ? 1 : -1;
    // From the typed values where they are plain, else from those kept.
    TakeTypedValues();
    if (int* rank = RankOf(upDownId)) {
        *rank = std::clamp(*rank + step, 0, 8);
        Refill();
    } else if (upDownId == Ids::SeedCountSpin || upDownId == Ids::RootCountSpin) {
        const bool seeds = upDownId == Ids::SeedCountSpin;
        int& count = seeds ? m_row.seedCount : m_row.rootCount;
        // The sum is made in double because an int at INT_MAX would overflow: INT_MAX + 1 is exact
        // there and is clamped back to INT_MAX. A step down from 0 stays at 0.
        count = int(std::clamp(double(count) + step, 0.0, double(INT_MAX)));
        SetDlgItemText(seeds ? Ids::SeedCount : Ids::RootCount, QString());  // the arrow's count replaces any text
        Refill();
    }
}
