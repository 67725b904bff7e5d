/*
 * Numbers the controls of one form and five dialogs, each in its own namespace with an unscoped
 * enum and a `kIds` array of its values. Since the enums are unscoped, an id converts to `int` by
 * itself, both in the arrays and wherever a plain control number is wanted. The namespaces keep
 * apart names such as `Intro` and `Species` that several sets declare. A number has meaning only
 * together with its layout: 1092 is `SiteIndex` on the stand form and `Tables` in the Excel/Access
 * wizard.
 */
#pragma once
// Control ids of the stand module's form and dialogs (StandDialogs.cpp). Each
// layout has its own set (kIds lists it); a number may name different
// controls in two sets.

namespace Res {

// The stand form: the stand tabs with the stand's header, the plot-data and
// treatment pages, and the "new stand" page.
namespace StandForm {
// Within this set each number is used once, so a lookup by number on this form has one answer.
// Values follow no order: `Name` is 1012 while its label is 1013, so don't derive one from the
// other.
enum Id : int {
    Intro = 1009,
    StandTabs = 1010,
    NameLabel = 1013,
    Name = 1012,
    TallyDateLabel = 1006,
    TallyDate = 1178,
    PlotSizeLabel = 1089,
    PlotSize = 1016,
    PlotSizeUnits = 1090,
    SiteIndexLabel = 1091,
    SiteIndex = 1092,
    DescriptionLabel = 1014,
    Description = 1015,
    NewSeedlingGroup = 1123,
    NewSeedlingSpecies = 1132,
    NewSeedlingSummary = 1131,
    DataTabs = 1011,
    PlotLabel = 1035,
    Plot = 1034,
    AddTallyRow = 1042,
    DeleteTallyRow = 1021,
    TallyForm = 1022,
    TallyGrid = 1007,
    ClearTreatments = 1149,
    QuickSetTreatments = 1151,
    CopyTreatments = 1150,
    TreatmentReport = 1152,
    TreatmentGrid = 1008,
    DeleteStand = 1043,
    CreateNew = 1036,
    CreateCopy = 1037,
    CreateImport = 1038,
    ImportPath = 1040,
    ExcelAccess = 1080,
    SourceGrid = 1041,
    CreateStand = 1039,
};
// Kept by hand beside the enum: an id added above has to be added here too, as nothing ties the
// two at compile time. `inline` gives all files that include this header one shared array.
inline constexpr int kIds[] = {Intro,
                               StandTabs,
                               NameLabel,
                               Name,
                               TallyDateLabel,
                               TallyDate,
                               PlotSizeLabel,
                               PlotSize,
                               PlotSizeUnits,
                               SiteIndexLabel,
                               SiteIndex,
                               DescriptionLabel,
                               Description,
                               NewSeedlingGroup,
                               NewSeedlingSpecies,
                               NewSeedlingSummary,
                               DataTabs,
                               PlotLabel,
                               Plot,
                               AddTallyRow,
                               DeleteTallyRow,
                               TallyForm,
                               TallyGrid,
                               ClearTreatments,
                               QuickSetTreatments,
                               CopyTreatments,
                               TreatmentReport,
                               TreatmentGrid,
                               DeleteStand,
                               CreateNew,
                               CreateCopy,
                               CreateImport,
                               ImportPath,
                               ExcelAccess,
                               SourceGrid,
                               CreateStand};
}

// "Manage Plots".
namespace PlotsDlg {
// `Add` and `Delete` have the numbers of `AddTallyRow` and `DeleteTallyRow` on the stand form
// (1042 and 1021), so a handler must know which layout a number came from.
enum Id : int {
    List = 1183,
    Add = 1042,
    Delete = 1021,
    Insert = 1187,
    Before = 1185,
    After = 1186,
    Intro = 1009,
};
inline constexpr int kIds[] = {List, Add, Delete, Insert, Before, After, Intro};
}

// "New Seedlings".
namespace NewSeedDlg {
enum Id : int {
    Intro = 1009,
    Species = 1033,
};
inline constexpr int kIds[] = {Intro, Species};
}

// "Stand Treatment": four size classes, each a check box, an edit and a spin.
namespace TreatmentDlg {
// The checks (1138 to 1141) and the spins (1223 to 1226) run in size order, but the edits don't:
// small is 1136, medium 1144. The step from check to edit is therefore -2 for small and +5 for
// medium, so name each id and don't compute it.
enum Id : int {
    Intro = 1009,
    SizeClassGroup = 1137,
    SmallCheck = 1138,
    SmallEdit = 1136,
    SmallSpin = 1223,
    MediumCheck = 1139,
    MediumEdit = 1144,
    MediumSpin = 1224,
    LargeCheck = 1140,
    LargeEdit = 1145,
    LargeSpin = 1225,
    StumpCheck = 1141,
    StumpEdit = 1146,
    StumpSpin = 1226,
    CopyFrom = 1192,
    Species = 1033,
};
inline constexpr int kIds[] = {Intro,      SizeClassGroup, SmallCheck, SmallEdit,
                               SmallSpin,  MediumCheck,    MediumEdit, MediumSpin,
                               LargeCheck, LargeEdit,      LargeSpin,  StumpCheck,
                               StumpEdit,  StumpSpin,      CopyFrom,   Species};
}

// "Import Treatments".
namespace TreatmentImportDlg {
// 1150 and 1151 are `CopyTreatments` and `QuickSetTreatments` on the stand form, and here stand
// for the choice of source.
enum Id : int {
    Intro = 1009,
    CopyStand = 1150,
    ImportFile = 1151,
    Path = 1082,
    Grid = 1007,
};
inline constexpr int kIds[] = {Intro, CopyStand, ImportFile, Path, Grid};
}

// "Import Excel/Access Data": a wizard of three steps on tabs.
namespace ExcelAccessDlg {
// `StepText` is 1011, the number of the stand form's `DataTabs`; the tabs of this wizard are
// `Steps`, 1084.
enum Id : int {
    Intro = 1009,
    Steps = 1084,
    StepText = 1011,
    File = 1081,
    Path = 1082,
    SingleStand = 1087,
    MultipleStands = 1088,
    UnitsLabel = 1089,
    Units = 1090,
    Notes = 1096,
    Step2Text = 1171,
    Tables = 1092,
    Splitter = 1094,
    Preview = 1093,
};
inline constexpr int kIds[] = {Intro,       Steps,          StepText,   File,   Path,
                               SingleStand, MultipleStands, UnitsLabel, Units,  Notes,
                               Step2Text,   Tables,         Splitter,   Preview};
}

}  // namespace Res
