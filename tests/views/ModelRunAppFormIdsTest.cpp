// Every named control id of the model-run form and its dialogs, the About box
// and the module switcher is a control of the form's layout table, once, and
// every control of the table (but OK and Cancel) has a name.

#include "platform/ui/Dialog.h"
#include "resources/AppForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"
#include "views/common/ViewControls.h"

#include <gtest/gtest.h>
#include <set>
#include <span>

namespace {

void ExpectNamedIdsInLayout(int layoutId, std::span<const int> named)
{
    const DlgResource* layout = ViewLayout(layoutId);
    ASSERT_NE(layout, nullptr) << "layout " << layoutId;
    std::multiset<int> inTable;
    for (int i = 0; i < layout->count; ++i)
        inTable.insert(layout->items[i].id);
    const std::set<int> names(named.begin(), named.end());
    EXPECT_EQ(names.size(), named.size()) << "layout " << layoutId << ": a value named twice";
    for (int id : named)
        EXPECT_EQ(inTable.count(id), 1u) << "layout " << layoutId << ": id " << id;
    for (int id : inTable) {
        if (id != IDOK && id != IDCANCEL) {
            EXPECT_TRUE(names.count(id)) << "layout " << layoutId << ": id " << id << " has no name";
        }
    }
}

TEST(FormIds, ModelRunForm)
{
    ExpectNamedIdsInLayout(Res::IDD_MODELRUN_FORM, Res::ModelRunForm::kIds);
}

TEST(FormIds, ModelRunDialogs)
{
    ExpectNamedIdsInLayout(Res::IDD_MODEL, Res::ModelDlg::kIds);
    ExpectNamedIdsInLayout(Res::IDD_RESULTS_EXPORT, Res::ResultsExportDlg::kIds);
}

TEST(FormIds, AboutBoxAndSwitcher)
{
    ExpectNamedIdsInLayout(Res::IDD_ABOUTBOX, Res::AboutDlg::kIds);
    ExpectNamedIdsInLayout(Res::IDD_TAVRO3_FORM, Res::SwitcherForm::kIds);
}

}  // namespace
