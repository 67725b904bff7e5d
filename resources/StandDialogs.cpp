// The stand module's form and its dialogs: plots, New Seedlings, treatments,
// the treatment import and the workbook and database import.

#include "resources/Resources.h"
#include "resources/StandForms.h"

namespace Res {
namespace {

using C = CtlKind;
constexpr int kHide = Style::Hidden;

const DlgItem kStandForm[] = {
    {StandForm::Intro, C::Static, "", 5, 5, 690, 34},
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
    {StandForm::NewSeedlingSummary, C::Static, "", 135, 212, 540, 22, kHide},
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

const DlgItem kPlotsItems[] = {
    {PlotsDlg::List, C::Custom, "", 5, 5, 200, 330, 0, "CDragListBoxPlus"},
    {PlotsDlg::Add, C::Button, "Add", 215, 5, 75, 26},
    {PlotsDlg::Delete, C::Button, "Delete", 215, 36, 75, 26},
    {PlotsDlg::Insert, C::CheckBox, "Insert", 215, 67, 75, 26, Style::PushLike},
    {PlotsDlg::Before, C::Radio, "Before", 295, 67, 70, 22, Style::Group | kHide},
    {PlotsDlg::After, C::Radio, "After", 295, 89, 70, 22, kHide},
    {PlotsDlg::Intro, C::Static, "", 215, 120, 235, 150},
    {1, C::DefButton, "OK", 375, 5, 75, 26},
    {2, C::Button, "Cancel", 375, 36, 75, 26},
};

const DlgItem kNewSeedItems[] = {
    {NewSeedDlg::Intro, C::Static, "", 5, 5, 300, 57},
    {NewSeedDlg::Species, C::CheckListBox, "", 5, 67, 380, 250, Style::Sort},
    {1, C::DefButton, "OK", 310, 5, 75, 26},
    {2, C::Button, "Cancel", 310, 36, 75, 26},
};

const DlgItem kTreatmentItems[] = {
    {TreatmentDlg::Intro, C::Static, "", 5, 5, 390, 57},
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

const DlgItem kTreatmentImportItems[] = {
    {TreatmentImportDlg::Intro, C::Static, "", 5, 5, 390, 57},
    {TreatmentImportDlg::CopyStand, C::Radio, "Copy treatments from an existing stand", 5, 67, 300,
     22, Style::Group},
    {TreatmentImportDlg::ImportFile, C::Radio, "Import treatments from file", 5, 94, 200, 22},
    {TreatmentImportDlg::Path, C::Static, "File", 210, 94, 265, 22, Style::Border},
    {TreatmentImportDlg::Grid, C::Custom, "", 5, 121, 470, 200, 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK", 400, 5, 75, 26},
    {2, C::Button, "Cancel", 400, 36, 75, 26},
};

const DlgItem kExcelAccessItems[] = {
    {ExcelAccessDlg::Intro, C::Static, "", 5, 5, 420, 57},
    {ExcelAccessDlg::Steps, C::Custom, "", 5, 67, 590, 420, 0, "CTabCtrlPlus"},
    {ExcelAccessDlg::StepText, C::Static, "", 10, 100, 580, 40},
    {ExcelAccessDlg::File, C::Button, "File", 10, 145, 90, 26},
    {ExcelAccessDlg::Path, C::Static, "File", 105, 147, 485, 22, Style::Border},
    {ExcelAccessDlg::SingleStand, C::Radio, "The file will only have a single stand", 10, 176, 300,
     22, Style::Group},
    {ExcelAccessDlg::MultipleStands, C::Radio, "The file will have multiple stands", 10, 203, 300,
     22},
    {ExcelAccessDlg::UnitsLabel, C::Static, "Plot size units:", 10, 230, 110, 22},
    {ExcelAccessDlg::Units, C::ComboBox, "", 125, 228, 140, 24},
    {ExcelAccessDlg::Notes, C::Static, "", 10, 257, 580, 220},
    {ExcelAccessDlg::Step2Text, C::Static, "Step 2", 10, 145, 580, 330},
    {ExcelAccessDlg::Tables, C::ListBox, "", 10, 176, 180, 300},
    {ExcelAccessDlg::Splitter, C::Custom, "", 195, 176, 5, 300, 0, "CSplitterCtrl"},
    {ExcelAccessDlg::Preview, C::Custom, "Grid", 205, 176, 385, 300, 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK", 520, 5, 75, 26},
    {2, C::Button, "Cancel", 520, 36, 75, 26},
};

const DlgResource kStandDialogs[] = {
    {IDD_EXCEL_ACCESS_STAND, "Import Excel/Access Data", 600, 490, kExcelAccessItems,
     int(std::size(kExcelAccessItems))},
    {IDD_STAND_FORM, "", 700, 480, kStandForm, int(std::size(kStandForm))},
    {IDD_STAND_NEWSEED, "New Seedlings", 390, 320, kNewSeedItems, int(std::size(kNewSeedItems))},
    {IDD_STAND_TREATMENT, "Stand Treatment", 480, 330, kTreatmentItems,
     int(std::size(kTreatmentItems))},
    {IDD_STAND_TREATMENT_IMPORT, "Import Treatments", 480, 330, kTreatmentImportItems,
     int(std::size(kTreatmentImportItems))},
    {IDD_PLOTS, "Manage Plots", 455, 340, kPlotsItems, int(std::size(kPlotsItems))},
};

}  // namespace

std::span<const DlgResource> StandDialogs()
{
    return kStandDialogs;
}

}  // namespace Res
