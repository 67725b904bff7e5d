#pragma once
// Controls of the species-code module's form and of the dialog that lists
// and deletes the program's settings (layouts in SpeciesSettingsDialogs.cpp).

namespace Res {

// The species-code form (102).
namespace SpeciesForm {
enum : int {
    Intro = 1009,
    Options = 1008,
    Grid = 1007,
};
inline constexpr int kIds[] = {Intro, Options, Grid};
}  // namespace SpeciesForm

// Registry Settings (321).
namespace RegistryDlg {
enum : int {
    Message = 1009,
    Tree = 1031,
    Splitter = 1094,
    Grid = 1007,
    Status = 1019,
};
inline constexpr int kIds[] = {Message, Tree, Splitter, Grid, Status};
}  // namespace RegistryDlg

}  // namespace Res
