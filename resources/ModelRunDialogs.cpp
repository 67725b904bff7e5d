// The model-run module's form and its dialogs: the model settings and the
// export of results to the growth simulator.

#include "resources/Resources.h"

namespace Res {
namespace {

using C = CtlKind;
constexpr int kHide = Style::Hidden;

const DlgItem kModelRunForm[] = {
    {1009, C::Static, "", 5, 5, 690, 48},
    {1010, C::Custom, "", 5, 58, 690, 417, 0, "CTabCtrlPlus"},
    // Assignments
    {1048, C::Button, "Transpose Grid", 15, 95, 110, 26, kHide},
    {1228, C::Static, "Table headings:", 140, 97, 100, 22, kHide},
    {1229, C::ComboBox, "", 245, 95, 160, 24, kHide},
    {1007, C::Custom, "", 15, 128, 670, 337, kHide, "CGridCtrlPlus"},
    // Results
    {1180, C::Static, "Pick Stand", 15, 95, 150, 22, kHide},
    {1178, C::ListBox, "", 15, 120, 150, 345, kHide},
    {1179, C::Custom, "", 168, 95, 5, 370, kHide, "CSplitterCtrl"},
    {1182, C::Static, "", 176, 97, 300, 22, kHide},
    {1183, C::Button, "Details", 500, 95, 80, 26, kHide},
    {1181, C::Button, "Export to JYR", 585, 95, 100, 26, kHide},
    {1011, C::Custom, "", 176, 128, 509, 337, kHide, "CGridCtrlPlus"},
    // Report generation
    {1045, C::Button, "Generate Reports", 15, 95, 130, 26, kHide},
    {1165, C::Button, "Folder", 150, 95, 70, 26, kHide},
    {1169, C::Static, "", 225, 97, 460, 22, kHide | Style::Border},
    {1167, C::Static, "Output stand reports as", 15, 130, 160, 22, kHide},
    {1166, C::ComboBox, "", 180, 128, 400, 24, kHide},
    {1189, C::Static, "File Prefix", 15, 160, 160, 22, kHide},
    {1188, C::Edit, "", 180, 158, 200, 24, kHide},
    {1008, C::Custom, "", 15, 190, 670, 275, kHide, "CGridCtrlPlus"},
};

const DlgItem kModelItems[] = {
    {1009, C::Static, "", 5, 5, 390, 48},
    {1162, C::Static, "Knowledgebase:", 5, 62, 100, 22},
    {1203, C::ComboBox, "", 110, 60, 285, 24},
    {1175, C::Static, "JYR variant:", 5, 92, 100, 22},
    {1174, C::ComboBox, "", 110, 90, 285, 24, Style::Sort},
    {1215, C::CheckBox, "Apply these settings to other stands", 5, 124, 390, 22},
    {1217, C::ComboBox, "", 5, 150, 390, 24},
    {1216, C::CheckListBox, "", 5, 178, 390, 150},
    {1, C::DefButton, "OK", 235, 335, 75, 26},
    {2, C::Button, "Cancel", 320, 335, 75, 26},
};

const DlgItem kResultsExportItems[] = {
    {1009, C::Static, "", 5, 5, 590, 64},
    {1081, C::Button, "File", 5, 75, 75, 26},
    {1082, C::Static, "", 85, 77, 420, 22, Style::Border},
    {1083, C::Button, "Open Folder", 510, 75, 85, 26},
    {1175, C::Static, "Variant", 5, 109, 75, 22},
    {1174, C::ComboBox, "", 85, 107, 300, 24},
    {1173, C::Edit, "", 5, 139, 590, 320, Style::MultiLine | Style::ReadOnly},
    {1, C::DefButton, "OK", 435, 467, 75, 26},
    {2, C::Button, "Cancel", 520, 467, 75, 26},
};

const DlgResource kModelRunDialogs[] = {
    {IDD_MODELRUN_FORM, "", 700, 480, kModelRunForm, int(std::size(kModelRunForm))},
    {IDD_MODEL, "Regeneration Model", 400, 366, kModelItems, int(std::size(kModelItems))},
    {IDD_RESULTS_EXPORT, "Export TAVRO Results to JYR", 600, 498, kResultsExportItems,
     int(std::size(kResultsExportItems))},
};

}  // namespace

std::span<const DlgResource> ModelRunDialogs()
{
    return kModelRunDialogs;
}

}  // namespace Res
