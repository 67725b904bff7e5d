/*
 * Numbers the knowledgebase module's layouts and their controls, and declares the lookups for a
 * layout and for the formula picture. Each layout has a namespace that pairs an enum of control
 * ids with a kIds array of the same ids, so names such as Intro can recur from one layout to the
 * next. Control numbers are unique within a layout but not across layouts, so a number identifies
 * a control only together with its layout.
 */
#pragma once
// Layouts of the knowledgebase module: its form and its four dialogs, and
// the picture of the stump-sprout formula.

#include "platform/ui/DialogResource.h"

#include <QPixmap>

namespace Res {

// These numbers share one id space with the layouts in Resources.h. Dialog() asks KbDialog last,
// so a number already used by another module's layout, such as 312 or 315, would return that
// layout instead. 333 names a bitmap, not a layout.
enum : int {
    IDD_FORM_KNB = 103,
    IDD_KB_SPECIES = 313,
    IDD_KB_RANKINGS = 316,
    IDD_KB_SUBMIT = 325,
    IDD_KB_STUMPS = 331,
    IDB_STUMP_FORMULA = 333,
};

// Controls of the knowledgebase form (103).
namespace KnbForm {
// The enum is unscoped with int as its base, so an enumerator converts to a plain int id without a
// cast. The numbers follow no order: NameLabel is 1013 and the field it labels is 1012.
enum : int {
    Intro = 1009,
    Tabs = 1010,
    NameLabel = 1013,
    Name = 1012,
    DeleteKnowledgebase = 1044,
    DescriptionLabel = 1033,
    Description = 1034,
    AddSpecies = 1042,
    DeleteSpecies = 1021,
    Rankings = 1095,
    Submit = 1153,
    ParameterGrid = 1007,
    // The creation panel, shown on "+Add+".
    CreateNew = 1014,
    CreateExpert = 1032,
    CreateCopy = 1015,
    CreateImport = 1016,
    ImportPath = 1018,
    SourceGrid = 1017,
    Create = 1011,
};
// Holds each enumerator above once, labels included. The compiler does not tie the array to the
// enum, so a control added to one has to be added to the other by hand.
inline constexpr int kIds[] = {Intro, Tabs, NameLabel, Name, DeleteKnowledgebase, DescriptionLabel,
                               Description, AddSpecies, DeleteSpecies, Rankings, Submit,
                               ParameterGrid, CreateNew, CreateExpert, CreateCopy, CreateImport,
                               ImportPath, SourceGrid, Create};
}  // namespace KnbForm

// Controls of the species parameters dialog (313).
namespace KbSpeciesDlg {
// Several numbers mean something else in the sibling layouts: 1033 is the species list here but
// the description's label in the knowledgebase form.
enum : int {
    Intro = 1009,
    Genus = 1023,
    CheckedCount = 1079,
    SpeciesList = 1033,
    SeedlingBox = 1063,
    SmallLabel = 1055,
    SmallRank = 1056,
    SmallSpin = 1223,
    MediumLabel = 1057,
    MediumRank = 1058,
    MediumSpin = 1224,
    LargeLabel = 1059,
    LargeRank = 1060,
    LargeSpin = 1225,
    StumpBox = 1065,
    StumpConstant = 1066,
    StumpProb = 1068,
    StumpLogistic = 1067,
    StumpSettings = 1218,
    StumpB0Label = 1072,
    StumpB0 = 1069,
    StumpB1Label = 1071,
    StumpB1 = 1070,
    StumpRankLabel = 1077,
    StumpRank = 1062,
    StumpSpin = 1226,
    SeedBox = 1073,
    SeedProbLabel = 1076,
    SeedProb = 1074,
    SeedRankLabel = 1075,
    SeedRank = 1064,
    SeedRankSpin = 1227,
    SeedCountLabel = 1089,
    SeedCount = 1090,
    SeedCountSpin = 1229,
    RootBox = 1083,
    RootProbLabel = 1087,
    RootProb = 1088,
    RootRankLabel = 1085,
    RootRank = 1086,
    RootRankSpin = 1228,
    RootCountLabel = 1091,
    RootCount = 1092,
    RootCountSpin = 1230,
};
// The array takes its length from the initialiser, 44 ids here, so a forgotten entry shortens it
// without a compile error.
inline constexpr int kIds[] = {
    Intro,         Genus,         CheckedCount,   SpeciesList,   SeedlingBox,   SmallLabel,
    SmallRank,     SmallSpin,     MediumLabel,    MediumRank,    MediumSpin,    LargeLabel,
    LargeRank,     LargeSpin,     StumpBox,       StumpConstant, StumpProb,     StumpLogistic,
    StumpSettings, StumpB0Label,  StumpB0,        StumpB1Label,  StumpB1,       StumpRankLabel,
    StumpRank,     StumpSpin,     SeedBox,        SeedProbLabel, SeedProb,      SeedRankLabel,
    SeedRank,      SeedRankSpin,  SeedCountLabel, SeedCount,     SeedCountSpin, RootBox,
    RootProbLabel, RootProb,      RootRankLabel,  RootRank,      RootRankSpin,  RootCountLabel,
    RootCount,     RootCountSpin};
}  // namespace KbSpeciesDlg

// Controls of the rankings dialog (316).
namespace KbRankingsDlg {
// 1224 to 1226 are the grouping label and its two choices here, but the medium, large and stump
// spins in the species dialog.
enum : int {
    Intro = 1009,
    OrganizeLabel = 1224,
    BySource = 1225,
    ByRank = 1226,
    Tabs = 1010,
    Grid = 1007,
};
inline constexpr int kIds[] = {Intro, OrganizeLabel, BySource, ByRank, Tabs, Grid};
}  // namespace KbRankingsDlg

// Controls of the stump-sprout coefficients dialog (331).
namespace KbStumpsDlg {
// The coefficient fields and their labels keep the numbers they have in the species dialog, 1069
// to 1072; the two spins exist only here.
enum : int {
    Intro = 1009,
    Formula = 1220,
    B0Label = 1072,
    B0 = 1069,
    B0Spin = 1221,
    B1Label = 1071,
    B1 = 1070,
    B1Spin = 1222,
    Grid = 1007,
};
inline constexpr int kIds[] = {Intro, Formula, B0Label, B0, B0Spin, B1Label, B1, B1Spin, Grid};
}  // namespace KbStumpsDlg

// Controls of the submission dialog (325).
namespace KbSubmitDlg {
// Name and its label match the knowledgebase form, but 1014 to 1018 do not: 1015 is the
// description here and the copy choice there.
enum : int {
    Intro = 1009,
    File = 1081,
    Path = 1082,
    InfoBox = 1162,
    NameLabel = 1013,
    Name = 1012,
    DescriptionLabel = 1014,
    Description = 1015,
    NewKb = 1036,
    ReplaceKb = 1037,
    Replaced = 1157,
    RecipientsBox = 1158,
    FirstRecipient = 1159,
    SecondRecipient = 1160,
    SubmitterBox = 1164,
    SubmitterLabel = 1161,
    Submitter = 1016,
    ContactLabel = 1007,
    Contact = 1017,
    ExplanationLabel = 1008,
    Explanation = 1018,
};
// As in the arrays above, the order follows the enum and not the numeric values, so it cannot be
// searched as a sorted list.
inline constexpr int kIds[] = {Intro,         File,           Path,          InfoBox,
                               NameLabel,     Name,           DescriptionLabel, Description,
                               NewKb,         ReplaceKb,      Replaced,      RecipientsBox,
                               FirstRecipient, SecondRecipient, SubmitterBox, SubmitterLabel,
                               Submitter,     ContactLabel,   Contact,       ExplanationLabel,
                               Explanation};
}  // namespace KbSubmitDlg

// One of the layouts above; null for another id.
const DlgResource* KbDialog(int id);

// Bitmap 333: the logistic formula of stump sprouting.
QPixmap StumpFormulaImage();

}  // namespace Res
