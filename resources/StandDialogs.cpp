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
    {StandForm::Intro, C::Static, "", 5, 5, 690, 34, kWrap},
    {StandForm::StandTabs, C::Custom, "", 5, 44, 690, 430, 0, "CTabCtrlPlus"},
    {StandForm::NameLabel, C::Static, "Name:", 15, 80, 40, 22, kHide},
    {StandForm::Name, C::Edit, "", 60, 78, 200, 24, kHide},
    {StandForm::TallyDateLabel, C::Static, "Tally date:", 270, 80, 70, 22, kHide},
    {StandForm::TallyDate, C::DateTime, "", 340, 78, 110, 24, kHide},
    {StandForm::PlotSizeLabel, C::Static, "Plot size:", 15, 110, 60, 22, kHide},
    {StandForm::PlotSize, C::Edit, "", 80, 108, 70, 24, kHide},
    {StandForm::PlotSizeUnits, C::ComboBox, "", 155, 108, 110, 24, kHide},
    {StandForm::SiteIndexLabel, C::Static, "Site index", 275, 110, 65, 22, kHide},
    {StandForm::SiteIndex, C::ComboBox, "", 340, 108, 90, 24, kHide},
    {StandForm::DescriptionLabel, C::Static, "Description:", 15, 140, 80, 22, kHide},
    {StandForm::Description, C::Edit, "", 100, 138, 585, 44, kHide | Style::MultiLine},
    {StandForm::NewSeedlingGroup, C::GroupBox, "New Seedlings", 15, 188, 670, 54, kHide},
    {StandForm::NewSeedlingSpecies, C::Button, "Species list", 30, 208, 95, 26, kHide},
    {StandForm::NewSeedlingSummary, C::Static, "", 135, 212, 540, 22, kHide | kWrap},
    {StandForm::DataTabs, C::Custom, "", 15, 250, 670, 215, kHide, "CTabCtrlPlus"},
    {StandForm::PlotLabel, C::Static, "Plot:", 30, 290, 35, 22, kHide},
    {StandForm::Plot, C::ComboBox, "", 70, 288, 140, 24, kHide},
    {StandForm::AddTallyRow, C::Button, "Add", 220, 288, 70, 26, kHide},
    {StandForm::DeleteTallyRow, C::Button, "Delete", 295, 288, 70, 26, kHide | Style::NoAccessKey},
    {StandForm::TallyForm, C::Button, "Tally Form", 380, 288, 85, 26, kHide},
    {StandForm::TallyGrid, C::Custom, "", 30, 320, 640, 130, kHide, "CGridCtrlPlus"},
    {StandForm::ClearTreatments, C::Button, "Clear", 30, 288, 70, 26, kHide | Style::NoAccessKey},
    {StandForm::QuickSetTreatments, C::Button, "Quick set", 105, 288, 80, 26, kHide},
    {StandForm::CopyTreatments, C::Button, "Copy/Import", 190, 288, 95, 26, kHide},
    {StandForm::TreatmentReport, C::Button, "Report", 600, 288, 70, 26, kHide},
    {StandForm::TreatmentGrid, C::Custom, "", 30, 320, 640, 130, kHide, "CGridCtrlPlus"},
    // Last of the stand's controls in the Tab order.
    {StandForm::DeleteStand, C::Button, "Delete Stand", 590, 78, 95, 26, kHide},
    {StandForm::CreateNew, C::Radio, "Add a new, empty stand", 15, 80, 250, 22,
     kHide | Style::Group},
    {StandForm::CreateCopy, C::Radio, "Copy an existing stand", 15, 107, 250, 22, kHide},
    {StandForm::CreateImport, C::Radio, "Import stand from file", 15, 134, 250, 22, kHide},
    {StandForm::ImportPath, C::Static, "", 270, 136, 300, 22, kHide | Style::Border},
    {StandForm::ExcelAccess, C::Button, "Excel/Access", 580, 132, 105, 26, kHide},
    {StandForm::SourceGrid, C::Custom, "", 15, 165, 670, 300, kHide, "CGridCtrlPlus"},
    {StandForm::CreateStand, C::Button, "Create stand", 590, 80, 95, 26, kHide},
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
                             Row({Pair(Id::PlotSizeLabel, Ctl(Id::PlotSize)), Ctl(Id::PlotSizeUnits)}),
                             Pair(Id::SiteIndexLabel, Ctl(Id::SiteIndex))}),
                       Space(5), Ctl(Id::DeleteStand, 0, Qt::AlignTop)});
    Node plotData = Column({Row({Pair(Id::PlotLabel, Ctl(Id::Plot)), Space(5), Ctl(Id::AddTallyRow),
                                 Ctl(Id::DeleteTallyRow), Space(5), Ctl(Id::TallyForm), Stretch()}),
                            Ctl(Id::TallyGrid, 1)});
    Node treatments = Column({Row({Ctl(Id::ClearTreatments), Ctl(Id::QuickSetTreatments),
                                   Ctl(Id::CopyTreatments), Stretch(), Ctl(Id::TreatmentReport)}),
                              Ctl(Id::TreatmentGrid, 1)});
    Node stand = Column({header,
                         Pair(Id::DescriptionLabel, Ctl(Id::Description, 1)),
                         Group(Id::NewSeedlingGroup,
                               Row({Ctl(Id::NewSeedlingSpecies, 0, Qt::AlignTop),
                                    Ctl(Id::NewSeedlingSummary, 1)}, 10)),
                         Tabs(Id::DataTabs, {plotData, treatments})});
    Node add = Column({Row({Column({Ctl(Id::CreateNew, 0, Qt::AlignLeft), Ctl(Id::CreateCopy, 0, Qt::AlignLeft),
                                    Row({Ctl(Id::CreateImport), Ctl(Id::ImportPath, 1),
                                         Ctl(Id::ExcelAccess)})}),
                            Space(5), Ctl(Id::CreateStand, 0, Qt::AlignTop)}),
                       Ctl(Id::SourceGrid, 1)});
    return Column({Ctl(Id::Intro), Tabs(Id::StandTabs, {stand, add})});
}

