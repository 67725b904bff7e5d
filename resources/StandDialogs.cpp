// The stand module's form and its dialogs: plots, New Seedlings, treatments,
// the treatment import and the workbook and database import.

#include "resources/Resources.h"

namespace Res {
namespace {

using C = CtlKind;
constexpr int kHide = Style::Hidden;

const DlgItem kStandForm[] = {
    {1009, C::Static, "", 5, 5, 690, 34},
    {1010, C::Custom, "", 5, 44, 690, 430, 0, "CTabCtrlPlus"},
    {1013, C::Static, "Name:", 15, 80, 40, 22, kHide},
    {1012, C::Edit, "", 60, 78, 200, 24, kHide},
    {1006, C::Static, "Tally date:", 270, 80, 70, 22, kHide},
    {1178, C::DateTime, "", 340, 78, 110, 24, kHide},
    {1089, C::Static, "Plot size:", 15, 110, 60, 22, kHide},
    {1016, C::Edit, "", 80, 108, 70, 24, kHide},
    {1090, C::ComboBox, "", 155, 108, 110, 24, kHide},
    {1091, C::Static, "Site index", 275, 110, 65, 22, kHide},
    {1092, C::ComboBox, "", 340, 108, 90, 24, kHide},
    {1014, C::Static, "Description:", 15, 140, 80, 22, kHide},
    {1015, C::Edit, "", 100, 138, 585, 44, kHide | Style::MultiLine},
    {1123, C::GroupBox, "New Seedlings", 15, 188, 670, 54, kHide},
    {1132, C::Button, "Species list", 30, 208, 95, 26, kHide},
    {1131, C::Static, "", 135, 212, 540, 22, kHide},
    {1011, C::Custom, "", 15, 250, 670, 215, kHide, "CTabCtrlPlus"},
    {1035, C::Static, "Plot:", 30, 290, 35, 22, kHide},
    {1034, C::ComboBox, "", 70, 288, 140, 24, kHide},
    {1042, C::Button, "Add", 220, 288, 70, 26, kHide},
    {1021, C::Button, "Delete", 295, 288, 70, 26, kHide},
    {1022, C::Button, "Tally Form", 380, 288, 85, 26, kHide},
    {1007, C::Custom, "", 30, 320, 640, 130, kHide, "CGridCtrlPlus"},
    {1149, C::Button, "Clear", 30, 288, 70, 26, kHide},
    {1151, C::Button, "Quick set", 105, 288, 80, 26, kHide},
    {1150, C::Button, "Copy/Import", 190, 288, 95, 26, kHide},
    {1152, C::Button, "Report", 600, 288, 70, 26, kHide},
    {1008, C::Custom, "", 30, 320, 640, 130, kHide, "CGridCtrlPlus"},
    // Last of the stand's controls in the Tab order.
    {1043, C::Button, "Delete Stand", 590, 78, 95, 26, kHide},
    {1036, C::Radio, "Add a new, empty stand", 15, 80, 250, 22, kHide | Style::Group},
    {1037, C::Radio, "Copy an existing stand", 15, 107, 250, 22, kHide},
    {1038, C::Radio, "Import stand from file", 15, 134, 250, 22, kHide},
    {1040, C::Static, "", 270, 136, 300, 22, kHide | Style::Border},
    {1080, C::Button, "Excel/Access", 580, 132, 105, 26, kHide},
    {1041, C::Custom, "", 15, 165, 670, 300, kHide, "CGridCtrlPlus"},
    {1039, C::Button, "Create stand", 590, 80, 95, 26, kHide},
};

const DlgItem kPlotsItems[] = {
    {1183, C::Custom, "", 5, 5, 200, 330, 0, "CDragListBoxPlus"},
    {1042, C::Button, "Add", 215, 5, 75, 26},
    {1021, C::Button, "Delete", 215, 36, 75, 26},
    {1187, C::CheckBox, "Insert", 215, 67, 75, 26, Style::PushLike},
    {1185, C::Radio, "Before", 295, 67, 70, 22, Style::Group | kHide},
    {1186, C::Radio, "After", 295, 89, 70, 22, kHide},
    {1009, C::Static, "", 215, 120, 235, 150},
    {1, C::DefButton, "OK", 375, 5, 75, 26},
    {2, C::Button, "Cancel", 375, 36, 75, 26},
};

const DlgItem kNewSeedItems[] = {
    {1009, C::Static, "", 5, 5, 300, 57},
    {1033, C::CheckListBox, "", 5, 67, 380, 250, Style::Sort},
    {1, C::DefButton, "OK", 310, 5, 75, 26},
    {2, C::Button, "Cancel", 310, 36, 75, 26},
};

const DlgItem kTreatmentItems[] = {
    {1009, C::Static, "", 5, 5, 390, 57},
    {1137, C::GroupBox, "Size Classes Probablity of Mortality", 5, 67, 250, 200},
    {1138, C::CheckBox, "Small Seedlings", 30, 92, 130, 22},
    {1136, C::Edit, "", 165, 92, 55, 22},
    {1223, C::Custom, "", 222, 92, 18, 22, 0, "CSpinButtonCtrl"},
    {1139, C::CheckBox, "Medium Seedlings", 30, 119, 130, 22},
    {1144, C::Edit, "", 165, 119, 55, 22},
    {1224, C::Custom, "", 222, 119, 18, 22, 0, "CSpinButtonCtrl"},
    {1140, C::CheckBox, "Large Seedlings", 30, 146, 130, 22},
    {1145, C::Edit, "", 165, 146, 55, 22},
    {1225, C::Custom, "", 222, 146, 18, 22, 0, "CSpinButtonCtrl"},
    {1141, C::CheckBox, "Stump Sprouts", 30, 173, 130, 22},
    {1146, C::Edit, "", 165, 173, 55, 22},
    {1226, C::Custom, "", 222, 173, 18, 22, 0, "CSpinButtonCtrl"},
    {1192, C::ComboBox, "", 30, 205, 210, 24, Style::Sort},
    {1033, C::CheckListBox, "", 265, 67, 210, 260, Style::Sort},
    {1, C::DefButton, "OK", 400, 5, 75, 26},
    {2, C::Button, "Cancel", 400, 36, 75, 26},
};

const DlgItem kTreatmentImportItems[] = {
    {1009, C::Static, "", 5, 5, 390, 57},
    {1150, C::Radio, "Copy treatments from an existing stand", 5, 67, 300, 22, Style::Group},
    {1151, C::Radio, "Import treatments from file", 5, 94, 200, 22},
    {1082, C::Static, "File", 210, 94, 265, 22, Style::Border},
    {1007, C::Custom, "", 5, 121, 470, 200, 0, "CGridCtrlPlus"},
    {1, C::DefButton, "OK", 400, 5, 75, 26},
    {2, C::Button, "Cancel", 400, 36, 75, 26},
};

const DlgItem kExcelAccessItems[] = {
    {1009, C::Static, "", 5, 5, 420, 57},
    {1084, C::Custom, "", 5, 67, 590, 420, 0, "CTabCtrlPlus"},
    {1011, C::Static, "", 10, 100, 580, 40},
    {1081, C::Button, "File", 10, 145, 90, 26},
    {1082, C::Static, "File", 105, 147, 485, 22, Style::Border},
    {1087, C::Radio, "The file will only have a single stand", 10, 176, 300, 22, Style::Group},
    {1088, C::Radio, "The file will have multiple stands", 10, 203, 300, 22},
    {1089, C::Static, "Plot size units:", 10, 230, 110, 22},
    {1090, C::ComboBox, "", 125, 228, 140, 24},
    {1096, C::Static, "", 10, 257, 580, 220},
    {1171, C::Static, "Step 2", 10, 145, 580, 330},
    {1092, C::ListBox, "", 10, 176, 180, 300},
    {1094, C::Custom, "", 195, 176, 5, 300, 0, "CSplitterCtrl"},
    {1093, C::Custom, "Grid", 205, 176, 385, 300, 0, "CGridCtrlPlus"},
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
