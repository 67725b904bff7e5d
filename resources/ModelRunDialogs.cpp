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
    {F::Intro, C::Static, "", Style::WordWrap},
    {F::Tabs, C::Custom, "", 0, "CTabCtrlPlus"},
    // Assignments
    {F::TransposeGrid, C::Button, "Transpose Grid", kHide},
    {F::HeadingsLabel, C::Static, "Table headings:", kHide},
    {F::Headings, C::ComboBox, "", kHide},
    {F::AssignGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
    // Results
    {F::PickStandLabel, C::Static, "Pick Stand", kHide},
    {F::StandList, C::ListBox, "", kHide},
    {F::Splitter, C::Custom, "", kHide, "CSplitterCtrl"},
    {F::StandInfo, C::Static, "", kHide | Style::WordWrap},
    {F::Details, C::Button, "Details", kHide},
    {F::ExportToJyr, C::Button, "Export to JYR", kHide},
    {F::ResultsGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
    // Report generation
    {F::GenerateReports, C::Button, "Generate Reports", kHide},
    {F::Folder, C::Button, "Folder", kHide},
    {F::OutputFolder, C::Static, "", kHide | Style::Border},
    {F::LayoutLabel, C::Static, "Output stand reports as", kHide},
    {F::Layout, C::ComboBox, "", kHide},
    {F::PrefixLabel, C::Static, "File Prefix", kHide},
    {F::Prefix, C::Edit, "", kHide},
    {F::ReportGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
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
                 Column({Row({Ctl(F::TransposeGrid), Gap(2),
                              Pair(F::HeadingsLabel, Ctl(F::Headings)), Stretch()}),
                         Named("Assignments", Ctl(F::AssignGrid, 1))}),
                 Split(F::Splitter, LabelOver(F::PickStandLabel, Ctl(F::StandList, 1)),
                       Column({Row({Ctl(F::StandInfo, 1), Ctl(F::Details, 0, Qt::AlignTop),
                                    Ctl(F::ExportToJyr, 0, Qt::AlignTop)}),
                               Named("Results", Ctl(F::ResultsGrid, 1))})),
                 Column({Row({Ctl(F::GenerateReports), Ctl(F::Folder), Ctl(F::OutputFolder, 1)}),
                         // The long layout texts go under their label when narrow.
                         Flow({Pair(F::LayoutLabel, Ctl(F::Layout))}),
                         Row({Pair(F::PrefixLabel, Ctl(F::Prefix)), Stretch()}),
                         Named("Reports", Ctl(F::ReportGrid, 1))}),
             },
             "Model run"),
    });
}

const DlgItem kModelItems[] = {
    {M::Intro, C::Static, "", Style::WordWrap},
    {M::KnowledgebaseLabel, C::Static, "Knowledgebase:"},
    {M::Knowledgebase, C::ComboBox, ""},
    {M::VariantLabel, C::Static, "JYR variant:"},
    {M::Variant, C::ComboBox, "", Style::Sort},
    {M::Apply, C::CheckBox, "Apply these settings to other stands"},
    {M::Options, C::ComboBox, ""},
    {M::StandList, C::CheckListBox, ""},
    {IDOK, C::DefButton, "OK"},
    {IDCANCEL, C::Button, "Cancel"},
};

Lay::Node ModelLayout()
{
    using namespace Lay;
    return Column({
        Ctl(M::Intro),
        Form({Pair(M::KnowledgebaseLabel, Ctl(M::Knowledgebase)), Pair(M::VariantLabel, Ctl(M::Variant))}),
        Ctl(M::Apply),
        Named("Options", Ctl(M::Options)),
        Named("Stands", Ctl(M::StandList, 1)),
        Row({Stretch(), Ctl(IDOK), Ctl(IDCANCEL)}),
    });
}

const DlgItem kResultsExportItems[] = {
    {E::Intro, C::Static, "", Style::WordWrap},
    {E::File, C::Button, "File"},
    {E::OutputFile, C::Static, "", Style::Border},
    {E::OpenFolder, C::Button, "Open Folder"},
    {E::VariantLabel, C::Static, "Variant"},
    {E::Variant, C::ComboBox, ""},
    {E::Preview, C::Edit, "", Style::MultiLine | Style::ReadOnly},
    {IDOK, C::DefButton, "OK"},
    {IDCANCEL, C::Button, "Cancel"},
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
        Named("Preview", Ctl(E::Preview, 1)),
        Row({Stretch(), Ctl(IDOK), Ctl(IDCANCEL)}),
    });
}

const DlgResource kModelRunDialogs[] = {
    {IDD_MODELRUN_FORM, "", kModelRunForm, int(std::size(kModelRunForm)),
     &ModelRunFormLayout},
    {IDD_MODEL, "Regeneration Model", kModelItems, int(std::size(kModelItems)),
     &ModelLayout},
    {IDD_RESULTS_EXPORT, "Export TAVRO Results to JYR", kResultsExportItems,
     int(std::size(kResultsExportItems)), &ResultsExportLayout},
};

}  // namespace

std::span<const DlgResource> ModelRunDialogs()
{
    return kModelRunDialogs;
}

}  // namespace Res
