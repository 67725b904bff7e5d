#include "resources/KbForms.h"

#include <QPainter>

namespace Res {
namespace {

using K = CtlKind;

const DlgItem kFormKnbItems[] = {
    {1009, K::Static, "", 5, 5, 690, 40},
    {1010, K::Custom, "", 5, 50, 690, 425, 0, "CTabCtrlPlus"},
    {1013, K::Static, "Name:", 15, 85, 80, 22},
    {1012, K::Edit, "", 100, 85, 420, 24},
    {1033, K::Static, "Description:", 15, 115, 80, 22},
    {1034, K::Edit, "", 100, 115, 585, 60, Style::MultiLine},
    {1042, K::Button, "Add", 15, 180, 80, 26},
    {1021, K::Button, "Delete", 100, 180, 80, 26},
    {1095, K::CheckBox, "Rankings", 195, 180, 90, 26, Style::PushLike},
    {1153, K::Button, "Submit", 605, 180, 80, 26},
    {1007, K::Custom, "", 15, 211, 670, 254, 0, "CGridCtrlPlus"},
    // Last of the knowledgebase's controls in the Tab order.
    {1044, K::Button, "Delete Knowledgebase", 530, 85, 155, 26},
    {1014, K::Radio, "Add a new, empty knowledgebase", 15, 85, 300, 22, Style::Group},
    {1032, K::Radio, "Load expert knowledgebase", 15, 112, 300, 22},
    {1015, K::Radio, "Copy an existing knowledgebase", 15, 139, 300, 22},
    {1016, K::Radio, "Import knowledgebase from ", 15, 166, 230, 22},
    {1018, K::Static, "", 250, 166, 435, 22, Style::Border},
    {1017, K::Custom, "", 15, 198, 670, 267, 0, "CGridCtrlPlus"},
    {1011, K::Button, "Create knowledgebase", 530, 85, 155, 26},
};

const DlgItem kKbSpeciesItems[] = {
    {1009, K::Static, "", 5, 5, 400, 57},
    {1, K::DefButton, "OK", 415, 5, 80, 26},
    {2, K::Button, "Cancel", 415, 36, 80, 26},
    {1023, K::ComboBox, "", 5, 67, 200, 26},
    {1079, K::Static, "", 210, 70, 40, 22},
    {1033, K::CheckListBox, "", 5, 98, 200, 477, Style::Sort},
    {1063, K::GroupBox, "Seedling Rankings", 210, 98, 285, 110},
    {1055, K::Static, "Small", 235, 120, 60, 22},
    {1056, K::ComboBox, "", 300, 118, 60, 26},
    {1223, K::Custom, "", 362, 118, 18, 26, 0, "CSpinButtonCtrl"},
    {1057, K::Static, "Medium", 235, 148, 60, 22},
    {1058, K::ComboBox, "", 300, 146, 60, 26},
    {1224, K::Custom, "", 362, 146, 18, 26, 0, "CSpinButtonCtrl"},
    {1059, K::Static, "Large", 235, 176, 60, 22},
    {1060, K::ComboBox, "", 300, 174, 60, 26},
    {1225, K::Custom, "", 362, 174, 18, 26, 0, "CSpinButtonCtrl"},
    {1065, K::GroupBox, "Stump sprout probability", 210, 213, 285, 170},
    {1066, K::Radio, "Constant Establishment Probability", 235, 235, 230, 22, Style::Group},
    {1068, K::Edit, "", 235, 260, 80, 24},
    {1067, K::Radio, "Logistic", 235, 289, 100, 22},
    {1218, K::Button, "settings", 340, 287, 80, 26},
    {1072, K::Static, "coefficient b0", 235, 318, 100, 22},
    {1069, K::Edit, "", 340, 316, 80, 24},
    {1071, K::Static, "coefficient b1", 235, 346, 100, 22},
    {1070, K::Edit, "", 340, 344, 80, 24},
    {1077, K::Static, "Rank", 235, 374, 60, 22},
    {1062, K::ComboBox, "", 300, 372, 60, 26},
    {1226, K::Custom, "", 362, 372, 18, 26, 0, "CSpinButtonCtrl"},
    {1073, K::GroupBox, "New Seedling Recruitment", 210, 388, 285, 95},
    {1076, K::Static, "Probability", 235, 410, 100, 22},
    {1074, K::Edit, "", 340, 408, 80, 24},
    {1075, K::Static, "Rank", 235, 438, 60, 22},
    {1064, K::ComboBox, "", 300, 436, 60, 26},
    {1227, K::Custom, "", 362, 436, 18, 26, 0, "CSpinButtonCtrl"},
    {1089, K::Static, "Count based on 1/100 acre plot", 235, 466, 200, 22},
    {1090, K::Edit, "", 440, 464, 40, 24},
    {1229, K::Custom, "", 482, 464, 18, 26, 0, "CSpinButtonCtrl"},
    {1083, K::GroupBox, "Regenerates from Root Suckers", 210, 488, 285, 95},
    {1087, K::Static, "Probability", 235, 510, 100, 22},
    {1088, K::Edit, "", 340, 508, 80, 24},
    {1085, K::Static, "Rank", 235, 538, 60, 22},
    {1086, K::ComboBox, "", 300, 536, 60, 26},
    {1228, K::Custom, "", 362, 536, 18, 26, 0, "CSpinButtonCtrl"},
    {1091, K::Static, "Count based on 1/100 acre plot", 235, 566, 200, 22},
    {1092, K::Edit, "", 440, 564, 40, 24},
    {1230, K::Custom, "", 482, 564, 18, 26, 0, "CSpinButtonCtrl"},
};

const DlgItem kKbRankingsItems[] = {
    {1009, K::Static, "", 5, 5, 610, 40},
    {1224, K::Static, "Organize by", 5, 50, 90, 22},
    {1225, K::Radio, "Source", 100, 50, 90, 22, Style::Group},
    {1226, K::Radio, "Rank", 195, 50, 90, 22},
    {1010, K::Custom, "", 5, 77, 610, 378, 0, "CTabCtrlPlus"},
    {1007, K::Custom, "", 10, 110, 600, 340, 0, "CGridCtrlPlus"},
};

const DlgItem kKbStumpsItems[] = {
    {1009, K::Static, "", 5, 5, 125, 57},
    {1, K::DefButton, "OK", 135, 5, 80, 26},
    {2, K::Button, "Cancel", 135, 36, 80, 26},
    {1220, K::Static, "", 5, 67, 210, 30},
    {1072, K::Static, "coefficient B0", 5, 102, 95, 22},
    {1069, K::Edit, "", 105, 100, 85, 24},
    {1221, K::Custom, "", 192, 100, 18, 24, 0, "CSpinButtonCtrl"},
    {1071, K::Static, "coefficient B1", 5, 130, 95, 22},
    {1070, K::Edit, "", 105, 128, 85, 24},
    {1222, K::Custom, "", 192, 128, 18, 24, 0, "CSpinButtonCtrl"},
    {1007, K::Custom, "", 5, 157, 210, 198, 0, "CGridCtrlPlus"},
};

const DlgItem kKbSubmitItems[] = {
    {1009, K::Static, "", 5, 5, 400, 57},
    {1, K::DefButton, "OK", 415, 5, 80, 26},
    {2, K::Button, "Cancel", 415, 36, 80, 26},
    {1081, K::Button, "File", 5, 67, 60, 26},
    {1082, K::Static, "", 70, 69, 420, 22, Style::Border},
    {1162, K::GroupBox, "Knowledgebase Information", 5, 98, 490, 140},
    {1013, K::Static, "Name", 30, 120, 80, 22},
    {1012, K::Edit, "", 115, 118, 370, 24},
    {1014, K::Static, "Description", 30, 147, 80, 22},
    {1015, K::Edit, "", 115, 145, 370, 24},
    {1036, K::Radio, "This is a new knowledgbase", 30, 174, 300, 22, Style::Group},
    {1037, K::Radio, "This should replace the current knowledgebase", 30, 201, 300, 22},
    {1157, K::ComboBox, "", 335, 199, 150, 26, Style::Sort},
    {1158, K::GroupBox, "Submit to", 5, 243, 490, 55},
    {1159, K::CheckBox, "", 30, 265, 220, 22},
    {1160, K::CheckBox, "", 255, 265, 220, 22},
    {1164, K::GroupBox, "Submitted by", 5, 303, 490, 190},
    {1161, K::Static, "Name", 30, 325, 140, 22},
    {1016, K::Edit, "", 175, 323, 310, 24},
    {1007, K::Static, "Contact information", 30, 352, 140, 22},
    {1017, K::Edit, "", 175, 350, 310, 24},
    {1008, K::Static, "Explanation/Justification", 30, 379, 200, 22},
    {1018, K::Edit, "", 30, 406, 455, 80, Style::MultiLine},
};

#define KB_DIALOG(id, caption, cx, cy, items) {id, caption, cx, cy, items, int(std::size(items))}
const DlgResource kKbDialogs[] = {
    KB_DIALOG(IDD_FORM_KNB, "", 700, 480, kFormKnbItems),
    KB_DIALOG(IDD_KB_SPECIES, "Knowledgebase Species Parameters", 500, 580, kKbSpeciesItems),
    KB_DIALOG(IDD_KB_RANKINGS, "Rankings of regeneration sources", 620, 460, kKbRankingsItems),
    KB_DIALOG(IDD_KB_STUMPS, "Stump Sprout Logistic Probability", 220, 360, kKbStumpsItems),
    KB_DIALOG(IDD_KB_SUBMIT, "Submit a new expert knowledgebase", 500, 500, kKbSubmitItems),
};
#undef KB_DIALOG

}  // namespace

const DlgResource* KbDialog(int id)
{
    for (const DlgResource& d : kKbDialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

QPixmap StumpFormulaImage()
{
    QPixmap pm(210, 30);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("1 / (1 + e^-(B0 + (B1 x DBH)))"));
    p.end();
    return pm;
}

}  // namespace Res
