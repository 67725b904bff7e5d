// The model-run module's form and its dialogs: the model settings and the
// export of results to the growth simulator.

#include "resources/ModelRunDialogs.h"
#include "resources/ControlItems.h"
#include "resources/Resources.h"

#include "platform/ui/LayoutTree.h"

namespace Res {
namespace {

using C = CtlKind;
namespace F = ModelRunForm;
namespace M = ModelDlg;
namespace E = ResultsExportDlg;
constexpr int kHide = Style::Hidden;

// The intro over the tabs; each tab's page: the assignment grid under its
// options, the stand list and the results side by side, the report options
// over the report list.
Lay::Node ModelRunFormLayout()
{
    using namespace Lay;
    return Column({
        Ctl({F::Intro, C::Static, "", Style::WordWrap}),
        Tabs(TabsItem(F::Tabs),
             {
                 Column({Row({Ctl({F::TransposeGrid, C::Button, "Transpose Grid", kHide}), Gap(2),
                              Pair({F::HeadingsLabel, C::Static, "Table headings:", kHide},
                                   Ctl({F::Headings, C::ComboBox, "", kHide})),
                              Stretch()}),
                         Named("Assignments", Ctl(GridItem(F::AssignGrid, kHide), 1))}),
                 Split(
                     SplitterItem(F::Splitter, kHide),
                     LabelOver({F::PickStandLabel, C::Static, "Pick Stand", kHide},
                               Ctl({F::StandList, C::ListBox, "", kHide}, 1)),
                     Column({Row({Ctl({F::StandInfo, C::Static, "", kHide | Style::WordWrap}, 1),
                                  Ctl({F::Details, C::Button, "Details", kHide}, 0, Qt::AlignTop),
                                  Ctl({F::ExportToJyr, C::Button, "Export to JYR", kHide}, 0, Qt::AlignTop)}),
                             Named("Results", Ctl(GridItem(F::ResultsGrid, kHide), 1))})),
                 Column({Row({Ctl({F::GenerateReports, C::Button, "Generate Reports", kHide}),
                              Ctl({F::Folder, C::Button, "Folder", kHide}),
                              Ctl({F::OutputFolder, C::Static, "", kHide | Style::Border}, 1)}),
                         // The long layout texts go under their label when narrow.
                         Flow({Pair({F::LayoutLabel, C::Static, "Output stand reports as", kHide},
                                    Ctl({F::Layout, C::ComboBox, "", kHide}))}),
                         Row({Pair({F::PrefixLabel, C::Static, "File Prefix", kHide},
                                   Ctl({F::Prefix, C::Edit, "", kHide})),
                              Stretch()}),
                         Named("Reports", Ctl(GridItem(F::ReportGrid, kHide), 1))}),
             },
             {"Assign Stands/Knowledgebases", "TAVRO Results", "Report Generation"}, "Model run"),
    });
}

Lay::Node ModelLayout()
{
    using namespace Lay;
    return Column({
        Ctl({M::Intro, C::Static, "", Style::WordWrap}),
        Form(
            {Pair({M::KnowledgebaseLabel, C::Static, "Knowledgebase:"}, Ctl({M::Knowledgebase, C::ComboBox})),
             Pair({M::VariantLabel, C::Static, "JYR variant:"},
                  Ctl({M::Variant, C::ComboBox, "", Style::Sort}))}),
        Ctl({M::Apply, C::CheckBox, "Apply these settings to other stands"}),
        Named("Options", Ctl({M::Options, C::ComboBox})),
        Named("Stands", Ctl({M::StandList, C::CheckListBox}, 1)),
        Row({Stretch(), Ctl(kOkButton), Ctl(kCancelButton)}),
    });
}

// The preview of the file takes the room the intro and the file and
// variant rows leave.
Lay::Node ResultsExportLayout()
{
    using namespace Lay;
    return Column({
        Ctl({E::Intro, C::Static, "", Style::WordWrap}),
        Row({Ctl({E::File, C::Button, "File"}), Ctl({E::OutputFile, C::Static, "", Style::Border}, 1),
             Ctl({E::OpenFolder, C::Button, "Open Folder"})}),
        Row({Pair({E::VariantLabel, C::Static, "Variant"}, Ctl({E::Variant, C::ComboBox})), Stretch()}),
        Named("Preview", Ctl({E::Preview, C::Edit, "", Style::MultiLine | Style::ReadOnly}, 1)),
        Row({Stretch(), Ctl(kOkButton), Ctl(kCancelButton)}),
    });
}

}  // namespace

std::span<const DlgResource> ModelRunDialogs()
{
    // The items come from the trees, made at first use.
    static const DlgResource kModelRunDialogs[] = {
        Lay::Resource(IDD_MODELRUN_FORM, "", ModelRunFormLayout),
        Lay::Resource(IDD_MODEL, "Regeneration Model", ModelLayout),
        Lay::Resource(IDD_RESULTS_EXPORT, "Export TAVRO Results to JYR", ResultsExportLayout),
    };
    return kModelRunDialogs;
}

}  // namespace Res
