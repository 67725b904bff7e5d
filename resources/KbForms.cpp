#include "resources/KbForms.h"

#include "platform/ui/LayoutTree.h"

#include <QFontMetrics>
#include <QPainter>

namespace Res {
namespace {

using K = CtlKind;

const DlgItem kFormKnbItems[] = {
    {KnbForm::Intro, K::Static, "", Style::WordWrap},
    {KnbForm::Tabs, K::Custom, "", 0, "CTabCtrlPlus"},
    {KnbForm::NameLabel, K::Static, "Name:"},
    {KnbForm::Name, K::Edit, ""},
    {KnbForm::DescriptionLabel, K::Static, "Description:"},
    {KnbForm::Description, K::Edit, "", Style::MultiLine},
    {KnbForm::AddSpecies, K::Button, "Add"},
    {KnbForm::DeleteSpecies, K::Button, "Delete", Style::NoAccessKey},
    {KnbForm::Rankings, K::CheckBox, "Rankings", Style::PushLike},
    {KnbForm::Submit, K::Button, "Submit"},
    {KnbForm::ParameterGrid, K::Custom, "", 0, "CGridCtrlPlus"},
    // Last of the knowledgebase's controls in the Tab order.
    {KnbForm::DeleteKnowledgebase, K::Button, "Delete Knowledgebase"},
    {KnbForm::CreateNew, K::Radio, "Add a new, empty knowledgebase", Style::Group},
    {KnbForm::CreateExpert, K::Radio, "Load expert knowledgebase"},
    {KnbForm::CreateCopy, K::Radio, "Copy an existing knowledgebase"},
    {KnbForm::CreateImport, K::Radio, "Import knowledgebase from "},
    {KnbForm::ImportPath, K::Static, "", Style::Border},
    {KnbForm::SourceGrid, K::Custom, "", 0, "CGridCtrlPlus"},
    {KnbForm::Create, K::Button, "Create knowledgebase"},
};

// A page per knowledgebase (name, description, buttons, parameter grid) and
// the "+Add+" page that creates one; the delete and create buttons stand at
// the right of the first row.
Lay::Node FormKnbTree()
{
    using namespace Lay;
    namespace I = KnbForm;
    Node kbPage = Column({
        Form({Pair(I::NameLabel, Row({Ctl(I::Name, 1), Gap(2), Ctl(I::DeleteKnowledgebase)})),
              Pair(I::DescriptionLabel, Ctl(I::Description))}),
        Row({Ctl(I::AddSpecies), Ctl(I::DeleteSpecies), Gap(2), Ctl(I::Rankings), Stretch(),
             Ctl(I::Submit)}),
        Named("Species parameters", Ctl(I::ParameterGrid, 1)),
    });
    Node createPage = Column({
        Row({Ctl(I::CreateNew), Stretch(), Ctl(I::Create)}),
        Ctl(I::CreateExpert, 0, Qt::AlignLeft),
        Ctl(I::CreateCopy, 0, Qt::AlignLeft),
        Row({Ctl(I::CreateImport), Ctl(I::ImportPath, 1)}),
        Gap(),
        Named("Source knowledgebases", Ctl(I::SourceGrid, 1)),
    });
    return Column({Ctl(I::Intro), Tabs(I::Tabs, {kbPage, createPage}, "Knowledgebases")});
}

const DlgItem kKbSpeciesItems[] = {
    {KbSpeciesDlg::Intro, K::Static, "", Style::WordWrap},
    {1, K::DefButton, "OK"},
    {2, K::Button, "Cancel"},
    {KbSpeciesDlg::Genus, K::ComboBox, ""},
    {KbSpeciesDlg::CheckedCount, K::Static, ""},
    {KbSpeciesDlg::SpeciesList, K::CheckListBox, "", Style::Sort},
    {KbSpeciesDlg::SeedlingBox, K::GroupBox, "Seedling Rankings"},
    {KbSpeciesDlg::SmallLabel, K::Static, "Small"},
    {KbSpeciesDlg::SmallRank, K::ComboBox, ""},
    {KbSpeciesDlg::SmallSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::MediumLabel, K::Static, "Medium"},
    {KbSpeciesDlg::MediumRank, K::ComboBox, ""},
    {KbSpeciesDlg::MediumSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::LargeLabel, K::Static, "Large"},
    {KbSpeciesDlg::LargeRank, K::ComboBox, ""},
    {KbSpeciesDlg::LargeSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::StumpBox, K::GroupBox, "Stump sprout probability"},
    {KbSpeciesDlg::StumpConstant, K::Radio, "Constant Establishment Probability", Style::Group},
    {KbSpeciesDlg::StumpProb, K::Edit, ""},
    {KbSpeciesDlg::StumpLogistic, K::Radio, "Logistic"},
    {KbSpeciesDlg::StumpSettings, K::Button, "settings"},
    {KbSpeciesDlg::StumpB0Label, K::Static, "coefficient b0"},
    {KbSpeciesDlg::StumpB0, K::Edit, ""},
    {KbSpeciesDlg::StumpB1Label, K::Static, "coefficient b1"},
    {KbSpeciesDlg::StumpB1, K::Edit, ""},
    {KbSpeciesDlg::StumpRankLabel, K::Static, "Rank"},
    {KbSpeciesDlg::StumpRank, K::ComboBox, ""},
    {KbSpeciesDlg::StumpSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::SeedBox, K::GroupBox, "New Seedling Recruitment"},
    {KbSpeciesDlg::SeedProbLabel, K::Static, "Probability"},
    {KbSpeciesDlg::SeedProb, K::Edit, ""},
    {KbSpeciesDlg::SeedRankLabel, K::Static, "Rank"},
    {KbSpeciesDlg::SeedRank, K::ComboBox, ""},
    {KbSpeciesDlg::SeedRankSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::SeedCountLabel, K::Static, "Count based on 1/100 acre plot"},
    {KbSpeciesDlg::SeedCount, K::Edit, ""},
    {KbSpeciesDlg::SeedCountSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::RootBox, K::GroupBox, "Regenerates from Root Suckers"},
    {KbSpeciesDlg::RootProbLabel, K::Static, "Probability"},
    {KbSpeciesDlg::RootProb, K::Edit, ""},
    {KbSpeciesDlg::RootRankLabel, K::Static, "Rank"},
    {KbSpeciesDlg::RootRank, K::ComboBox, ""},
    {KbSpeciesDlg::RootRankSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::RootCountLabel, K::Static, "Count based on 1/100 acre plot"},
    {KbSpeciesDlg::RootCount, K::Edit, ""},
    {KbSpeciesDlg::RootCountSpin, K::Custom, "", 0, "CSpinButtonCtrl"},
};

// A rank list or count with its up-down right beside it.
Lay::Node WithUpDown(int field, int spin)
{
    return Lay::Row({Lay::Ctl(field), Lay::Ctl(spin, 0, Qt::AlignLeft)}, 0);
}

// An edit at the left of its field, at its own width.
Lay::Node ShortField(int edit)
{
    return Lay::Row({Lay::Ctl(edit, 0, Qt::AlignLeft)});
}

// The genus list and the count over the species list at the left; the
// groups of the species' parameters at the right.
Lay::Node KbSpeciesTree()
{
    using namespace Lay;
    namespace I = KbSpeciesDlg;
    Node groups = Column({
        Group(I::SeedlingBox, Form({Pair(I::SmallLabel, WithUpDown(I::SmallRank, I::SmallSpin)),
                                    Pair(I::MediumLabel, WithUpDown(I::MediumRank, I::MediumSpin)),
                                    Pair(I::LargeLabel, WithUpDown(I::LargeRank, I::LargeSpin))})),
        Group(I::StumpBox, Column({Pair(I::StumpConstant, Ctl(I::StumpProb, 0, Qt::AlignLeft)),
                                   Row({Ctl(I::StumpLogistic), Ctl(I::StumpSettings, 0, Qt::AlignLeft)}),
                                   Form({Pair(I::StumpB0Label, ShortField(I::StumpB0)),
                                         Pair(I::StumpB1Label, ShortField(I::StumpB1)),
                                         Pair(I::StumpRankLabel, WithUpDown(I::StumpRank, I::StumpSpin))})})),
        Group(I::SeedBox, Form({Pair(I::SeedProbLabel, ShortField(I::SeedProb)),
                                Pair(I::SeedRankLabel, WithUpDown(I::SeedRank, I::SeedRankSpin)),
                                Pair(I::SeedCountLabel, WithUpDown(I::SeedCount, I::SeedCountSpin))})),
        Group(I::RootBox, Form({Pair(I::RootProbLabel, ShortField(I::RootProb)),
                                Pair(I::RootRankLabel, WithUpDown(I::RootRank, I::RootRankSpin)),
                                Pair(I::RootCountLabel, WithUpDown(I::RootCount, I::RootCountSpin))})),
        Stretch(),
    });
    return Column({Lay::Head(I::Intro),
                   Row({Column({Row({Named("Genus", Ctl(I::Genus, 1)), Ctl(I::CheckedCount)}),
                                Named("Species", Ctl(I::SpeciesList, 1))}),
                        groups})});
}

const DlgItem kKbRankingsItems[] = {
    {KbRankingsDlg::Intro, K::Static, "", Style::WordWrap},
    {KbRankingsDlg::OrganizeLabel, K::Static, "Organize by"},
    {KbRankingsDlg::BySource, K::Radio, "Source", Style::Group},
    {KbRankingsDlg::ByRank, K::Radio, "Rank"},
    {KbRankingsDlg::Tabs, K::Custom, "", 0, "CTabCtrlPlus"},
    {KbRankingsDlg::Grid, K::Custom, "", 0, "CGridCtrlPlus"},
};

// The intro, the choice of organisation and the tabs over the one grid
// (every tab shows the same page).
Lay::Node KbRankingsTree()
{
    using namespace Lay;
    namespace I = KbRankingsDlg;
    return Column({Ctl(I::Intro),
                   Row({Ctl(I::OrganizeLabel), Ctl(I::BySource), Ctl(I::ByRank), Stretch()}),
                   Tabs(I::Tabs, {Column({Named("Rankings", Ctl(I::Grid, 1))})}, "Rankings by")});
}

const DlgItem kKbStumpsItems[] = {
    {KbStumpsDlg::Intro, K::Static, "", Style::WordWrap},
    {1, K::DefButton, "OK"},
    {2, K::Button, "Cancel"},
    {KbStumpsDlg::Formula, K::Static, ""},
    {KbStumpsDlg::B0Label, K::Static, "coefficient B0"},
    {KbStumpsDlg::B0, K::Edit, ""},
    {KbStumpsDlg::B0Spin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbStumpsDlg::B1Label, K::Static, "coefficient B1"},
    {KbStumpsDlg::B1, K::Edit, ""},
    {KbStumpsDlg::B1Spin, K::Custom, "", 0, "CSpinButtonCtrl"},
    {KbStumpsDlg::Grid, K::Custom, "", 0, "CGridCtrlPlus"},
};

Lay::Node KbStumpsTree()
{
    using namespace Lay;
    namespace I = KbStumpsDlg;
    return Column({Lay::Head(I::Intro), Ctl(I::Formula, 0, Qt::AlignHCenter),
                   Form({Pair(I::B0Label, Row({Ctl(I::B0, 1), Ctl(I::B0Spin)}, 0)),
                         Pair(I::B1Label, Row({Ctl(I::B1, 1), Ctl(I::B1Spin)}, 0))}),
                   Gap(), Named("Stump sprout probabilities", Ctl(I::Grid, 1))});
}

const DlgItem kKbSubmitItems[] = {
    {KbSubmitDlg::Intro, K::Static, "", Style::WordWrap},
    {1, K::DefButton, "OK"},
    {2, K::Button, "Cancel"},
    {KbSubmitDlg::File, K::Button, "File"},
    {KbSubmitDlg::Path, K::Static, "", Style::Border},
    {KbSubmitDlg::InfoBox, K::GroupBox, "Knowledgebase Information"},
    {KbSubmitDlg::NameLabel, K::Static, "Name"},
    {KbSubmitDlg::Name, K::Edit, ""},
    {KbSubmitDlg::DescriptionLabel, K::Static, "Description"},
    {KbSubmitDlg::Description, K::Edit, ""},
    {KbSubmitDlg::NewKb, K::Radio, "This is a new knowledgbase", Style::Group},
    {KbSubmitDlg::ReplaceKb, K::Radio, "This should replace the current knowledgebase"},
    {KbSubmitDlg::Replaced, K::ComboBox, "", Style::Sort},
    {KbSubmitDlg::RecipientsBox, K::GroupBox, "Submit to"},
    {KbSubmitDlg::FirstRecipient, K::CheckBox, ""},
    {KbSubmitDlg::SecondRecipient, K::CheckBox, ""},
    {KbSubmitDlg::SubmitterBox, K::GroupBox, "Submitted by"},
    {KbSubmitDlg::SubmitterLabel, K::Static, "Name"},
    {KbSubmitDlg::Submitter, K::Edit, ""},
    {KbSubmitDlg::ContactLabel, K::Static, "Contact information"},
    {KbSubmitDlg::Contact, K::Edit, ""},
    {KbSubmitDlg::ExplanationLabel, K::Static, "Explanation/Justification"},
    {KbSubmitDlg::Explanation, K::Edit, "", Style::MultiLine},
};

Lay::Node KbSubmitTree()
{
    using namespace Lay;
    namespace I = KbSubmitDlg;
    return Column({
        Lay::Head(I::Intro),
        Row({Ctl(I::File), Ctl(I::Path, 1)}),
        Group(I::InfoBox, Column({Form({Pair(I::NameLabel, Ctl(I::Name)),
                                        Pair(I::DescriptionLabel, Ctl(I::Description))}),
                                  Ctl(I::NewKb, 0, Qt::AlignLeft), Pair(I::ReplaceKb, Ctl(I::Replaced, 1))})),
        Group(I::RecipientsBox, Row({Ctl(I::FirstRecipient), Ctl(I::SecondRecipient), Stretch()})),
        Group(I::SubmitterBox, Column({Form({Pair(I::SubmitterLabel, Ctl(I::Submitter)),
                                             Pair(I::ContactLabel, Ctl(I::Contact))}),
                                       LabelOver(I::ExplanationLabel, Ctl(I::Explanation, 1))})),
    });
}

#define KB_DIALOG(id, caption, items, tree) {id, caption, items, int(std::size(items)), tree}
const DlgResource kKbDialogs[] = {
    KB_DIALOG(IDD_FORM_KNB, "", kFormKnbItems, &FormKnbTree),
    KB_DIALOG(IDD_KB_SPECIES, "Knowledgebase Species Parameters", kKbSpeciesItems, &KbSpeciesTree),
    KB_DIALOG(IDD_KB_RANKINGS, "Rankings of regeneration sources", kKbRankingsItems, &KbRankingsTree),
    KB_DIALOG(IDD_KB_STUMPS, "Stump Sprout Logistic Probability", kKbStumpsItems, &KbStumpsTree),
    KB_DIALOG(IDD_KB_SUBMIT, "Submit a new expert knowledgebase", kKbSubmitItems, &KbSubmitTree),
};
#undef KB_DIALOG

}  // namespace

const DlgResource* KbDialog(int id)
{
    for (const DlgResource& d : kKbDialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

QPixmap StumpFormulaImage()
{
    QPixmap pm(210, 30);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setItalic(true);
    const QString formula = QStringLiteral("1 / (1 + e^-(B0 + (B1 x DBH)))");
    // The largest size up to 14 pixels at which the whole formula fits.
    for (int size = 14; size >= 8; --size) {
        f.setPixelSize(size);
        if (QFontMetrics(f).horizontalAdvance(formula) <= pm.width() - 4)
            break;
    }
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(pm.rect(), Qt::AlignCenter, formula);
    p.end();
    return pm;
}

}  // namespace Res
