// The species-code module's form and the dialog that lists and deletes the
// program's settings.

#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"

#include "platform/ui/LayoutTree.h"

namespace Res {
namespace {

using C = CtlKind;

const DlgItem kSpeciesForm[] = {
    {SpeciesForm::Intro, C::Static, "", Style::WordWrap},
    {SpeciesForm::Options, C::ComboBox, ""},
    {SpeciesForm::Grid, C::Custom, "", 0, "CGridCtrlPlus"},
};

const DlgItem kRegistryItems[] = {
    {RegistryDlg::Message, C::Static, "", Style::WordWrap},
    {RegistryDlg::Tree, C::Tree, ""},
    {RegistryDlg::Splitter, C::Custom, "", 0, "CSplitterCtrl"},
    {RegistryDlg::Grid, C::Custom, "", 0, "CGridCtrlPlus"},
    {RegistryDlg::Status, C::Static, ""},
};

Lay::Node SpeciesFormLayout()
{
    using namespace Lay;
    return Column({Ctl(SpeciesForm::Intro), Named("Options", Ctl(SpeciesForm::Options)),
                   Named("Species codes", Ctl(SpeciesForm::Grid, 1))});
}

// The message, the groups and their values side by side, the status line.
Lay::Node RegistryLayout()
{
    using namespace Lay;
    namespace Id = RegistryDlg;
    return Column({Ctl(Id::Message), Split(Id::Splitter, Named("Keys", Ctl(Id::Tree)), Named("Values", Ctl(Id::Grid))), Ctl(Id::Status)});
}

const DlgResource kSpeciesSettingsDialogs[] = {
    {IDD_SPECIES_FORM, "", kSpeciesForm, int(std::size(kSpeciesForm)), SpeciesFormLayout},
    {IDD_REGISTRY, "Registry Settings", kRegistryItems, int(std::size(kRegistryItems)), RegistryLayout},
};

}  // namespace

std::span<const DlgResource> SpeciesSettingsDialogs()
{
    return kSpeciesSettingsDialogs;
}

}  // namespace Res
