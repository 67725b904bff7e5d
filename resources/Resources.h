#pragma once
// The program's resources: menus, toolbars, accelerators, strings, dialog and
// form layouts, and the images drawn in code.

#include "platform/ui/DialogResource.h"
#include "platform/ui/MenuResource.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <span>

namespace Res {

// Resource ids.
enum : int {
    IDR_MAINFRAME = 128,            // menu, toolbar, accelerators, document string
    IDR_MAINFRAME_256 = 129,        // the high-colour toolbar
    IDD_ABOUTBOX = 100,
    IDD_TAVRO3_FORM = 101,          // the module switcher's button bar
    IDD_SPECIES_FORM = 102,         // the species-code module's form
    IDS_TOOLBAR_STANDARD = 124,
    IDS_TOOLBAR_CUSTOMIZE = 125,
    IDS_EDIT_MENU = 306,
    IDS_WEB_SITE = 1000,            // address of the program's web page
    IDS_ABOUT_CONTACT = 1001,       // contact block of the About box
    IDB_CHECKS = 310,
    IDD_EXCEL_ACCESS_STAND = 315,   // Import Excel/Access Data
    IDD_STAND_FORM = 320,           // the stand module's form
    IDD_REGISTRY = 321,             // Registry Settings
    IDD_STAND_NEWSEED = 322,        // New Seedlings
    IDD_STAND_TREATMENT = 323,      // Stand Treatment
    IDD_STAND_TREATMENT_IMPORT = 324, // Import Treatments
    IDD_PLOTS = 327,                // Manage Plots
    IDD_MODELRUN_FORM = 312,        // the model-run module's form
    IDD_RESULTS_EXPORT = 326,       // Export TAVRO Results to JYR
    IDD_MODEL = 330,                // Regeneration Model
};

// Command ids of the program.
enum : int {
    ID_VIEW_CUSTOMIZE = 126,
    ID_VIEW_APPLOOK_WIN_2000 = 205,
    ID_VIEW_APPLOOK_OFF_XP = 206,
    ID_VIEW_APPLOOK_WIN_XP = 207,
    ID_VIEW_APPLOOK_OFF_2003 = 208,
    ID_VIEW_APPLOOK_VS_2005 = 209,
    ID_VIEW_APPLOOK_VS_2008 = 210,
    ID_VIEW_APPLOOK_OFF_2007_BLUE = 215,
    ID_VIEW_APPLOOK_OFF_2007_BLACK = 216,
    ID_VIEW_APPLOOK_OFF_2007_SILVER = 217,
    ID_VIEW_APPLOOK_OFF_2007_AQUA = 218,
    ID_VIEW_APPLOOK_WINDOWS_7 = 219,
    ID_DEBUG_OPEN_TEMP_FOLDER = 32777,
    ID_DEBUG_OPEN_PROGRAM_FOLDER = 32778,
    ID_DEBUG_REGISTRY = 32787,
    ID_DEBUG_FEATURES = 32788,
    ID_DEBUG_DUMP_ASCII = 32789,
    ID_DEBUG_DUMP_HTML = 32790,
    ID_EXAMPLE_MIXED_OAK = 32801,
    ID_EXAMPLE_EXERCISE1 = 32803,
    ID_EXAMPLE_EXERCISE2 = 32804,
    ID_EXAMPLE_EXERCISE3 = 32806,
    ID_VIEW_HTML = 32794,
    ID_HELP_USERS_GUIDE = 32807,
    ID_HELP_WEB_SITE = 32810,
};

std::span<const MenuItem> MainMenu();
// Toolbar 128 or its high-colour twin 129; empty for another id.
std::span<const ToolbarButton> Toolbar(int id);
std::span<const Accelerator> MainAccelerators();
// A dialog or form layout; null for an unknown id.
const DlgResource* Dialog(int id);
// The stand module's form and dialogs (StandDialogs.cpp).
std::span<const DlgResource> StandDialogs();
// The model-run module's form and dialogs (ModelRunDialogs.cpp).
std::span<const DlgResource> ModelRunDialogs();
// The species-code form and the registry dialog (SpeciesSettingsDialogs.cpp).
std::span<const DlgResource> SpeciesSettingsDialogs();
// A string of the string table; empty for an unknown id.
QString LoadString(int id);

// The program icon (resource 128), drawn in code.
QIcon ProgramIcon();
// The check images of bitmap 310, 12 by 12 pixels: filled (0) or outlined (1).
QPixmap CheckImage(int index);

}  // namespace Res
