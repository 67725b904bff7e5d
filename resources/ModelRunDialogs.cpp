// The model-run module's form and its dialogs: the model settings and the
// export of results to the growth simulator.

#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"

#include "platform/ui/LayoutTree.h"

namespace Res {
namespace {

using C = CtlKind;
namespace F = ModelRunForm;
namespace M = ModelDlg;
namespace E = ResultsExportDlg;
constexpr int kHide = Style::Hidden;

const DlgItem kModelRunForm[] = {
    {F::Intro, C::Static, "", 5, 5, 690, 48, Style::WordWrap},
    {F::Tabs, C::Custom, "", 5, 58, 690, 417, 0, "CTabCtrlPlus"},
    // Assignments
    {F::TransposeGrid, C::Button, "Transpose Grid", 15, 95, 110, 26, kHide},
    {F::HeadingsLabel, C::Static, "Table headings:", 140, 97, 100, 22, kHide},
    {F::Headings, C::ComboBox, "", 245, 95, 160, 24, kHide},
    {F::AssignGrid, C::Custom, "", 15, 128, 670, 337, kHide, "CGridCtrlPlus"},
    // Results
    {F::PickStandLabel, C::Static, "Pick Stand", 15, 95, 150, 22, kHide},
    {F::StandList, C::ListBox, "", 15, 120, 150, 345, kHide},
    {F::Splitter, C::Custom, "", 168, 95, 5, 370, kHide, "CSplitterCtrl"},
    {F::StandInfo, C::Static, "", 176, 97, 300, 22, kHide | Style::WordWrap},
    {F::Details, C::Button, "Details", 500, 95, 80, 26, kHide},
    {F::ExportToJyr, C::Button, "Export to JYR", 585, 95, 100, 26, kHide},
    {F::ResultsGrid, C::Custom, "", 176, 128, 509, 337, kHide, "CGridCtrlPlus"},
    // Report generation
    {F::GenerateReports, C::Button, "Generate Reports", 15, 95, 130, 26, kHide},
    {F::Folder, C::Button, "Folder", 150, 95, 70, 26, kHide},
    {F::OutputFolder, C::Static, "", 225, 97, 460, 22, kHide | Style::Border},
    {F::LayoutLabel, C::Static, "Output stand reports as", 15, 130, 160, 22, kHide},
    {F::Layout, C::ComboBox, "", 180, 128, 400, 24, kHide},
    {F::PrefixLabel, C::Static, "File Prefix", 15, 160, 160, 22, kHide},
    {F::Prefix, C::Edit, "", 180, 158, 200, 24, kHide},
    {F::ReportGrid, C::Custom, "", 15, 190, 670, 275, kHide, "CGridCtrlPlus"},
};

// The intro over the tabs; each tab's page: the assignment grid under its
// options, the stand list and the results side by side, the report options
// over the report list.
Lay::Node ModelRunFormLayout()
{
    using namespace Lay;
    return Column({
        Ctl(F::Intro),
        Tabs(F::Tabs,
             {
                 Column({Row({Ctl(F::TransposeGrid), Space(10),
                              Pair(F::HeadingsLabel, Ctl(F::Headings)), Stretch()}),
                         Ctl(F::AssignGrid, 1)}),
                 Split(F::Splitter, Column({Ctl(F::PickStandLabel), Ctl(F::StandList, 1)}),
                       Column({Row({Ctl(F::StandInfo, 1), Ctl(F::Details, 0, Qt::AlignTop),
                                    Ctl(F::ExportToJyr, 0, Qt::AlignTop)}),
                               Ctl(F::ResultsGrid, 1)})),
                 Column({Row({Ctl(F::GenerateReports), Ctl(F::Folder), Ctl(F::OutputFolder, 1)}),
                         // The long layout texts go under their label when narrow.
                         Flow({Ctl(F::LayoutLabel), Ctl(F::Layout)}),
                         Row({Pair(F::PrefixLabel, Ctl(F::Prefix)), Stretch()}),
                         Ctl(F::ReportGrid, 1)}),
             }),
    });
}

const DlgItem kModelItems[] = {
    {M::Intro, C::Static, "", 5, 5, 390, 48, Style::WordWrap},
    {M::KnowledgebaseLabel, C::Static, "Knowledgebase:", 5, 62, 100, 22},
    {M::Knowledgebase, C::ComboBox, "", 110, 60, 285, 24},
    {M::VariantLabel, C::Static, "JYR variant:", 5, 92, 100, 22},
    {M::Variant, C::ComboBox, "", 110, 90, 285, 24, Style::Sort},
    {M::Apply, C::CheckBox, "Apply these settings to other stands", 5, 124, 390, 22},
    {M::Options, C::ComboBox, "", 5, 150, 390, 24},
    {M::StandList, C::CheckListBox, "", 5, 178, 390, 150},
    {IDOK, C::DefButton, "OK", 235, 335, 75, 26},
    {IDCANCEL, C::Button, "Cancel", 320, 335, 75, 26},
};

Lay::Node ModelLayout()
{
    using namespace Lay;
    return Column({
        Ctl(M::Intro),
        Form({Pair(M::KnowledgebaseLabel, Ctl(M::Knowledgebase)), Pair(M::VariantLabel, Ctl(M::Variant))}),
        Ctl(M::Apply),
        Ctl(M::Options),
        Ctl(M::StandList, 1),
        Row({Stretch(), Ctl(IDOK), Ctl(IDCANCEL)}),
    });
}

const DlgItem kResultsExportItems[] = {
    {E::Intro, C::Static, "", 5, 5, 590, 64, Style::WordWrap},
    {E::File, C::Button, "File", 5, 75, 75, 26},
    {E::OutputFile, C::Static, "", 85, 77, 420, 22, Style::Border},
    {E::OpenFolder, C::Button, "Open Folder", 510, 75, 85, 26},
    {E::VariantLabel, C::Static, "Variant", 5, 109, 75, 22},
    {E::Variant, C::ComboBox, "", 85, 107, 300, 24},
    {E::Preview, C::Edit, "", 5, 139, 590, 320, Style::MultiLine | Style::ReadOnly},
    {IDOK, C::DefButton, "OK", 435, 467, 75, 26},
    {IDCANCEL, C::Button, "Cancel", 520, 467, 75, 26},
};

// The preview of the file takes the room the intro and the file and
// variant rows leave.
Lay::Node ResultsExportLayout()
{
    using namespace Lay;
    return Column({
        Ctl(E::Intro),
        Row({Ctl(E::File), Ctl(E::OutputFile, 1), Ctl(E::OpenFolder)}),
        Row({Pair(E::VariantLabel, Ctl(E::Variant)), Stretch()}),
        Ctl(E::Preview, 1),
        Row({Stretch(), Ctl(IDOK), Ctl(IDCANCEL)}),
    });
}

const DlgResource kModelRunDialogs[] = {
    {IDD_MODELRUN_FORM, "", 700, 480, kModelRunForm, int(std::size(kModelRunForm)),
     &ModelRunFormLayout},
    {IDD_MODEL, "Regeneration Model", 400, 366, kModelItems, int(std::size(kModelItems)),
     &ModelLayout},
    {IDD_RESULTS_EXPORT, "Export TAVRO Results to JYR", 600, 498, kResultsExportItems,
     int(std::size(kResultsExportItems)), &ResultsExportLayout},
};

}  // namespace

std::span<const DlgResource> ModelRunDialogs()
{
    return kModelRunDialogs;
}

}  // namespace Res
