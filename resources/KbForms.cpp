#include "resources/KbForms.h"

#include "platform/ui/LayoutTree.h"

#include <QFontMetrics>
#include <QPainter>

namespace Res {
namespace {

using K = CtlKind;

const DlgItem kFormKnbItems[] = {
    {KnbForm::Intro, K::Static, "", 5, 5, 690, 40, Style::WordWrap},
    {KnbForm::Tabs, K::Custom, "", 5, 50, 690, 425, 0, "CTabCtrlPlus"},
    {KnbForm::NameLabel, K::Static, "Name:", 15, 85, 80, 22},
    {KnbForm::Name, K::Edit, "", 100, 85, 420, 24},
    {KnbForm::DescriptionLabel, K::Static, "Description:", 15, 115, 80, 22},
    {KnbForm::Description, K::Edit, "", 100, 115, 585, 60, Style::MultiLine},
    {KnbForm::AddSpecies, K::Button, "Add", 15, 180, 80, 26},
    {KnbForm::DeleteSpecies, K::Button, "Delete", 100, 180, 80, 26, Style::NoAccessKey},
    {KnbForm::Rankings, K::CheckBox, "Rankings", 195, 180, 90, 26, Style::PushLike},
    {KnbForm::Submit, K::Button, "Submit", 605, 180, 80, 26},
    {KnbForm::ParameterGrid, K::Custom, "", 15, 211, 670, 254, 0, "CGridCtrlPlus"},
    // Last of the knowledgebase's controls in the Tab order.
    {KnbForm::DeleteKnowledgebase, K::Button, "Delete Knowledgebase", 530, 85, 155, 26},
    {KnbForm::CreateNew, K::Radio, "Add a new, empty knowledgebase", 15, 85, 300, 22, Style::Group},
    {KnbForm::CreateExpert, K::Radio, "Load expert knowledgebase", 15, 112, 300, 22},
    {KnbForm::CreateCopy, K::Radio, "Copy an existing knowledgebase", 15, 139, 300, 22},
    {KnbForm::CreateImport, K::Radio, "Import knowledgebase from ", 15, 166, 230, 22},
    {KnbForm::ImportPath, K::Static, "", 250, 166, 435, 22, Style::Border},
    {KnbForm::SourceGrid, K::Custom, "", 15, 198, 670, 267, 0, "CGridCtrlPlus"},
    {KnbForm::Create, K::Button, "Create knowledgebase", 530, 85, 155, 26},
};

// A page per knowledgebase (name, description, buttons, parameter grid) and
// the "+Add+" page that creates one; the delete and create buttons stand at
// the right of the first row.
Lay::Node FormKnbTree()
{
    using namespace Lay;
    namespace I = KnbForm;
    Node kbPage = Column({
        Form({Pair(I::NameLabel, Row({Ctl(I::Name, 1), Space(10), Ctl(I::DeleteKnowledgebase)})),
              Pair(I::DescriptionLabel, Ctl(I::Description))}),
        Row({Ctl(I::AddSpecies), Ctl(I::DeleteSpecies), Space(10), Ctl(I::Rankings), Stretch(),
             Ctl(I::Submit)}),
        Ctl(I::ParameterGrid, 1),
    });
    Node createPage = Column({
        Row({Ctl(I::CreateNew), Stretch(), Ctl(I::Create)}),
        Ctl(I::CreateExpert, 0, Qt::AlignLeft),
        Ctl(I::CreateCopy, 0, Qt::AlignLeft),
        Row({Ctl(I::CreateImport), Ctl(I::ImportPath, 1)}),
        Space(5),
        Ctl(I::SourceGrid, 1),
    });
    return Column({Ctl(I::Intro), Tabs(I::Tabs, {kbPage, createPage})});
}

const DlgItem kKbSpeciesItems[] = {
    {KbSpeciesDlg::Intro, K::Static, "", 5, 5, 400, 57, Style::WordWrap},
    {1, K::DefButton, "OK", 415, 5, 80, 26},
    {2, K::Button, "Cancel", 415, 36, 80, 26},
    {KbSpeciesDlg::Genus, K::ComboBox, "", 5, 67, 200, 26},
    {KbSpeciesDlg::CheckedCount, K::Static, "", 210, 70, 40, 22},
    {KbSpeciesDlg::SpeciesList, K::CheckListBox, "", 5, 98, 200, 477, Style::Sort},
    {KbSpeciesDlg::SeedlingBox, K::GroupBox, "Seedling Rankings", 210, 98, 285, 110},
    {KbSpeciesDlg::SmallLabel, K::Static, "Small", 235, 120, 60, 22},
    {KbSpeciesDlg::SmallRank, K::ComboBox, "", 300, 118, 60, 26},
    {KbSpeciesDlg::SmallSpin, K::Custom, "", 362, 118, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::MediumLabel, K::Static, "Medium", 235, 148, 60, 22},
    {KbSpeciesDlg::MediumRank, K::ComboBox, "", 300, 146, 60, 26},
    {KbSpeciesDlg::MediumSpin, K::Custom, "", 362, 146, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::LargeLabel, K::Static, "Large", 235, 176, 60, 22},
    {KbSpeciesDlg::LargeRank, K::ComboBox, "", 300, 174, 60, 26},
    {KbSpeciesDlg::LargeSpin, K::Custom, "", 362, 174, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::StumpBox, K::GroupBox, "Stump sprout probability", 210, 213, 285, 170},
    {KbSpeciesDlg::StumpConstant, K::Radio, "Constant Establishment Probability", 235, 235, 230, 22, Style::Group},
    {KbSpeciesDlg::StumpProb, K::Edit, "", 235, 260, 80, 24},
    {KbSpeciesDlg::StumpLogistic, K::Radio, "Logistic", 235, 289, 100, 22},
    {KbSpeciesDlg::StumpSettings, K::Button, "settings", 340, 287, 80, 26},
    {KbSpeciesDlg::StumpB0Label, K::Static, "coefficient b0", 235, 318, 100, 22},
    {KbSpeciesDlg::StumpB0, K::Edit, "", 340, 316, 80, 24},
    {KbSpeciesDlg::StumpB1Label, K::Static, "coefficient b1", 235, 346, 100, 22},
    {KbSpeciesDlg::StumpB1, K::Edit, "", 340, 344, 80, 24},
    {KbSpeciesDlg::StumpRankLabel, K::Static, "Rank", 235, 374, 60, 22},
    {KbSpeciesDlg::StumpRank, K::ComboBox, "", 300, 372, 60, 26},
    {KbSpeciesDlg::StumpSpin, K::Custom, "", 362, 372, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::SeedBox, K::GroupBox, "New Seedling Recruitment", 210, 388, 285, 95},
    {KbSpeciesDlg::SeedProbLabel, K::Static, "Probability", 235, 410, 100, 22},
    {KbSpeciesDlg::SeedProb, K::Edit, "", 340, 408, 80, 24},
    {KbSpeciesDlg::SeedRankLabel, K::Static, "Rank", 235, 438, 60, 22},
    {KbSpeciesDlg::SeedRank, K::ComboBox, "", 300, 436, 60, 26},
    {KbSpeciesDlg::SeedRankSpin, K::Custom, "", 362, 436, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::SeedCountLabel, K::Static, "Count based on 1/100 acre plot", 235, 466, 200, 22},
    {KbSpeciesDlg::SeedCount, K::Edit, "", 440, 464, 40, 24},
    {KbSpeciesDlg::SeedCountSpin, K::Custom, "", 482, 464, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::RootBox, K::GroupBox, "Regenerates from Root Suckers", 210, 488, 285, 95},
    {KbSpeciesDlg::RootProbLabel, K::Static, "Probability", 235, 510, 100, 22},
    {KbSpeciesDlg::RootProb, K::Edit, "", 340, 508, 80, 24},
    {KbSpeciesDlg::RootRankLabel, K::Static, "Rank", 235, 538, 60, 22},
    {KbSpeciesDlg::RootRank, K::ComboBox, "", 300, 536, 60, 26},
    {KbSpeciesDlg::RootRankSpin, K::Custom, "", 362, 536, 18, 26, 0, "CSpinButtonCtrl"},
    {KbSpeciesDlg::RootCountLabel, K::Static, "Count based on 1/100 acre plot", 235, 566, 200, 22},
    {KbSpeciesDlg::RootCount, K::Edit, "", 440, 564, 40, 24},
    {KbSpeciesDlg::RootCountSpin, K::Custom, "", 482, 564, 18, 26, 0, "CSpinButtonCtrl"},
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
        Group(I::StumpBox, Column({Row({Ctl(I::StumpConstant), Ctl(I::StumpProb, 0, Qt::AlignLeft)}),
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
                   Row({Column({Row({Ctl(I::Genus, 1), Ctl(I::CheckedCount)}), Ctl(I::SpeciesList, 1)}),
                        groups})});
}

const DlgItem kKbRankingsItems[] = {
    {KbRankingsDlg::Intro, K::Static, "", 5, 5, 610, 40, Style::WordWrap},
    {KbRankingsDlg::OrganizeLabel, K::Static, "Organize by", 5, 50, 90, 22},
    {KbRankingsDlg::BySource, K::Radio, "Source", 100, 50, 90, 22, Style::Group},
    {KbRankingsDlg::ByRank, K::Radio, "Rank", 195, 50, 90, 22},
    {KbRankingsDlg::Tabs, K::Custom, "", 5, 77, 610, 378, 0, "CTabCtrlPlus"},
    {KbRankingsDlg::Grid, K::Custom, "", 10, 110, 600, 340, 0, "CGridCtrlPlus"},
};

// The intro, the choice of organisation and the tabs over the one grid
// (every tab shows the same page).
Lay::Node KbRankingsTree()
{
    using namespace Lay;
    namespace I = KbRankingsDlg;
    return Column({Ctl(I::Intro),
                   Row({Ctl(I::OrganizeLabel), Ctl(I::BySource), Ctl(I::ByRank), Stretch()}),
                   Tabs(I::Tabs, {Column({Ctl(I::Grid, 1)})})});
}

const DlgItem kKbStumpsItems[] = {
    {KbStumpsDlg::Intro, K::Static, "", 5, 5, 125, 57, Style::WordWrap},
    {1, K::DefButton, "OK", 135, 5, 80, 26},
    {2, K::Button, "Cancel", 135, 36, 80, 26},
    {KbStumpsDlg::Formula, K::Static, "", 5, 67, 210, 30},
    {KbStumpsDlg::B0Label, K::Static, "coefficient B0", 5, 102, 95, 22},
    {KbStumpsDlg::B0, K::Edit, "", 105, 100, 85, 24},
    {KbStumpsDlg::B0Spin, K::Custom, "", 192, 100, 18, 24, 0, "CSpinButtonCtrl"},
    {KbStumpsDlg::B1Label, K::Static, "coefficient B1", 5, 130, 95, 22},
    {KbStumpsDlg::B1, K::Edit, "", 105, 128, 85, 24},
    {KbStumpsDlg::B1Spin, K::Custom, "", 192, 128, 18, 24, 0, "CSpinButtonCtrl"},
    {KbStumpsDlg::Grid, K::Custom, "", 5, 157, 210, 198, 0, "CGridCtrlPlus"},
};

Lay::Node KbStumpsTree()
{
    using namespace Lay;
    namespace I = KbStumpsDlg;
    return Column({Lay::Head(I::Intro), Ctl(I::Formula, 0, Qt::AlignHCenter),
                   Form({Pair(I::B0Label, Row({Ctl(I::B0, 1), Ctl(I::B0Spin)}, 0)),
                         Pair(I::B1Label, Row({Ctl(I::B1, 1), Ctl(I::B1Spin)}, 0))}),
                   Space(5), Ctl(I::Grid, 1)});
}

const DlgItem kKbSubmitItems[] = {
    {KbSubmitDlg::Intro, K::Static, "", 5, 5, 400, 57, Style::WordWrap},
    {1, K::DefButton, "OK", 415, 5, 80, 26},
    {2, K::Button, "Cancel", 415, 36, 80, 26},
    {KbSubmitDlg::File, K::Button, "File", 5, 67, 60, 26},
    {KbSubmitDlg::Path, K::Static, "", 70, 69, 420, 22, Style::Border},
    {KbSubmitDlg::InfoBox, K::GroupBox, "Knowledgebase Information", 5, 98, 490, 140},
    {KbSubmitDlg::NameLabel, K::Static, "Name", 30, 120, 80, 22},
    {KbSubmitDlg::Name, K::Edit, "", 115, 118, 370, 24},
    {KbSubmitDlg::DescriptionLabel, K::Static, "Description", 30, 147, 80, 22},
    {KbSubmitDlg::Description, K::Edit, "", 115, 145, 370, 24},
    {KbSubmitDlg::NewKb, K::Radio, "This is a new knowledgbase", 30, 174, 300, 22, Style::Group},
    {KbSubmitDlg::ReplaceKb, K::Radio, "This should replace the current knowledgebase", 30, 201, 300, 22},
    {KbSubmitDlg::Replaced, K::ComboBox, "", 335, 199, 150, 26, Style::Sort},
    {KbSubmitDlg::RecipientsBox, K::GroupBox, "Submit to", 5, 243, 490, 55},
    {KbSubmitDlg::FirstRecipient, K::CheckBox, "", 30, 265, 220, 22},
    {KbSubmitDlg::SecondRecipient, K::CheckBox, "", 255, 265, 220, 22},
    {KbSubmitDlg::SubmitterBox, K::GroupBox, "Submitted by", 5, 303, 490, 190},
    {KbSubmitDlg::SubmitterLabel, K::Static, "Name", 30, 325, 140, 22},
    {KbSubmitDlg::Submitter, K::Edit, "", 175, 323, 310, 24},
    {KbSubmitDlg::ContactLabel, K::Static, "Contact information", 30, 352, 140, 22},
    {KbSubmitDlg::Contact, K::Edit, "", 175, 350, 310, 24},
    {KbSubmitDlg::ExplanationLabel, K::Static, "Explanation/Justification", 30, 379, 200, 22},
    {KbSubmitDlg::Explanation, K::Edit, "", 30, 406, 455, 80, Style::MultiLine},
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
                                  Ctl(I::NewKb, 0, Qt::AlignLeft), Row({Ctl(I::ReplaceKb), Ctl(I::Replaced, 1)})})),
        Group(I::RecipientsBox, Row({Ctl(I::FirstRecipient), Ctl(I::SecondRecipient), Stretch()})),
        Group(I::SubmitterBox, Column({Form({Pair(I::SubmitterLabel, Ctl(I::Submitter)),
                                             Pair(I::ContactLabel, Ctl(I::Contact))}),
                                       Ctl(I::ExplanationLabel), Ctl(I::Explanation, 1)})),
    });
}

#define KB_DIALOG(id, caption, cx, cy, items, tree) {id, caption, cx, cy, items, int(std::size(items)), tree}
const DlgResource kKbDialogs[] = {
    KB_DIALOG(IDD_FORM_KNB, "", 700, 480, kFormKnbItems, &FormKnbTree),
    KB_DIALOG(IDD_KB_SPECIES, "Knowledgebase Species Parameters", 500, 580, kKbSpeciesItems, &KbSpeciesTree),
    KB_DIALOG(IDD_KB_RANKINGS, "Rankings of regeneration sources", 620, 460, kKbRankingsItems, &KbRankingsTree),
    KB_DIALOG(IDD_KB_STUMPS, "Stump Sprout Logistic Probability", 220, 360, kKbStumpsItems, &KbStumpsTree),
    KB_DIALOG(IDD_KB_SUBMIT, "Submit a new expert knowledgebase", 500, 500, kKbSubmitItems, &KbSubmitTree),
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
