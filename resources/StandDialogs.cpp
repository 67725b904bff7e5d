// The stand module's form and its dialogs: plots, New Seedlings, treatments,
// the treatment import and the workbook and database import.

#include "platform/ui/LayoutTree.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"

namespace Res {
namespace {

using C = CtlKind;
using namespace Lay;
constexpr int kHide = Style::Hidden;
constexpr int kWrap = Style::WordWrap;

const DlgItem kStandForm[] = {
    {StandForm::Intro, C::Static, "", kWrap},
    {StandForm::StandTabs, C::Custom, "", 0, "CTabCtrlPlus"},
    {StandForm::NameLabel, C::Static, "Name:", kHide},
    {StandForm::Name, C::Edit, "", kHide},
    {StandForm::TallyDateLabel, C::Static, "Tally date:", kHide},
    {StandForm::TallyDate, C::DateTime, "", kHide},
    {StandForm::PlotSizeLabel, C::Static, "Plot size:", kHide},
    {StandForm::PlotSize, C::Edit, "", kHide},
    {StandForm::PlotSizeUnits, C::ComboBox, "", kHide},
    {StandForm::SiteIndexLabel, C::Static, "Site index", kHide},
    {StandForm::SiteIndex, C::ComboBox, "", kHide},
    {StandForm::DescriptionLabel, C::Static, "Description:", kHide},
    {StandForm::Description, C::Edit, "", kHide | Style::MultiLine},
    {StandForm::NewSeedlingGroup, C::GroupBox, "New Seedlings", kHide},
    {StandForm::NewSeedlingSpecies, C::Button, "Species list", kHide},
    {StandForm::NewSeedlingSummary, C::Static, "", kHide | kWrap},
    {StandForm::DataTabs, C::Custom, "", kHide, "CTabCtrlPlus"},
    {StandForm::PlotLabel, C::Static, "Plot:", kHide},
    {StandForm::Plot, C::ComboBox, "", kHide},
    {StandForm::AddTallyRow, C::Button, "Add", kHide},
    {StandForm::DeleteTallyRow, C::Button, "Delete", kHide | Style::NoAccessKey},
    {StandForm::TallyForm, C::Button, "Tally Form", kHide},
    {StandForm::TallyGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
    {StandForm::ClearTreatments, C::Button, "Clear", kHide | Style::NoAccessKey},
    {StandForm::QuickSetTreatments, C::Button, "Quick set", kHide},
    {StandForm::CopyTreatments, C::Button, "Copy/Import", kHide},
    {StandForm::TreatmentReport, C::Button, "Report", kHide},
    {StandForm::TreatmentGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
    // Last of the stand's controls in the Tab order.
    {StandForm::DeleteStand, C::Button, "Delete Stand", kHide},
    {StandForm::CreateNew, C::Radio, "Add a new, empty stand",
     kHide | Style::Group},
    {StandForm::CreateCopy, C::Radio, "Copy an existing stand", kHide},
    {StandForm::CreateImport, C::Radio, "Import stand from file", kHide},
    {StandForm::ImportPath, C::Static, "", kHide | Style::Border},
    {StandForm::ExcelAccess, C::Button, "Excel/Access", kHide},
    {StandForm::SourceGrid, C::Custom, "", kHide, "CGridCtrlPlus"},
    {StandForm::CreateStand, C::Button, "Create stand", kHide},
};

// The intro over the stand tabs. A stand's page: the header (its fields
// flow onto a second row when narrow, "Delete Stand" at the right), the
// description, the new seedlings and the inner tabs; the "+Add+" page: the
// three ways to make a stand, "Create stand" at the right, the source grid.
Node StandFormLayout()
{
    namespace Id = StandForm;
    Node header = Row({Flow({Pair(Id::NameLabel, Ctl(Id::Name)),
                             Pair(Id::TallyDateLabel, Ctl(Id::TallyDate)),
                             Row({Pair(Id::PlotSizeLabel, Ctl(Id::PlotSize)), Named("Plot size units", Ctl(Id::PlotSizeUnits))}),
                             Pair(Id::SiteIndexLabel, Ctl(Id::SiteIndex))}),
                       Gap(), Ctl(Id::DeleteStand, 0, Qt::AlignTop)});
    Node plotData = Column({Row({Pair(Id::PlotLabel, Ctl(Id::Plot)), Gap(), Ctl(Id::AddTallyRow),
                                 Ctl(Id::DeleteTallyRow), Gap(), Ctl(Id::TallyForm), Stretch()}),
                            Named("Tally", Ctl(Id::TallyGrid, 1))});
    Node treatments = Column({Row({Ctl(Id::ClearTreatments), Ctl(Id::QuickSetTreatments),
                                   Ctl(Id::CopyTreatments), Stretch(), Ctl(Id::TreatmentReport)}),
                              Named("Treatments", Ctl(Id::TreatmentGrid, 1))});
    Node stand = Column({header,
                         Pair(Id::DescriptionLabel, Ctl(Id::Description, 1)),
                         Group(Id::NewSeedlingGroup,
                               Row({Ctl(Id::NewSeedlingSpecies, 0, Qt::AlignTop),
                                    Ctl(Id::NewSeedlingSummary, 1)}, 10)),
                         Tabs(Id::DataTabs, {plotData, treatments}, "Stand data")});
    Node add = Column({Row({Column({Ctl(Id::CreateNew, 0, Qt::AlignLeft), Ctl(Id::CreateCopy, 0, Qt::AlignLeft),
                                    Row({Ctl(Id::CreateImport), Ctl(Id::ImportPath, 1),
                                         Ctl(Id::ExcelAccess)})}),
                            Gap(), Ctl(Id::CreateStand, 0, Qt::AlignTop)}),
                       Named("Source stands", Ctl(Id::SourceGrid, 1))});
    return Column({Ctl(Id::Intro), Tabs(Id::StandTabs, {stand, add}, "Stands")});
}

const DlgItem kPlotsItems[] = {
    {PlotsDlg::List, C::Custom, "", 0, "CDragListBoxPlus"},
    {PlotsDlg::Add, C::Button, "Add"},
    {PlotsDlg::Delete, C::Button, "Delete"},
    {PlotsDlg::Insert, C::CheckBox, "Insert", Style::PushLike},
    {PlotsDlg::Before, C::Radio, "Before", Style::Group | kHide},
    {PlotsDlg::After, C::Radio, "After", kHide},
    {PlotsDlg::Intro, C::Static, "", kWrap},
    {1, C::DefButton, "OK"},
    {2, C::Button, "Cancel"},
};

// The list at the left; at the right the plot buttons (Before and After
// beside Insert) with OK and Cancel, and the intro under them.
Node PlotsLayout()
{
    namespace Id = PlotsDlg;
    return Row({Named("Plots", Ctl(Id::List, 1)),
                Column({Row({Grid({Cell(0, 0, Ctl(Id::Add)), Cell(1, 0, Ctl(Id::Delete)),
                                   Cell(2, 0, Ctl(Id::Insert)), Cell(2, 1, Ctl(Id::Before)),
                                   Cell(3, 1, Ctl(Id::After))}),
                             Gap(3), Column({Ctl(IDOK), Ctl(IDCANCEL), Stretch()})}),
                        Ctl(Id::Intro, 1)},
                       10)},
               10);
}

const DlgItem kNewSeedItems[] = {
    {NewSeedDlg::Intro, C::Static, "", kWrap},
    {NewSeedDlg::Species, C::CheckListBox, "", Style::Sort},
    {1, C::DefButton, "OK"},
    {2, C::Button, "Cancel"},
};

Node NewSeedLayout()
{
    return Column({Head(NewSeedDlg::Intro), Named("New seedling species", Ctl(NewSeedDlg::Species, 1))});
}

const DlgItem kTreatmentItems[] = {
    {TreatmentDlg::Intro, C::Static, "", kWrap},
    {TreatmentDlg::SizeClassGroup, C::GroupBox, "Size Classes Probablity of Mortality"},
    {TreatmentDlg::SmallCheck, C::CheckBox, "Small Seedlings"},
    {TreatmentDlg::SmallEdit, C::Edit, ""},
    {TreatmentDlg::SmallSpin, C::Custom, "", 0, "CSpinButtonCtrl"},
    {TreatmentDlg::MediumCheck, C::CheckBox, "Medium Seedlings"},
    {TreatmentDlg::MediumEdit, C::Edit, ""},
    {TreatmentDlg::MediumSpin, C::Custom, "", 0, "CSpinButtonCtrl"},
    {TreatmentDlg::LargeCheck, C::CheckBox, "Large Seedlings"},
    {TreatmentDlg::LargeEdit, C::Edit, ""},
    {TreatmentDlg::LargeSpin, C::Custom, "", 0, "CSpinButtonCtrl"},
    {TreatmentDlg::StumpCheck, C::CheckBox, "Stump Sprouts"},
    {TreatmentDlg::StumpEdit, C::Edit, ""},
    {TreatmentDlg::StumpSpin, C::Custom, "", 0, "CSpinButtonCtrl"},
    {TreatmentDlg::CopyFrom, C::ComboBox, "", Style::Sort},
    {TreatmentDlg::Species, C::CheckListBox, "", Style::Sort},
    {1, C::DefButton, "OK"},
    {2, C::Button, "Cancel"},
};

// The size classes in their group box, beside the species list.
Node TreatmentLayout()
{
    namespace Id = TreatmentDlg;
    const int checks[] = {Id::SmallCheck, Id::MediumCheck, Id::LargeCheck, Id::StumpCheck};
    const int edits[] = {Id::SmallEdit, Id::MediumEdit, Id::LargeEdit, Id::StumpEdit};
    const int spins[] = {Id::SmallSpin, Id::MediumSpin, Id::LargeSpin, Id::StumpSpin};
    std::vector<Node> cells;
    for (int i = 0; i < 4; ++i) {
        // Each check box switches and names the field beside it.
        cells.push_back(Cell(i, 0, Pair(checks[i], Ctl(edits[i]))));
        cells.push_back(Cell(i, 2, Ctl(spins[i])));
    }
    cells.push_back(Cell(4, 0, Named("Copy from", Ctl(Id::CopyFrom)), 1, 3));
    return Column({Head(Id::Intro), Gap(),
                   Row({Column({Group(Id::SizeClassGroup, Grid(std::move(cells))), Stretch()}),
                        Named("Species treated", Ctl(Id::Species, 1))},
                       10)});
}

const DlgItem kTreatmentImportItems[] = {
    {TreatmentImportDlg::Intro, C::Static, "", kWrap},
    {TreatmentImportDlg::CopyStand, C::Radio, "Copy treatments from an existing stand", Style::Group},
    {TreatmentImportDlg::ImportFile, C::Radio, "Import treatments from file"},
    {TreatmentImportDlg::Path, C::Static, "File", Style::Border},
    {TreatmentImportDlg::Grid, C::Custom, "", 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK"},
    {2, C::Button, "Cancel"},
};

// The two sources, the file's path beside the second; the stands below.
Node TreatmentImportLayout()
{
    namespace Id = TreatmentImportDlg;
    return Column({Head(Id::Intro), Gap(), Ctl(Id::CopyStand, 0, Qt::AlignLeft),
                   Row({Ctl(Id::ImportFile), Ctl(Id::Path, 1)}), Named("Stands", Ctl(Id::Grid, 1))});
}

const DlgItem kExcelAccessItems[] = {
    {ExcelAccessDlg::Intro, C::Static, "", kWrap},
    {ExcelAccessDlg::Steps, C::Custom, "", 0, "CTabCtrlPlus"},
    {ExcelAccessDlg::StepText, C::Static, "", kWrap},
    {ExcelAccessDlg::File, C::Button, "File"},
    {ExcelAccessDlg::Path, C::Static, "File", Style::Border},
    {ExcelAccessDlg::SingleStand, C::Radio, "The file will only have a single stand", Style::Group},
    {ExcelAccessDlg::MultipleStands, C::Radio, "The file will have multiple stands"},
    {ExcelAccessDlg::UnitsLabel, C::Static, "Plot size units:"},
    {ExcelAccessDlg::Units, C::ComboBox, ""},
    {ExcelAccessDlg::Notes, C::Static, "", kWrap},
    {ExcelAccessDlg::Step2Text, C::Static, "Step 2", kWrap},
    {ExcelAccessDlg::Tables, C::ListBox, ""},
    {ExcelAccessDlg::Splitter, C::Custom, "", 0, "CSplitterCtrl"},
    {ExcelAccessDlg::Preview, C::Custom, "Grid", 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK"},
    {2, C::Button, "Cancel"},
};

// One page under the step tabs; the dialog shows the controls of the step.
// The import step's list and preview share the width by the bar between them.
Node ExcelAccessLayout()
{
    namespace Id = ExcelAccessDlg;
    Node page = Column({Ctl(Id::StepText), Row({Ctl(Id::File), Ctl(Id::Path, 1)}),
                        Ctl(Id::SingleStand, 0, Qt::AlignLeft),
                        Ctl(Id::MultipleStands, 0, Qt::AlignLeft),
                        Row({Pair(Id::UnitsLabel, Ctl(Id::Units)), Stretch()}), Ctl(Id::Notes, 1),
                        Ctl(Id::Step2Text, 1),
                        Split(Id::Splitter, Named("Tables", Ctl(Id::Tables)), Named("Preview", Ctl(Id::Preview)))});
    return Column({Head(Id::Intro), Tabs(Id::Steps, {page}, "Steps")});
}

const DlgResource kStandDialogs[] = {
    {IDD_EXCEL_ACCESS_STAND, "Import Excel/Access Data", kExcelAccessItems,
     int(std::size(kExcelAccessItems)), ExcelAccessLayout},
    {IDD_STAND_FORM, "", kStandForm, int(std::size(kStandForm)), StandFormLayout},
    {IDD_STAND_NEWSEED, "New Seedlings", kNewSeedItems, int(std::size(kNewSeedItems)), NewSeedLayout},
    {IDD_STAND_TREATMENT, "Stand Treatment", kTreatmentItems,
     int(std::size(kTreatmentItems)), TreatmentLayout},
    {IDD_STAND_TREATMENT_IMPORT, "Import Treatments", kTreatmentImportItems,
     int(std::size(kTreatmentImportItems)), TreatmentImportLayout},
    {IDD_PLOTS, "Manage Plots", kPlotsItems, int(std::size(kPlotsItems)), PlotsLayout},
};

}  // namespace

std::span<const DlgResource> StandDialogs()
{
    return kStandDialogs;
}

}  // namespace Res
