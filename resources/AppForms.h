#pragma once
// Controls of the program's own forms: the About box and the module
// switcher's button bar (layouts in Resources.cpp), and the message static
// that every module form shows along its top.

namespace Res {

// About TAVRO-3 (100).
namespace AboutDlg {
enum : int {
    Icon = -1,
    Version = 1003,
    CompileDate = 1006,
    Contact = 1007,
    ReleaseNotes = 3,
    WebSite = 4,
    Close = 1,  // closes the box, as Escape does
};
inline constexpr int kIds[] = {Icon, Version, CompileDate, Contact, ReleaseNotes, WebSite, Close};
}  // namespace AboutDlg

// The module switcher's bar (101): the icon, a button per module and the version.
namespace SwitcherForm {
enum : int {
    Icon = 1004,
    SpeciesCodes = 1005,
    Knowledgebases = 1006,
    StandData = 1007,
    RunTavro = 1008,
    Version = 1003,
};
inline constexpr int kIds[] = {Icon, SpeciesCodes, Knowledgebases, StandData, RunTavro, Version};
// The buttons in module order (module n is kModuleButtons[n]).
inline constexpr int kModuleButtons[] = {SpeciesCodes, Knowledgebases, StandData, RunTavro};
}  // namespace SwitcherForm

// The message static along the top of every module form.
inline constexpr int kModuleFormIntro = 1009;

}  // namespace Res