const DlgItem kPlotsItems[] = {
    {PlotsDlg::List, C::Custom, "", 5, 5, 200, 330, 0, "CDragListBoxPlus"},
    {PlotsDlg::Add, C::Button, "Add", 215, 5, 75, 26},
    {PlotsDlg::Delete, C::Button, "Delete", 215, 36, 75, 26},
    {PlotsDlg::Insert, C::CheckBox, "Insert", 215, 67, 75, 26, Style::PushLike},
    {PlotsDlg::Before, C::Radio, "Before", 295, 67, 70, 22, Style::Group | kHide},
    {PlotsDlg::After, C::Radio, "After", 295, 89, 70, 22, kHide},
    {PlotsDlg::Intro, C::Static, "", 215, 120, 235, 150, kWrap},
    {1, C::DefButton, "OK", 375, 5, 75, 26},
    {2, C::Button, "Cancel", 375, 36, 75, 26},
};

// The list at the left; at the right the plot buttons (Before and After
// beside Insert) with OK and Cancel, and the intro under them.
Node PlotsLayout()
{
    namespace Id = PlotsDlg;
    return Row({Ctl(Id::List, 1),
                Column({Row({Grid({Cell(0, 0, Ctl(Id::Add)), Cell(1, 0, Ctl(Id::Delete)),
                                   Cell(2, 0, Ctl(Id::Insert)), Cell(2, 1, Ctl(Id::Before)),
                                   Cell(3, 1, Ctl(Id::After))}),
                             Space(15), Column({Ctl(IDOK), Ctl(IDCANCEL), Stretch()})}),
                        Ctl(Id::Intro, 1)},
                       10)},
               10);
}

const DlgItem kNewSeedItems[] = {
    {NewSeedDlg::Intro, C::Static, "", 5, 5, 300, 57, kWrap},
    {NewSeedDlg::Species, C::CheckListBox, "", 5, 67, 380, 250, Style::Sort},
    {1, C::DefButton, "OK", 310, 5, 75, 26},
    {2, C::Button, "Cancel", 310, 36, 75, 26},
};

Node NewSeedLayout()
{
    return Column({Head(NewSeedDlg::Intro), Ctl(NewSeedDlg::Species, 1)});
}

const DlgItem kTreatmentItems[] = {
    {TreatmentDlg::Intro, C::Static, "", 5, 5, 390, 57, kWrap},
    {TreatmentDlg::SizeClassGroup, C::GroupBox, "Size Classes Probablity of Mortality", 5, 67, 250,
     200},
    {TreatmentDlg::SmallCheck, C::CheckBox, "Small Seedlings", 30, 92, 130, 22},
    {TreatmentDlg::SmallEdit, C::Edit, "", 165, 92, 55, 22},
    {TreatmentDlg::SmallSpin, C::Custom, "", 222, 92, 18, 22, 0, "CSpinButtonCtrl"},
    {TreatmentDlg::MediumCheck, C::CheckBox, "Medium Seedlings", 30, 119, 130, 22},
    {TreatmentDlg::MediumEdit, C::Edit, "", 165, 119, 55, 22},
    {TreatmentDlg::MediumSpin, C::Custom, "", 222, 119, 18, 22, 0, "CSpinButtonCtrl"},
    {TreatmentDlg::LargeCheck, C::CheckBox, "Large Seedlings", 30, 146, 130, 22},
    {TreatmentDlg::LargeEdit, C::Edit, "", 165, 146, 55, 22},
    {TreatmentDlg::LargeSpin, C::Custom, "", 222, 146, 18, 22, 0, "CSpinButtonCtrl"},
    {TreatmentDlg::StumpCheck, C::CheckBox, "Stump Sprouts", 30, 173, 130, 22},
    {TreatmentDlg::StumpEdit, C::Edit, "", 165, 173, 55, 22},
    {TreatmentDlg::StumpSpin, C::Custom, "", 222, 173, 18, 22, 0, "CSpinButtonCtrl"},
    {TreatmentDlg::CopyFrom, C::ComboBox, "", 30, 205, 210, 24, Style::Sort},
    {TreatmentDlg::Species, C::CheckListBox, "", 265, 67, 210, 260, Style::Sort},
    {1, C::DefButton, "OK", 400, 5, 75, 26},
    {2, C::Button, "Cancel", 400, 36, 75, 26},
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
        cells.push_back(Cell(i, 0, Ctl(checks[i])));
        cells.push_back(Cell(i, 1, Ctl(edits[i])));
        cells.push_back(Cell(i, 2, Ctl(spins[i])));
    }
    cells.push_back(Cell(4, 0, Ctl(Id::CopyFrom), 1, 3));
    return Column({Head(Id::Intro), Space(5),
                   Row({Column({Group(Id::SizeClassGroup, Grid(std::move(cells))), Stretch()}),
                        Ctl(Id::Species, 1)},
                       10)});
}

