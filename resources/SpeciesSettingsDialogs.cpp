// The species-code module's form and the dialog that lists and deletes the
// program's settings.

#include "resources/ControlItems.h"
#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"

#include "platform/ui/LayoutTree.h"

namespace Res {
namespace {

using C = CtlKind;

Lay::Node SpeciesFormLayout()
{
    using namespace Lay;
    return Column({Ctl({SpeciesForm::Intro, C::Static, "", Style::WordWrap}),
                   Named("Options", Ctl({SpeciesForm::Options, C::ComboBox})),
                   Named("Species codes", Ctl(GridItem(SpeciesForm::Grid), 1))});
}

// The message, the groups and their values side by side, the status line.
Lay::Node RegistryLayout()
{
    using namespace Lay;
    namespace Id = RegistryDlg;
    return Column({Ctl({Id::Message, C::Static, "", Style::WordWrap}),
                   Split(SplitterItem(Id::Splitter), Named("Keys", Ctl({Id::Tree, C::Tree})),
                         Named("Values", Ctl(GridItem(Id::Grid)))),
                   Ctl({Id::Status, C::Static})});
}

}  // namespace

std::span<const DlgResource> SpeciesSettingsDialogs()
{
    // The items come from the trees, made at first use.
    static const DlgResource kSpeciesSettingsDialogs[] = {
        Lay::Resource(IDD_SPECIES_FORM, "", SpeciesFormLayout),
        Lay::Resource(IDD_REGISTRY, "Registry Settings", RegistryLayout),
    };
    return kSpeciesSettingsDialogs;
}

}  // namespace Res
