// Every named control id of the stand module's forms is a control of its layout.

#include "resources/Resources.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One form to check: the id its layout is found by, a name for failure messages and the control
// ids that must be in it.
struct FormIds
{
    int resourceId;
    const char* name;
    // An initializer_list does not own its elements. They live as long as the forms array because
    // its braces initialise the members directly; a FormIds returned from a function would be left
    // pointing at elements that are gone.
    std::initializer_list<int> ids;
};

bool HasItem(const DlgResource& layout, int id)
{
    // A plain search over the layout's count entries that stops at the first match; a layout
    // without items gives false.
    for (int i = 0; i < layout.count; ++i)
        if (layout.items[i].id == id)
            return true;
    return false;
}

}  // namespace

TEST(StandFormIds, EveryNamedIdIsInItsLayout)
{
    namespace S = Res::StandForm;
    namespace P = Res::PlotsDlg;
    namespace N = Res::NewSeedDlg;
    namespace T = Res::TreatmentDlg;
    namespace I = Res::TreatmentImportDlg;
    namespace E = Res::ExcelAccessDlg;
    // The ids are listed by hand, so a constant newly added to one of these namespaces is checked
    // only once it is entered here too.
    const FormIds forms[] = {
        {Res::IDD_STAND_FORM,
         "stand form",
         {S::Intro,
          S::StandTabs,
          S::NameLabel,
          S::Name,
          S::TallyDateLabel,
          S::TallyDate,
          S::PlotSizeLabel,
          S::PlotSize,
          S::PlotSizeUnits,
          S::SiteIndexLabel,
          S::SiteIndex,
          S::DescriptionLabel,
          S::Description,
          S::NewSeedlingGroup,
          S::NewSeedlingSpecies,
          S::NewSeedlingSummary,
          S::DataTabs,
          S::PlotLabel,
          S::Plot,
          S::AddTallyRow,
          S::DeleteTallyRow,
          S::TallyForm,
          S::TallyGrid,
          S::ClearTreatments,
          S::QuickSetTreatments,
          S::CopyTreatments,
          S::TreatmentReport,
          S::TreatmentGrid,
          S::DeleteStand,
          S::CreateNew,
          S::CreateCopy,
          S::CreateImport,
          S::ImportPath,
          S::ExcelAccess,
          S::SourceGrid,
          S::CreateStand}},
        {Res::IDD_PLOTS,
         "plots",
         {P::List, P::Add, P::Delete, P::Insert, P::Before, P::After, P::Intro}},
        {Res::IDD_STAND_NEWSEED, "new seedlings", {N::Intro, N::Species}},
        {Res::IDD_STAND_TREATMENT,
         "treatment",
         {T::Intro, T::SizeClassGroup, T::SmallCheck, T::SmallEdit, T::SmallSpin, T::MediumCheck,
          T::MediumEdit, T::MediumSpin, T::LargeCheck, T::LargeEdit, T::LargeSpin, T::StumpCheck,
          T::StumpEdit, T::StumpSpin, T::CopyFrom, T::Species}},
        {Res::IDD_STAND_TREATMENT_IMPORT,
         "treatment import",
         {I::Intro, I::CopyStand, I::ImportFile, I::Path, I::Grid}},
        {Res::IDD_EXCEL_ACCESS_STAND,
         "excel/access",
         {E::Intro, E::Steps, E::StepText, E::File, E::Path, E::SingleStand, E::MultipleStands,
          E::UnitsLabel, E::Units, E::Notes, E::Step2Text, E::Tables, E::Splitter, E::Preview}},
    };
    for (const FormIds& form : forms) {
        const DlgResource* layout = ViewLayout(form.resourceId);
        // Fatal, because the layout is dereferenced next; a form without a layout ends the test
        // here.
        ASSERT_NE(layout, nullptr) << form.name;
        // These checks are not fatal, so one run reports all missing ids of a form. The pair loop
        // after them starts b one past a, so each pair is compared once and no id with itself: the
        // 7 ids of the plots form give 21 comparisons.
        for (int id : form.ids)
            EXPECT_TRUE(HasItem(*layout, id)) << form.name << ": control " << id;
        // No two names of a form stand for one control.
        for (auto a = form.ids.begin(); a != form.ids.end(); ++a)
            for (auto b = a + 1; b != form.ids.end(); ++b)
                EXPECT_NE(*a, *b) << form.name;
    }
}