const DlgItem kTreatmentImportItems[] = {
    {TreatmentImportDlg::Intro, C::Static, "", 5, 5, 390, 57, kWrap},
    {TreatmentImportDlg::CopyStand, C::Radio, "Copy treatments from an existing stand", 5, 67, 300,
     22, Style::Group},
    {TreatmentImportDlg::ImportFile, C::Radio, "Import treatments from file", 5, 94, 200, 22},
    {TreatmentImportDlg::Path, C::Static, "File", 210, 94, 265, 22, Style::Border},
    {TreatmentImportDlg::Grid, C::Custom, "", 5, 121, 470, 200, 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK", 400, 5, 75, 26},
    {2, C::Button, "Cancel", 400, 36, 75, 26},
};

// The two sources, the file's path beside the second; the stands below.
Node TreatmentImportLayout()
{
    namespace Id = TreatmentImportDlg;
    return Column({Head(Id::Intro), Space(5), Ctl(Id::CopyStand, 0, Qt::AlignLeft),
                   Row({Ctl(Id::ImportFile), Ctl(Id::Path, 1)}), Ctl(Id::Grid, 1)});
}

const DlgItem kExcelAccessItems[] = {
    {ExcelAccessDlg::Intro, C::Static, "", 5, 5, 420, 57, kWrap},
    {ExcelAccessDlg::Steps, C::Custom, "", 5, 67, 590, 420, 0, "CTabCtrlPlus"},
    {ExcelAccessDlg::StepText, C::Static, "", 10, 100, 580, 40, kWrap},
    {ExcelAccessDlg::File, C::Button, "File", 10, 145, 90, 26},
    {ExcelAccessDlg::Path, C::Static, "File", 105, 147, 485, 22, Style::Border},
    {ExcelAccessDlg::SingleStand, C::Radio, "The file will only have a single stand", 10, 176, 300,
     22, Style::Group},
    {ExcelAccessDlg::MultipleStands, C::Radio, "The file will have multiple stands", 10, 203, 300,
     22},
    {ExcelAccessDlg::UnitsLabel, C::Static, "Plot size units:", 10, 230, 110, 22},
    {ExcelAccessDlg::Units, C::ComboBox, "", 125, 228, 140, 24},
    {ExcelAccessDlg::Notes, C::Static, "", 10, 257, 580, 220, kWrap},
    {ExcelAccessDlg::Step2Text, C::Static, "Step 2", 10, 145, 580, 330, kWrap},
    {ExcelAccessDlg::Tables, C::ListBox, "", 10, 176, 180, 300},
    {ExcelAccessDlg::Splitter, C::Custom, "", 195, 176, 5, 300, 0, "CSplitterCtrl"},
    {ExcelAccessDlg::Preview, C::Custom, "Grid", 205, 176, 385, 300, 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK", 520, 5, 75, 26},
    {2, C::Button, "Cancel", 520, 36, 75, 26},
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
                        Split(Id::Splitter, Ctl(Id::Tables), Ctl(Id::Preview))});
    return Column({Head(Id::Intro), Tabs(Id::Steps, {page})});
}

const DlgResource kStandDialogs[] = {
    {IDD_EXCEL_ACCESS_STAND, "Import Excel/Access Data", 600, 490, kExcelAccessItems,
     int(std::size(kExcelAccessItems)), ExcelAccessLayout},
    {IDD_STAND_FORM, "", 700, 480, kStandForm, int(std::size(kStandForm)), StandFormLayout},
    {IDD_STAND_NEWSEED, "New Seedlings", 390, 320, kNewSeedItems, int(std::size(kNewSeedItems)), NewSeedLayout},
    {IDD_STAND_TREATMENT, "Stand Treatment", 480, 330, kTreatmentItems,
     int(std::size(kTreatmentItems)), TreatmentLayout},
    {IDD_STAND_TREATMENT_IMPORT, "Import Treatments", 480, 330, kTreatmentImportItems,
     int(std::size(kTreatmentImportItems)), TreatmentImportLayout},
    {IDD_PLOTS, "Manage Plots", 455, 340, kPlotsItems, int(std::size(kPlotsItems)), PlotsLayout},
};

}  // namespace

std::span<const DlgResource> StandDialogs()
{
    return kStandDialogs;
}

}  // namespace Res
