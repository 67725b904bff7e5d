/*
 * Describes the layouts of the knowledgebase form and its dialogs as trees of rows, columns,
 * groups and label pairs, and draws the picture of the stump sprout formula. KbDialog ties each
 * dialog id to its title and to the function that builds its tree. The trees state only the
 * arrangement, the control ids and the fixed texts; behaviour is not defined here. A new dialog
 * needs a tree function and an entry in the table of KbDialog.
 */
#include "resources/KbForms.h"

#include "platform/ui/LayoutTree.h"
#include "resources/ControlItems.h"

#include <QFontMetrics>
#include <QPainter>

namespace Res {
namespace {

using K = CtlKind;

// A page per knowledgebase (name, description, buttons, parameter grid) and
// the "+Add+" page that creates one; the delete and create buttons stand at
// the right of the first row.
Lay::Node FormKnbTree()
{
    using namespace Lay;
    namespace I = KnbForm;
    // The page for a single knowledgebase. The delete button is drawn in the first row, yet
    // FocusAfter places it behind the parameter grid in the Tab order. Rankings is a check box
    // with the look of a push button, so unlike the buttons around it, it holds an on or off
    // state. The grid item has no text of its own, so Named supplies one.
    Node kbPage = Column({
        Form({Pair({I::NameLabel, K::Static, "Name:"},
                   Row({Ctl({I::Name, K::Edit}, 1), Gap(2),
                        // Last of the knowledgebase's controls in the Tab order.
                        FocusAfter(I::ParameterGrid,
                                   Ctl({I::DeleteKnowledgebase, K::Button, "Delete Knowledgebase"}))})),
              Pair({I::DescriptionLabel, K::Static, "Description:"},
                   Ctl({I::Description, K::Edit, "", Style::MultiLine}))}),
        Row({Ctl({I::AddSpecies, K::Button, "Add"}),
             Ctl({I::DeleteSpecies, K::Button, "Delete", Style::NoAccessKey}), Gap(2),
             Ctl({I::Rankings, K::CheckBox, "Rankings", Style::PushLike}), Stretch(),
             Ctl({I::Submit, K::Button, "Submit"})}),
        Named("Species parameters", Ctl(GridItem(I::ParameterGrid), 1)),
    });
    // The page that creates a knowledgebase. The four radio buttons form one choice: the first
    // carries Style::Group and the others follow without it, so a new option belongs after the
    // first. The create button shares the first row but comes after the source grid in the Tab
    // order, once the choice and its source have been passed.
    Node createPage = Column({
        Row({Ctl({I::CreateNew, K::Radio, "Add a new, empty knowledgebase", Style::Group}), Stretch(),
             FocusAfter(I::SourceGrid, Ctl({I::Create, K::Button, "Create knowledgebase"}))}),
        Ctl({I::CreateExpert, K::Radio, "Load expert knowledgebase"}, 0, Qt::AlignLeft),
        Ctl({I::CreateCopy, K::Radio, "Copy an existing knowledgebase"}, 0, Qt::AlignLeft),
        Row({Ctl({I::CreateImport, K::Radio, "Import knowledgebase from "}),
             Ctl({I::ImportPath, K::Static, "", Style::Border}, 1)}),
        Gap(),
        Named("Source knowledgebases", Ctl(GridItem(I::SourceGrid), 1)),
    });
    // The intro stands outside the tabs, so it remains visible whichever page is chosen.
    return Column({Ctl({I::Intro, K::Static, "", Style::WordWrap}),
                   Tabs(TabsItem(I::Tabs), {kbPage, createPage}, "Knowledgebases")});
}

// A rank list or count with its up-down right beside it.
Lay::Node WithUpDown(const DlgItem& field, const DlgItem& spin)
{
    return Lay::Row({Lay::Ctl(field), Lay::Ctl(spin, 0, Qt::AlignLeft)}, 0);
}

// An edit at the left of its field, at its own width.
Lay::Node ShortField(const DlgItem& edit)
{
    return Lay::Row({Lay::Ctl(edit, 0, Qt::AlignLeft)});
}

// The genus list and the count over the species list at the left; the
// groups of the species' parameters at the right.
Lay::Node KbSpeciesTree()
{
    using namespace Lay;
    namespace I = KbSpeciesDlg;
    // Built ahead of the return so that the two halves of the dialog can be read apart. Every rank
    // is a combo box with an up-down, while the two counts use an edit with one. The stump group
    // offers two radio buttons as one choice, with the constant probability beside the first and
    // the settings and coefficients below the second. The stretch at the end takes up spare
    // height, so the groups stay together at the top.
    Node groups = Column({
        Group({I::SeedlingBox, K::GroupBox, "Seedling Rankings"},
              Form({Pair({I::SmallLabel, K::Static, "Small"},
                         WithUpDown({I::SmallRank, K::ComboBox}, SpinItem(I::SmallSpin))),
                    Pair({I::MediumLabel, K::Static, "Medium"},
                         WithUpDown({I::MediumRank, K::ComboBox}, SpinItem(I::MediumSpin))),
                    Pair({I::LargeLabel, K::Static, "Large"},
                         WithUpDown({I::LargeRank, K::ComboBox}, SpinItem(I::LargeSpin)))})),
        Group({I::StumpBox, K::GroupBox, "Stump sprout probability"},
              Column({Pair({I::StumpConstant, K::Radio, "Constant Establishment Probability", Style::Group},
                           Ctl({I::StumpProb, K::Edit}, 0, Qt::AlignLeft)),
                      Row({Ctl({I::StumpLogistic, K::Radio, "Logistic"}),
                           Ctl({I::StumpSettings, K::Button, "settings"}, 0, Qt::AlignLeft)}),
                      Form({Pair({I::StumpB0Label, K::Static, "coefficient b0"},
                                 ShortField({I::StumpB0, K::Edit})),
                            Pair({I::StumpB1Label, K::Static, "coefficient b1"},
                                 ShortField({I::StumpB1, K::Edit})),
                            Pair({I::StumpRankLabel, K::Static, "Rank"},
                                 WithUpDown({I::StumpRank, K::ComboBox}, SpinItem(I::StumpSpin)))})})),
        Group({I::SeedBox, K::GroupBox, "New Seedling Recruitment"},
              Form({Pair({I::SeedProbLabel, K::Static, "Probability"}, ShortField({I::SeedProb, K::Edit})),
                    Pair({I::SeedRankLabel, K::Static, "Rank"},
                         WithUpDown({I::SeedRank, K::ComboBox}, SpinItem(I::SeedRankSpin))),
                    Pair({I::SeedCountLabel, K::Static, "Count based on 1/100 acre plot"},
                         WithUpDown({I::SeedCount, K::Edit}, SpinItem(I::SeedCountSpin)))})),
        Group({I::RootBox, K::GroupBox, "Regenerates from Root Suckers"},
              Form({Pair({I::RootProbLabel, K::Static, "Probability"}, ShortField({I::RootProb, K::Edit})),
                    Pair({I::RootRankLabel, K::Static, "Rank"},
                         WithUpDown({I::RootRank, K::ComboBox}, SpinItem(I::RootRankSpin))),
                    Pair({I::RootCountLabel, K::Static, "Count based on 1/100 acre plot"},
                         WithUpDown({I::RootCount, K::Edit}, SpinItem(I::RootCountSpin)))})),
        Stretch(),
    });
    // The species list is sorted, so the position of an entry does not tell the order in which it
    // was added.
    return Column(
        {Lay::Head({I::Intro, K::Static, "", Style::WordWrap}),
         Row({Column(
                  {Row({Named("Genus", Ctl({I::Genus, K::ComboBox}, 1)), Ctl({I::CheckedCount, K::Static})}),
                   Named("Species", Ctl({I::SpeciesList, K::CheckListBox, "", Style::Sort}, 1))}),
              groups})});
}

// The intro, the choice of organisation and the tabs over the one grid
// (every tab shows the same page).
Lay::Node KbRankingsTree()
{
    using namespace Lay;
    namespace I = KbRankingsDlg;
    // Tabs receives a single page here, unlike the main form with its two. Source and Rank are one
    // radio choice, opened by Style::Group on the first.
    return Column(
        {Ctl({I::Intro, K::Static, "", Style::WordWrap}),
         Row({Ctl({I::OrganizeLabel, K::Static, "Organize by"}),
              Ctl({I::BySource, K::Radio, "Source", Style::Group}), Ctl({I::ByRank, K::Radio, "Rank"}),
              Stretch()}),
         Tabs(TabsItem(I::Tabs), {Column({Named("Rankings", Ctl(GridItem(I::Grid), 1))})}, "Rankings by")});
}

// The two coefficients are those in the formula that StumpFormulaImage draws. Each edit takes the
// width of its row and has its up-down directly beside it, and the grid below gets the remaining
// height.
Lay::Node KbStumpsTree()
{
    using namespace Lay;
    namespace I = KbStumpsDlg;
    return Column({Lay::Head({I::Intro, K::Static, "", Style::WordWrap}),
                   Ctl({I::Formula, K::Static}, 0, Qt::AlignHCenter),
                   Form({Pair({I::B0Label, K::Static, "coefficient B0"},
                              Row({Ctl({I::B0, K::Edit}, 1), Ctl(SpinItem(I::B0Spin))}, 0)),
                         Pair({I::B1Label, K::Static, "coefficient B1"},
                              Row({Ctl({I::B1, K::Edit}, 1), Ctl(SpinItem(I::B1Spin))}, 0))}),
                   Gap(), Named("Stump sprout probabilities", Ctl(GridItem(I::Grid), 1))});
}

Lay::Node KbSubmitTree()
{
    using namespace Lay;
    namespace I = KbSubmitDlg;
    // From top to bottom: the file, what is submitted, to whom and by whom. The second radio
    // button serves as the label of the combo box that names the knowledgebase to replace. The
    // recipient check boxes and the path are declared without text, so what they show has to be
    // set at run time.
    return Column({
        Lay::Head({I::Intro, K::Static, "", Style::WordWrap}),
        Row({Ctl({I::File, K::Button, "File"}), Ctl({I::Path, K::Static, "", Style::Border}, 1)}),
        Group({I::InfoBox, K::GroupBox, "Knowledgebase Information"},
              Column({Form({Pair({I::NameLabel, K::Static, "Name"}, Ctl({I::Name, K::Edit})),
                            Pair({I::DescriptionLabel, K::Static, "Description"},
                                 Ctl({I::Description, K::Edit}))}),
                      Ctl({I::NewKb, K::Radio, "This is a new knowledgbase", Style::Group}, 0, Qt::AlignLeft),
                      Pair({I::ReplaceKb, K::Radio, "This should replace the current knowledgebase"},
                           Ctl({I::Replaced, K::ComboBox, "", Style::Sort}, 1))})),
        Group(
            {I::RecipientsBox, K::GroupBox, "Submit to"},
            Row({Ctl({I::FirstRecipient, K::CheckBox}), Ctl({I::SecondRecipient, K::CheckBox}), Stretch()})),
        Group({I::SubmitterBox, K::GroupBox, "Submitted by"},
              Column({Form({Pair({I::SubmitterLabel, K::Static, "Name"}, Ctl({I::Submitter, K::Edit})),
                            Pair({I::ContactLabel, K::Static, "Contact information"},
                                 Ctl({I::Contact, K::Edit}))}),
                      LabelOver({I::ExplanationLabel, K::Static, "Explanation/Justification"},
                                Ctl({I::Explanation, K::Edit, "", Style::MultiLine}, 1))})),
    });
}

}  // namespace

// The returned pointer refers to a static table: it stays valid until the program ends and the
// caller must not delete it. An id that is not in the table gives null, which callers have to
// expect.
const DlgResource* KbDialog(int id)
{
    // The items come from the trees, made at first use.
    static const DlgResource kKbDialogs[] = {
        Lay::Resource(IDD_FORM_KNB, "", FormKnbTree),
        Lay::Resource(IDD_KB_SPECIES, "Knowledgebase Species Parameters", KbSpeciesTree),
        Lay::Resource(IDD_KB_RANKINGS, "Rankings of regeneration sources", KbRankingsTree),
        Lay::Resource(IDD_KB_STUMPS, "Stump Sprout Logistic Probability", KbStumpsTree),
        Lay::Resource(IDD_KB_SUBMIT, "Submit a new expert knowledgebase", KbSubmitTree),
    };
    for (const DlgResource& d : kKbDialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

// Draws on a QPixmap, so Qt's GUI application object must exist before the call.
QPixmap StumpFormulaImage()
{
    QPixmap pm(210, 30);
    // A new pixmap has undefined contents, so it is filled before anything is drawn on it.
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    // Set before the loop, because the italic style affects the width that is measured there.
    f.setItalic(true);
    const QString formula = QStringLiteral("1 / (1 + e^-(B0 + (B1 x DBH)))");
    // The largest size up to 14 pixels at which the whole formula fits.
    for (int size = 14; size >= 8; --size) {
        f.setPixelSize(size);
        // Leaves 4 of the 210 pixels free, so the text may be 206 wide. If no size fits, the loop
        // ends with the font at 8 pixels and the formula is drawn at that size.
        if (QFontMetrics(f).horizontalAdvance(formula) <= pm.width() - 4)
            break;
    }
    // f is a copy of the painter's font, so the size found has no effect until it is set here.
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(pm.rect(), Qt::AlignCenter, formula);
    // Painting is ended before the pixmap is returned, so no painter is still active on it at that
    // point.
    p.end();
    return pm;
}

}  // namespace Res
