// The stand module's form and its dialogs: plots, New Seedlings, treatments,
// the treatment import and the workbook and database import.

#include "platform/ui/LayoutTree.h"
#include "resources/ControlItems.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"

namespace Res {
namespace {

using C = CtlKind;
using namespace Lay;
constexpr int kHide = Style::Hidden;
constexpr int kWrap = Style::WordWrap;

// The intro over the stand tabs. A stand's page: the header (its fields
// flow onto a second row when narrow, "Delete Stand" at the right), the
// description, the new seedlings and the inner tabs; the "+Add+" page: the
// three ways to make a stand, "Create stand" at the right, the source grid.
Node StandFormLayout()
{
    namespace Id = StandForm;
    Node header =
        Row({Flow({Pair({Id::NameLabel, C::Static, "Name:", kHide}, Ctl({Id::Name, C::Edit, "", kHide})),
                   Pair({Id::TallyDateLabel, C::Static, "Tally date:", kHide},
                        Ctl({Id::TallyDate, C::DateTime, "", kHide})),
                   Row({Pair({Id::PlotSizeLabel, C::Static, "Plot size:", kHide},
                             Ctl({Id::PlotSize, C::Edit, "", kHide})),
                        Named("Plot size units", Ctl({Id::PlotSizeUnits, C::ComboBox, "", kHide}))}),
                   Pair({Id::SiteIndexLabel, C::Static, "Site index", kHide},
                        Ctl({Id::SiteIndex, C::ComboBox, "", kHide}))}),
             Gap(),
             // Last of the stand's controls in the Tab order.
             FocusAfter(Id::TreatmentGrid,
                        Ctl({Id::DeleteStand, C::Button, "Delete Stand", kHide}, 0, Qt::AlignTop))});
    Node plotData = Column(
        {Row({Pair({Id::PlotLabel, C::Static, "Plot:", kHide}, Ctl({Id::Plot, C::ComboBox, "", kHide})),
              Gap(), Ctl({Id::AddTallyRow, C::Button, "Add", kHide}),
              Ctl({Id::DeleteTallyRow, C::Button, "Delete", kHide | Style::NoAccessKey}), Gap(),
              Ctl({Id::TallyForm, C::Button, "Tally Form", kHide}), Stretch()}),
         Named("Tally", Ctl(GridItem(Id::TallyGrid, kHide), 1))});
    Node treatments = Column({Row({Ctl({Id::ClearTreatments, C::Button, "Clear", kHide | Style::NoAccessKey}),
                                   Ctl({Id::QuickSetTreatments, C::Button, "Quick set", kHide}),
                                   Ctl({Id::CopyTreatments, C::Button, "Copy/Import", kHide}), Stretch(),
                                   Ctl({Id::TreatmentReport, C::Button, "Report", kHide})}),
                              Named("Treatments", Ctl(GridItem(Id::TreatmentGrid, kHide), 1))});
    Node stand =
        Column({header,
                Pair({Id::DescriptionLabel, C::Static, "Description:", kHide},
                     Ctl({Id::Description, C::Edit, "", kHide | Style::MultiLine}, 1)),
                Group({Id::NewSeedlingGroup, C::GroupBox, "New Seedlings", kHide},
                      Row({Ctl({Id::NewSeedlingSpecies, C::Button, "Species list", kHide}, 0, Qt::AlignTop),
                           Ctl({Id::NewSeedlingSummary, C::Static, "", kHide | kWrap}, 1)},
                          10)),
                Tabs(TabsItem(Id::DataTabs, kHide), {plotData, treatments}, {"Plot Data", "Treatments"},
                     "Stand data")});
    Node add = Column(
        {Row({Column({Ctl({Id::CreateNew, C::Radio, "Add a new, empty stand", kHide | Style::Group}, 0,
                          Qt::AlignLeft),
                      Ctl({Id::CreateCopy, C::Radio, "Copy an existing stand", kHide}, 0, Qt::AlignLeft),
                      Row({Ctl({Id::CreateImport, C::Radio, "Import stand from file", kHide}),
                           Ctl({Id::ImportPath, C::Static, "", kHide | Style::Border}, 1),
                           Ctl({Id::ExcelAccess, C::Button, "Excel/Access", kHide})})}),
              Gap(),
              FocusAfter(Id::SourceGrid,
                         Ctl({Id::CreateStand, C::Button, "Create stand", kHide}, 0, Qt::AlignTop))}),
         Named("Source stands", Ctl(GridItem(Id::SourceGrid, kHide), 1))});
    return Column(
        {Ctl({Id::Intro, C::Static, "", kWrap}), Tabs(TabsItem(Id::StandTabs), {stand, add}, "Stands")});
}

// The list at the left; at the right the plot buttons (Before and After
// beside Insert) with OK and Cancel, and the intro under them.
Node PlotsLayout()
{
    namespace Id = PlotsDlg;
    return Row({Named("Plots", Ctl({Id::List, C::Custom, "", 0, "CDragListBoxPlus"}, 1)),
                Column({Row({Grid({Cell(0, 0, Ctl({Id::Add, C::Button, "Add"})),
                                   Cell(1, 0, Ctl({Id::Delete, C::Button, "Delete"})),
                                   Cell(2, 0, Ctl({Id::Insert, C::CheckBox, "Insert", Style::PushLike})),
                                   Cell(2, 1, Ctl({Id::Before, C::Radio, "Before", Style::Group | kHide})),
                                   Cell(3, 1, Ctl({Id::After, C::Radio, "After", kHide}))}),
                             Gap(3), Column({Ctl(kOkButton), Ctl(kCancelButton), Stretch()})}),
                        FocusAfter(Id::After, Ctl({Id::Intro, C::Static, "", kWrap}, 1))},
                       10)},
               10);
}

Node NewSeedLayout()
{
    return Column(
        {HeadButtonsLast({NewSeedDlg::Intro, C::Static, "", kWrap}),
         Named("New seedling species", Ctl({NewSeedDlg::Species, C::CheckListBox, "", Style::Sort}, 1))});
}

// The size classes in their group box, beside the species list.
Node TreatmentLayout()
{
    namespace Id = TreatmentDlg;
    const DlgItem checks[] = {{Id::SmallCheck, C::CheckBox, "Small Seedlings"},
                              {Id::MediumCheck, C::CheckBox, "Medium Seedlings"},
                              {Id::LargeCheck, C::CheckBox, "Large Seedlings"},
                              {Id::StumpCheck, C::CheckBox, "Stump Sprouts"}};
    const DlgItem edits[] = {{Id::SmallEdit, C::Edit},
                             {Id::MediumEdit, C::Edit},
                             {Id::LargeEdit, C::Edit},
                             {Id::StumpEdit, C::Edit}};
    const DlgItem spins[] = {SpinItem(Id::SmallSpin), SpinItem(Id::MediumSpin), SpinItem(Id::LargeSpin),
                             SpinItem(Id::StumpSpin)};
    std::vector<Node> cells;
    for (int i = 0; i < 4; ++i) {
        // Each check box switches and names the field beside it.
        cells.push_back(Cell(i, 0, Pair(checks[i], Ctl(edits[i]))));
        cells.push_back(Cell(i, 2, Ctl(spins[i])));
    }
    cells.push_back(Cell(4, 0, Named("Copy from", Ctl({Id::CopyFrom, C::ComboBox, "", Style::Sort})), 1, 3));
    return Column(
        {HeadButtonsLast({Id::Intro, C::Static, "", kWrap}), Gap(),
         Row({Column({Group({Id::SizeClassGroup, C::GroupBox, "Size Classes Probablity of Mortality"},
                            Grid(std::move(cells))),
                      Stretch()}),
              Named("Species treated", Ctl({Id::Species, C::CheckListBox, "", Style::Sort}, 1))},
             10)});
}

// The two sources, the file's path beside the second; the stands below.
Node TreatmentImportLayout()
{
    namespace Id = TreatmentImportDlg;
    return Column({HeadButtonsLast({Id::Intro, C::Static, "", kWrap}), Gap(),
                   Ctl({Id::CopyStand, C::Radio, "Copy treatments from an existing stand", Style::Group}, 0,
                       Qt::AlignLeft),
                   Row({Ctl({Id::ImportFile, C::Radio, "Import treatments from file"}),
                        Ctl({Id::Path, C::Static, "File", Style::Border}, 1)}),
                   Named("Stands", Ctl(GridItem(Id::Grid), 1))});
}

// One page under the step tabs; the dialog shows the controls of the step.
// The import step's list and preview share the width by the bar between them.
Node ExcelAccessLayout()
{
    namespace Id = ExcelAccessDlg;
    Node page = Column(
        {Ctl({Id::StepText, C::Static, "", kWrap}),
         Row({Ctl({Id::File, C::Button, "File"}), Ctl({Id::Path, C::Static, "File", Style::Border}, 1)}),
         Ctl({Id::SingleStand, C::Radio, "The file will only have a single stand", Style::Group}, 0,
             Qt::AlignLeft),
         Ctl({Id::MultipleStands, C::Radio, "The file will have multiple stands"}, 0, Qt::AlignLeft),
         Row({Pair({Id::UnitsLabel, C::Static, "Plot size units:"}, Ctl({Id::Units, C::ComboBox})),
              Stretch()}),
         Ctl({Id::Notes, C::Static, "", kWrap}, 1), Ctl({Id::Step2Text, C::Static, "Step 2", kWrap}, 1),
         Split(SplitterItem(Id::Splitter), Named("Tables", Ctl({Id::Tables, C::ListBox})),
               Named("Preview", Ctl({Id::Preview, C::Custom, "Grid", 0, "CGridCtrlPlus"})))});
    // The step tabs switch what the one page shows.
    return Column({HeadButtonsLast({Id::Intro, C::Static, "", kWrap}),
                   Tabs(TabsItem(Id::Steps), {page},
                        {"Step 1: Create an empty file", "Step 2: Populate the file",
                         "Step 3: Import data from a file"},
                        "Steps")});
}

}  // namespace

std::span<const DlgResource> StandDialogs()
{
    // The items come from the trees, made at first use.
    static const DlgResource kStandDialogs[] = {
        Lay::Resource(IDD_EXCEL_ACCESS_STAND, "Import Excel/Access Data", ExcelAccessLayout),
        Lay::Resource(IDD_STAND_FORM, "", StandFormLayout),
        Lay::Resource(IDD_STAND_NEWSEED, "New Seedlings", NewSeedLayout),
        Lay::Resource(IDD_STAND_TREATMENT, "Stand Treatment", TreatmentLayout),
        Lay::Resource(IDD_STAND_TREATMENT_IMPORT, "Import Treatments", TreatmentImportLayout),
        Lay::Resource(IDD_PLOTS, "Manage Plots", PlotsLayout),
    };
    return kStandDialogs;
}

}  // namespace Res
