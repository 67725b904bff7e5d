// The species-code module's form and the dialog that lists and deletes the
// program's settings.

#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"

#include "platform/ui/LayoutTree.h"

namespace Res {
namespace {

using C = CtlKind;

const DlgItem kSpeciesForm[] = {
    {SpeciesForm::Intro, C::Static, "", 5, 5, 690, 34, Style::WordWrap},
    {SpeciesForm::Options, C::ComboBox, "", 5, 44, 690, 24},
    {SpeciesForm::Grid, C::Custom, "", 5, 73, 690, 400, 0, "CGridCtrlPlus"},
};

const DlgItem kRegistryItems[] = {
    {RegistryDlg::Message, C::Static, "", 5, 5, 590, 70, Style::WordWrap},
    {RegistryDlg::Tree, C::Tree, "", 5, 80, 200, 285},
    {RegistryDlg::Splitter, C::Custom, "", 210, 80, 5, 285, 0, "CSplitterCtrl"},
    {RegistryDlg::Grid, C::Custom, "", 220, 80, 375, 285, 0, "CGridCtrlPlus"},
    {RegistryDlg::Status, C::Static, "", 5, 370, 590, 22},
};

Lay::Node SpeciesFormLayout()
{
    using namespace Lay;
    return Column({Ctl(SpeciesForm::Intro), Ctl(SpeciesForm::Options), Ctl(SpeciesForm::Grid, 1)});
}

// The message, the groups and their values side by side, the status line.
Lay::Node RegistryLayout()
{
    using namespace Lay;
    namespace Id = RegistryDlg;
    return Column({Ctl(Id::Message), Split(Id::Splitter, Ctl(Id::Tree), Ctl(Id::Grid)), Ctl(Id::Status)});
}

const DlgResource kSpeciesSettingsDialogs[] = {
    {IDD_SPECIES_FORM, "", 700, 480, kSpeciesForm, int(std::size(kSpeciesForm)), SpeciesFormLayout},
    {IDD_REGISTRY, "Registry Settings", 600, 400, kRegistryItems, int(std::size(kRegistryItems)), RegistryLayout},
};

}  // namespace

std::span<const DlgResource> SpeciesSettingsDialogs()
{
    return kSpeciesSettingsDialogs;
}

}  // namespace Res
