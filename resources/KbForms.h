#pragma once
// Layouts of the knowledgebase module: its form and its four dialogs, and
// the picture of the stump-sprout formula.

#include "platform/ui/DialogResource.h"

#include <QPixmap>

namespace Res {

enum : int {
    IDD_FORM_KNB = 103,
    IDD_KB_SPECIES = 313,
    IDD_KB_RANKINGS = 316,
    IDD_KB_SUBMIT = 325,
    IDD_KB_STUMPS = 331,
    IDB_STUMP_FORMULA = 333,
};

// One of the layouts above; null for another id.
const DlgResource* KbDialog(int id);

// Bitmap 333: the logistic formula of stump sprouting.
QPixmap StumpFormulaImage();

}  // namespace Res
