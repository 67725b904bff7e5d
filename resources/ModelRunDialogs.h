#pragma once
// Controls of the model-run module's form and of its two dialogs (layouts in
// ModelRunDialogs.cpp; the layouts' own ids are in Resources.h).

namespace Res {

// The model-run form (312).
namespace ModelRunForm {
enum : int {
    Intro = 1009,
    Tabs = 1010,
    // Assignments
    TransposeGrid = 1048,
    HeadingsLabel = 1228,
    Headings = 1229,
    AssignGrid = 1007,
    // Results
    PickStandLabel = 1180,
    StandList = 1178,
    Splitter = 1179,
    StandInfo = 1182,
    Details = 1183,
    ExportToJyr = 1181,
    ResultsGrid = 1011,
    // Report generation
    GenerateReports = 1045,
    Folder = 1165,
    OutputFolder = 1169,
    LayoutLabel = 1167,
    Layout = 1166,
    PrefixLabel = 1189,
    Prefix = 1188,
    ReportGrid = 1008,
};
inline constexpr int kIds[] = {Intro, Tabs, TransposeGrid, HeadingsLabel, Headings, AssignGrid,
                               PickStandLabel, StandList, Splitter, StandInfo, Details,
                               ExportToJyr, ResultsGrid, GenerateReports, Folder, OutputFolder,
                               LayoutLabel, Layout, PrefixLabel, Prefix, ReportGrid};
}  // namespace ModelRunForm

// Regeneration Model (330).
namespace ModelDlg {
enum : int {
    Intro = 1009,
    KnowledgebaseLabel = 1162,
    Knowledgebase = 1203,
    VariantLabel = 1175,
    Variant = 1174,
    Apply = 1215,
    Options = 1217,
    StandList = 1216,
};
inline constexpr int kIds[] = {Intro, KnowledgebaseLabel, Knowledgebase, VariantLabel,
                               Variant, Apply, Options, StandList};
}  // namespace ModelDlg

// Export TAVRO Results to JYR (326).
namespace ResultsExportDlg {
enum : int {
    Intro = 1009,
    File = 1081,
    OutputFile = 1082,
    OpenFolder = 1083,
    VariantLabel = 1175,
    Variant = 1174,
    Preview = 1173,
};
inline constexpr int kIds[] = {Intro, File, OutputFile, OpenFolder, VariantLabel, Variant, Preview};
}  // namespace ResultsExportDlg

}  // namespace Res
