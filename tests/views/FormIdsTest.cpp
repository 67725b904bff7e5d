// Every named control id of a form's header is a control of its layout table,
// once, every control of the table (but OK and Cancel) has a name, and the
// table's layout tree places every control of the table once.

#include "platform/ui/Dialog.h"
#include "platform/ui/LayoutTree.h"
#include "resources/AppForms.h"
#include "resources/KbForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"

#include <gtest/gtest.h>
#include <set>
#include <span>

namespace {

// Compares three lists of ids for one layout: the header's names, the table's items and the nodes
// of the layout tree. The asserts return from this helper only, so a test that calls it several
// times still checks its other layouts.
void ExpectNamedIds(int layoutId, std::span<const int> named)
{
    const DlgResource* layout = ViewLayout(layoutId);
    ASSERT_NE(layout, nullptr) << "layout " << layoutId;
    // A multiset keeps repeats, so an id used by two items counts 2 and fails the test for exactly
    // one.
    std::multiset<int> inTable;
    for (int i = 0; i < layout->count; ++i)
        inTable.insert(layout->items[i].id);
    const std::set<int> names(named.begin(), named.end());
    // A set drops repeats: 1007, 1009, 1009 leaves two names against three values.
    EXPECT_EQ(names.size(), named.size()) << "layout " << layoutId << ": a value named twice";
    for (int id : named)
        EXPECT_EQ(inTable.count(id), 1u) << "layout " << layoutId << ": id " << id;
    for (int id : inTable) {
        if (id != IDOK && id != IDCANCEL) {
            EXPECT_TRUE(names.count(id)) << "layout " << layoutId << ": id " << id << " has no name";
        }
    }
    ASSERT_NE(layout->layout, nullptr) << "layout " << layoutId << " has no tree";
    // Order in the tree does not matter, but counts do: an id left out, placed twice or unknown to
    // the table makes the multisets differ. OK and Cancel are not exempt here.
    const QList<int> placed = Lay::NodeIds(layout->layout());
    EXPECT_EQ(std::multiset<int>(placed.begin(), placed.end()), inTable) << "layout " << layoutId;
}

// Layouts are listed by hand in these tests; a new form or dialog is checked only once it has a
// call of its own.
TEST(FormIds, KnowledgebaseForm)
{
    ExpectNamedIds(Res::IDD_FORM_KNB, Res::KnbForm::kIds);
}

TEST(FormIds, KnowledgebaseDialogs)
{
    ExpectNamedIds(Res::IDD_KB_SPECIES, Res::KbSpeciesDlg::kIds);
    ExpectNamedIds(Res::IDD_KB_RANKINGS, Res::KbRankingsDlg::kIds);
    ExpectNamedIds(Res::IDD_KB_STUMPS, Res::KbStumpsDlg::kIds);
    ExpectNamedIds(Res::IDD_KB_SUBMIT, Res::KbSubmitDlg::kIds);
}

TEST(FormIds, SpeciesFormAndRegistryDialog)
{
    ExpectNamedIds(Res::IDD_SPECIES_FORM, Res::SpeciesForm::kIds);
    ExpectNamedIds(Res::IDD_REGISTRY, Res::RegistryDlg::kIds);
}

TEST(FormIds, ModelRunFormAndDialogs)
{
    ExpectNamedIds(Res::IDD_MODELRUN_FORM, Res::ModelRunForm::kIds);
    ExpectNamedIds(Res::IDD_MODEL, Res::ModelDlg::kIds);
    ExpectNamedIds(Res::IDD_RESULTS_EXPORT, Res::ResultsExportDlg::kIds);
}

TEST(FormIds, AboutBoxAndSwitcher)
{
    ExpectNamedIds(Res::IDD_ABOUTBOX, Res::AboutDlg::kIds);
    ExpectNamedIds(Res::IDD_TAVRO3_FORM, Res::SwitcherForm::kIds);
}

TEST(FormIds, StandFormAndDialogs)
{
    ExpectNamedIds(Res::IDD_STAND_FORM, Res::StandForm::kIds);
    ExpectNamedIds(Res::IDD_PLOTS, Res::PlotsDlg::kIds);
    ExpectNamedIds(Res::IDD_STAND_NEWSEED, Res::NewSeedDlg::kIds);
    ExpectNamedIds(Res::IDD_STAND_TREATMENT, Res::TreatmentDlg::kIds);
    ExpectNamedIds(Res::IDD_STAND_TREATMENT_IMPORT, Res::TreatmentImportDlg::kIds);
    ExpectNamedIds(Res::IDD_EXCEL_ACCESS_STAND, Res::ExcelAccessDlg::kIds);
}

}  // namespace
