/*
 * Drives the model-run view and its two dialogs through the ModelRunView fixture, and checks what
 * reaches the grids, the stand records, the profile and the disk. A test either changes records
 * directly and calls Refill, or sends mouse and key events and reads the records back. Popup menus
 * and dialogs get their answers from the test, so menuAnswers or the answer callback must be set
 * before the action that opens them; the callback runs while that action is still under way. File
 * picks and message replies are queued in the same way. Open() replaces the view so that it reads
 * the profile afresh, and Close() has it save its settings.
 */
#include "ModelRunFixture.h"
#include "Ink.h"

#include "platform/Profile.h"
#include "platform/ui/SplitterCtrl.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/ModelRunDialogs.h"

#include <QAbstractButton>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The text colour of a stand's header while its assignment is incomplete: a missing knowledgebase
// or a missing variant is enough.
constexpr COLORREF kDarkRed = ColorRef(128, 0, 0);

// ---------------------------------------------------------------------------
// Assignments

TEST_F(ModelRunView, WithoutKnowledgebasesTheGridIsAMessage)
{
    // Relies on each deletion shortening the vector; taking records from the back leaves the
    // others in place.
    while (!data()->knowledgebases.empty())
        CTAVRO3DataStructs::DeleteKnowledgebase(data()->knowledgebases.back().get(), true);
    // The records were changed without telling the view, so the grid is out of date until this
    // call.
    view->Refill();
    CGridCtrlPlus* grid = view->AssignGrid();
    // The message takes the place of the whole grid as its single cell, so there is no header row
    // or column beside it.
    ASSERT_EQ(grid->GetRowCount(), 1);
    ASSERT_EQ(grid->GetColumnCount(), 1);
    EXPECT_TRUE(grid->GetItemText(0, 0).startsWith("There are no knowledgebases.  \n"));
    // With nothing to arrange, these controls are disabled.
    // GridShowsEachStandsVariantUnderItsKnowledgebase expects the same three enabled once both
    // kinds of record exist.
    for (int id : {1048, 1228, 1229})
        EXPECT_FALSE(Item(id)->isEnabled()) << id;
}

TEST_F(ModelRunView, WithoutStandsTheGridNamesTheStandDataButton)
{
    // The knowledgebase stays, so the first message may name only what is missing; once it goes
    // too, a different text names both.
    while (!data()->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data()->stands.back().get(), true);
    view->Refill();
    EXPECT_EQ(view->AssignGrid()->GetItemText(0, 0),
              "There are no stands.  \nUse the 'Stand Data' button at the top of the screen and "
              "add them.");
    while (!data()->knowledgebases.empty())
        CTAVRO3DataStructs::DeleteKnowledgebase(data()->knowledgebases.back().get(), true);
    view->Refill();
    EXPECT_EQ(view->AssignGrid()->GetItemText(0, 0),
              "There are no stands and no knowledgebases.  \nUse the 'Knowledgebases' and "
              "'Stand Data' buttons at the top of the screen to add them.");
}

TEST_F(ModelRunView, GridShowsEachStandsVariantUnderItsKnowledgebase)
{
    CGridCtrlPlus* grid = view->AssignGrid();
    // Row 0 holds the headings and column 0 the stands' names, so the two stands are rows 1 and 2
    // and "Upland oak" is column 1. The later tests use the same coordinates.
    ASSERT_EQ(grid->GetRowCount(), 3);
    ASSERT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetItemText(0, 1), "Upland oak");
    EXPECT_EQ(grid->GetItemText(1, 0), "North slope");
    EXPECT_EQ(grid->GetItemText(1, 1), Variant("QV")->name);
    EXPECT_EQ(grid->GetItemText(2, 1), "");  // Stand B has no variant
    // North slope has both a knowledgebase and a variant. Stand B lacks only the variant, and that
    // alone turns its name dark red.
    EXPECT_NE(grid->GetItemFgColour(1, 0), kDarkRed);
    EXPECT_EQ(grid->GetItemFgColour(2, 0), kDarkRed);
    for (int id : {1048, 1228, 1229})
        EXPECT_TRUE(Item(id)->isEnabled()) << id;
}

// Names are shown as written: an "&" in a stand's or a knowledgebase's name
// is drawn, not taken as an access-key mark, in the grid and in its menu.
TEST_F(ModelRunView, AmpersandsInNamesAreShownAsWritten)
{
    // The first name must not be decoded as markup. The second is the same text without its
    // leading "&", so it has the width the first would have if that character were swallowed as a
    // mark.
    Stand(0)->name = "Tom &amp; Jerry";
    Stand(1)->name = "Tom amp; Jerry";
    Kb(0)->name = "Oak & hickory";
    // The names reach the grid by UpdateData(false) here, not by Refill.
    view->UpdateData(false);
    CGridCtrlPlus* grid = view->AssignGrid();
    ASSERT_EQ(grid->GetItemText(1, 0), "Tom &amp; Jerry");
    // The stored text would be right even if the "&" were lost in painting, so the pixels are
    // looked at.
    const QImage image = grid->viewport()->grab().toImage();
    QRect with;
    ASSERT_TRUE(grid->GetCellRect(1, 0, &with));
    // As wide as the text with its "&", not as the text a mark would leave.
    const QFontMetrics fm(grid->GetItemFont(1, 0));
    const int ampersand = fm.horizontalAdvance(QLatin1Char('&'));
    // Half an "&" is left as slack for the space around the glyphs. If the shorter text were 90
    // wide and the "&" 8, the ink would have to pass 94: the full text reaches about 98, the
    // shortened one about 90.
    EXPECT_GT(InkRight(image, with), fm.horizontalAdvance(QStringLiteral("Tom amp; Jerry")) + ampersand / 2);
    // The heading is checked by its format flag alone, which tells the drawing to take "&"
    // literally.
    EXPECT_TRUE(grid->GetItemFormat(0, 1) & GridFormat::NoPrefix);
}

// Each tab's intro text shows whole above the tab row, also when a tab or
// a document read changes the text without the view changing its size.
TEST_F(ModelRunView, IntroTextsShowTheirLastLine)
{
    auto* intro = qobject_cast<QLabel*>(Item(1009));
    QWidget* tabs = Item(1010);
    ASSERT_TRUE(intro && tabs);
    const auto expectWhole = [&](const char* when) {
        // heightForWidth gives what the wrapped text needs at the label's present width, so a
        // label that kept the height of an earlier, shorter text fails.
        EXPECT_GE(intro->height(), intro->heightForWidth(intro->width())) << when;
        // bottom() is the label's last pixel row: a label at y 10 and 40 high ends at 49, and tabs
        // starting at 50 pass.
        EXPECT_GT(tabs->y(), intro->geometry().bottom()) << when;
    };
    // Narrower than the fixture's 900, so the texts wrap onto more lines and the label's height
    // matters.
    view->resize(560, 600);
    QApplication::processEvents();
    expectWhole("assign");
    // The round ends on the tab it started from, so each text also has to fit after another one
    // was shown. The view's size stays the same throughout.
    for (int tab : {CFormViewTavro::TAB_REPORTS, CFormViewTavro::TAB_RESULTS,
                    CFormViewTavro::TAB_ASSIGN}) {
        view->SelectTab(tab);
        QApplication::processEvents();
        expectWhole("tab");
    }
    // The document is read again with the view still attached, so the view must lay itself out
    // anew by itself.
    ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
    QApplication::processEvents();
    expectWhole("after a read");
}

TEST_F(ModelRunView, DoubleClickRules)
{
    CGridCtrlPlus* grid = view->AssignGrid();
    // Both stands start without a knowledgebase, so that the heading's double click has something
    // to give to each of them.
    Stand(0)->knowledgebase = nullptr;
    Stand(1)->knowledgebase = nullptr;
    view->Refill();

    // The knowledgebase's header gives it to every stand, without asking.
    DoubleClick(grid, 0, 1);
    EXPECT_EQ(Stand(0)->knowledgebase, Kb(0));
    EXPECT_EQ(Stand(1)->knowledgebase, Kb(0));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.shown.isEmpty());

    // A stand's own header clears only that stand's knowledgebase.
    DoubleClick(grid, 2, 0);
    EXPECT_EQ(Stand(0)->knowledgebase, Kb(0));
    EXPECT_EQ(Stand(1)->knowledgebase, nullptr);

    // The cell of a stand and its knowledgebase toggles.
    DoubleClick(grid, 1, 1);
    // The pair was assigned, so the first double click takes it away and the second gives it back.
    EXPECT_EQ(Stand(0)->knowledgebase, nullptr);
    EXPECT_EQ(grid->GetItemFgColour(1, 0), kDarkRed);
    DoubleClick(grid, 1, 1);
    EXPECT_EQ(Stand(0)->knowledgebase, Kb(0));
    // The corner belongs to nobody.
    doc.SetModified(QString(), false);
    DoubleClick(grid, 0, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ModelRunView, RightClickOnAStandHeaderWithVariantsAsHeadings)
{
    view->OnHeadingChange(1);
    CGridCtrlPlus* grid = view->AssignGrid();
    // One column for each variant, and one more for the stands' names.
    ASSERT_EQ(grid->GetColumnCount(), int(data()->ccfVariants.size()) + 1);
    // The popup lists the knowledgebases, the stand's own checked.
    view->menuAnswers = {1};
    RightClick(grid, 1, 0);
    ASSERT_EQ(view->menus.size(), 1);
    const auto& items = view->menus[0];
    // One knowledgebase makes three items: the settings command, an item not looked at here, and
    // "Upland oak".
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, "Settings dialog");
    // The settings tests answer their popup with this number to open the dialog. It lies far from
    // the numbers that count the listed records.
    EXPECT_EQ(items[0].command, 999);
    EXPECT_EQ(items[2].text, "Upland oak");
    EXPECT_TRUE(items[2].checked);
    // The same knowledgebase and no heading: nothing changes.
    EXPECT_EQ(Stand(0)->ccfVariant, Variant("QV"));
    // Choosing what the stand already has must not mark the document as changed.
    EXPECT_FALSE(doc.IsModified());

    // Under knowledgebase headings the popup lists variants; choosing another
    // on the stand's header sets it and clears the knowledgebase.
    view->OnHeadingChange(0);
    CCF_VariantStruct* other = data()->ccfVariants.back().get();
    // The last variant serves as the other one; if it were QV, choosing it would change nothing
    // and the test would prove nothing.
    ASSERT_NE(other, Variant("QV"));
    // Counted from 1, the last of n variants is command n.
    view->menuAnswers = {int(data()->ccfVariants.size())};
    RightClick(grid, 1, 0);
    EXPECT_EQ(Stand(0)->ccfVariant, other);
    // A stand's header belongs to no knowledgebase column, so the choice sets the variant together
    // with no knowledgebase. In the first half the variant was not lost in this way, because
    // nothing was different.
    EXPECT_EQ(Stand(0)->knowledgebase, nullptr);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ModelRunView, HeadingOptionOutsideTheListShowsOnlyStands)
{
    // The profile may hold any number; one that matches no entry must neither fail nor fall back
    // to the first option.
    Open({{"KB-Stand option", "7"}});
    CGridCtrlPlus* grid = view->AssignGrid();
    EXPECT_EQ(grid->GetColumnCount(), 1);
    EXPECT_EQ(qobject_cast<QComboBox*>(Item(1229))->currentIndex(), -1);
    RightClick(grid, 1, 0);
    ASSERT_EQ(view->menus.size(), 1);
    // Without headings of either kind there are no records to list, so one item fewer than the
    // three seen with one knowledgebase. No answer is queued, so the popup returns 0 and nothing
    // is chosen.
    EXPECT_EQ(view->menus[0].size(), 2);
}

TEST_F(ModelRunView, TransposingTwiceRestoresAndTheFocusFollows)
{
    CGridCtrlPlus* grid = view->AssignGrid();
    // Stand B under "Upland oak". Transposing swaps row and column, so the focus goes from (2, 1)
    // to (1, 2) and stays on the same pair.
    grid->SelectCell(2, 1);
    ASSERT_EQ(grid->GetFocusCell().row, 2);
    view->OnTransposeGrid();
    EXPECT_FALSE(view->m_bStandsInRows);
    EXPECT_EQ(grid->GetItemText(0, 2), "Stand B");
    EXPECT_EQ(grid->GetFocusCell().row, 1);
    EXPECT_EQ(grid->GetFocusCell().col, 2);
    view->OnTransposeGrid();
    EXPECT_EQ(grid->GetItemText(2, 0), "Stand B");
    EXPECT_EQ(grid->GetFocusCell().row, 2);
    EXPECT_EQ(grid->GetFocusCell().col, 1);
    // Transposed, a double click on the stand's column header still finds the stand.
    view->OnTransposeGrid();
    // Stand B's header has moved from (2, 0) to (0, 2). Clearing the right stand shows that the
    // cell is looked up by the current layout.
    DoubleClick(grid, 0, 2);
    EXPECT_EQ(Stand(1)->knowledgebase, nullptr);
    // Stands are put back in rows before Close() saves the setting, which is why the profile must
    // read "TRUE".
    view->OnTransposeGrid();
    Close();
    EXPECT_EQ(GetProfileString("settings", "Tavro grid stands in rows"), "TRUE");
}

// A refill shows every change made since the grid was filled, whatever it
// touched; one with nothing changed leaves the rows as the user sorted them.
TEST_F(ModelRunView, RefillShowsEveryChangeSinceTheLastFill)
{
    // Each case names a change, makes it and checks its trace in the grid. The lambdas look their
    // records up when they run, not here, since the document is read again for each case and
    // earlier pointers would be stale.
    const struct
    {
        const char* name;
        std::function<void()> change;
        std::function<void(CGridCtrlPlus*)> check;
    } cases[] = {
        {"stand renamed", [&] { Stand(0)->name = "Renamed"; },
         [](CGridCtrlPlus* g) { EXPECT_EQ(g->GetItemText(1, 0), "Renamed"); }},
        {"knowledgebase renamed", [&] { Kb(0)->name = "Lowland"; },
         [](CGridCtrlPlus* g) { EXPECT_EQ(g->GetItemText(0, 1), "Lowland"); }},
        {"variant given", [&] { Stand(1)->ccfVariant = Variant("QV"); },
         [&](CGridCtrlPlus* g) { EXPECT_EQ(g->GetItemText(2, 1), Variant("QV")->name); }},
        {"knowledgebase taken", [&] { Stand(0)->knowledgebase = nullptr; },
         [](CGridCtrlPlus* g) { EXPECT_EQ(g->GetItemFgColour(1, 0), kDarkRed); }},
        {"stand added", [&] { CTAVRO3DataStructs::NewStand(data())->name = "Third"; },
         [](CGridCtrlPlus* g) { EXPECT_EQ(g->GetItemText(3, 0), "Third"); }},
        {"heading option", [&] { view->m_nHeadingOption = 1; },
         [](CGridCtrlPlus* g) { EXPECT_GT(g->GetColumnCount(), 2); }},
        {"stand made again under its name",
         [&] {
             // The new stand has the old one's name, place and knowledgebase, so hardly anything
             // in the grid looks different. A refill that compared only the texts would keep a row
             // tied to the deleted record.
             CTAVRO3DataStructs::DeleteStand(Stand(1), true);
             TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data());
             stand->name = "Stand B";
             stand->knowledgebase = Kb(0);
         },
         [&](CGridCtrlPlus* g) {
             // The row finds the new stand: a double click on its header takes its knowledgebase.
             DoubleClick(g, 2, 0);
             EXPECT_EQ(Stand(1)->knowledgebase, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh document and a fresh view, so no change carries over into
        // the next.
        ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
        // Open() first closes the old view, which saves its option, and only then writes this one.
        // Without it, the case that sets the option to 1 would leave variants as headings for the
        // case after it.
        Open({{"KB-Stand option", "0"}});
        c.change();
        view->Refill();
        c.check(view->AssignGrid());
    }

    ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
    Open({{"KB-Stand option", "0"}});
    CGridCtrlPlus* grid = view->AssignGrid();
    // Sorted downwards, "Stand B" comes before "North slope", the reverse of the document's order,
    // so a needless refill would be seen.
    grid->SortTextItems(0, false);
    ASSERT_EQ(grid->GetItemText(1, 0), "Stand B");
    view->Refill();
    EXPECT_EQ(grid->GetItemText(1, 0), "Stand B");
    // The sorted row must still lead to its own stand: row 1 is now Stand(1), not Stand(0).
    DoubleClick(grid, 1, 0);
    EXPECT_EQ(Stand(1)->knowledgebase, nullptr);
}

// ---------------------------------------------------------------------------
// Model dialog

TEST_F(ModelRunView, SettingsDialogPreselectsQvAndAppliesToOtherStands)
{
    Stand(1)->ccfVariant = nullptr;
    // Gives the dialog a second stand to apply to, besides North slope.
    TAVRO3_StandStruct* third = CTAVRO3DataStructs::NewStand(data());
    view->Refill();
    // Answers the popup with the "Settings dialog" command; the callback below then plays the user
    // inside RightClick.
    view->menuAnswers = {999};
    view->answerModelDialog = [&](CDialogModel& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Stand B: Model Settings");
        // Stand B has no variant of its own, yet the dialog opens with one chosen.
        EXPECT_EQ(dialog.m_pVariant, Variant("QV"));
        auto* kbs = qobject_cast<QComboBox*>(dialog.GetDlgItem(1203));
        EXPECT_EQ(kbs->itemText(0), "~ don't assign a knowledgebase ~");
        EXPECT_EQ(kbs->currentText(), "Upland oak");
        auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(1216));
        EXPECT_EQ(list->count(), 2);  // every stand but its own
        EXPECT_FALSE(list->isEnabled());
        // Apply to others: select all, then uncheck the first by hand.
        qobject_cast<QAbstractButton*>(dialog.GetDlgItem(1215))->click();
        EXPECT_TRUE(list->isEnabled());
        auto* options = qobject_cast<QComboBox*>(dialog.GetDlgItem(1217));
        EXPECT_EQ(options->currentText(), "Click here for options");
        // The handlers are called directly, in the order a user causes them: listing the options,
        // choosing one, closing the list.
        dialog.OnOptionsDropDown();
        EXPECT_EQ(options->count(), 5);
        options->setCurrentIndex(2);  // "select all stands"
        dialog.OnOptionsCloseUp();
        EXPECT_EQ(options->currentText(), "Click here for options");
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        // The change of the check mark alone updates the set: both listed stands were in it, and
        // one is left.
        list->item(0)->setCheckState(Qt::Unchecked);  // North slope
        EXPECT_EQ(dialog.m_stands.size(), 1);
        dialog.OnOK();
        return IDOK;
    };
    RightClick(view->AssignGrid(), 2, 0);
    EXPECT_EQ(Stand(1)->ccfVariant, Variant("QV"));
    // The new stand was the only one still checked, so it receives the same pair as the dialog's
    // own stand.
    EXPECT_EQ(third->knowledgebase, Kb(0));
    EXPECT_EQ(third->ccfVariant, Variant("QV"));
    EXPECT_TRUE(doc.IsModified());
}

// The settings dialog's stand, a stand it applies to, its knowledgebase or
// the whole data object goes while it is open: OK writes no freed record and
// gives nothing to a stand made after (which may sit at a freed address).
TEST_F(ModelRunView, SettingsDialogWritesNoRecordThatWent)
{
    enum Lose { OwnStand, OtherStand, Knowledgebase, Data };
    for (const Lose lose : {OwnStand, OtherStand, Knowledgebase, Data}) {
        SCOPED_TRACE(testing::Message() << "case " << int(lose));
        // Each case loses a different record, so each starts from the full document again.
        ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
        CTAVRO3DataStructs::NewStand(data())->name = "Third";
        Stand(0)->knowledgebase = nullptr;
        Stand(0)->ccfVariant = nullptr;
        Open();
        // Set inside the callback. If the dialog were never opened it would stay null, and the
        // ASSERT after the click would stop the case.
        TAVRO3_StandStruct* fresh = nullptr;
        view->menuAnswers = {999};
        view->answerModelDialog = [&](CDialogModel& dialog) {
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(1215))->click();
            auto* options = qobject_cast<QComboBox*>(dialog.GetDlgItem(1217));
            dialog.OnOptionsDropDown();
            // All other stands are taken into the set before anything is lost, so the dialog
            // really holds on to the records that go.
            options->setCurrentIndex(2);  // "select all stands"
            dialog.OnOptionsCloseUp();
            // The loss falls between the user's choices and OK, the moment at which the dialog's
            // pointers could dangle.
            if (lose == OwnStand)
                CTAVRO3DataStructs::DeleteStand(Stand(1), true);
            else if (lose == OtherStand)
                CTAVRO3DataStructs::DeleteStand(Stand(0), true);
            else if (lose == Knowledgebase)
                CTAVRO3DataStructs::DeleteKnowledgebase(Kb(0), true);
            else
                EXPECT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
            // Made after the loss and before OK. A dialog that knew its stands only by address
            // could mistake this one for a lost one and give it the settings.
            fresh = CTAVRO3DataStructs::NewStand(data());
            dialog.OnOK();
            return IDOK;
        };
        RightClick(view->AssignGrid(), 2, 0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->knowledgebase, nullptr);
        EXPECT_EQ(fresh->ccfVariant, nullptr);
        for (const auto& stand : data()->stands) {
            // Only addresses are compared and the knowledgebase is never read through the stand's
            // pointer, so the check is sound even when that pointer is stale.
            const bool known = !stand->knowledgebase
                               || std::any_of(data()->knowledgebases.begin(),
                                              data()->knowledgebases.end(),
                                              [&](const auto& kb) { return kb.get() == stand->knowledgebase; });
            EXPECT_TRUE(known) << stand->name.toStdString();
        }
        if (lose == OtherStand) {
            // North slope was deleted, so Stand B has moved up to index 0.
            EXPECT_EQ(data()->stands[0]->name, "Stand B");
        }
    }
}

TEST_F(ModelRunView, ModelDialogOptionsInvertAndClear)
{
    // Five stands in all, and four in the list, since the dialog leaves out its own.
    for (int i = 0; i < 3; ++i)
        CTAVRO3DataStructs::NewStand(data());
    CDialogModel dialog;
    dialog.Open(data(), Stand(0));
    dialog.Create();
    dialog.OnApplyClicked();
    auto* options = qobject_cast<QComboBox*>(dialog.GetDlgItem(1217));
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(1216));
    // One of the four is checked, and not the first, so inverting must change rows in both
    // directions.
    list->item(1)->setCheckState(Qt::Checked);
    // The index counts within the entries that the drop-down lists, so dropping down comes first;
    // closing up carries the entry out.
    const auto choose = [&](int index) {
        dialog.OnOptionsDropDown();
        options->setCurrentIndex(index);
        dialog.OnOptionsCloseUp();
    };
    choose(4);  // invert
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    // One of four was chosen, so the other three are now.
    EXPECT_EQ(dialog.m_stands.size(), 3);
    choose(0);  // forget it
    // The first entry leaves the set as it was.
    EXPECT_EQ(dialog.m_stands.size(), 3);
    choose(3);  // clear
    EXPECT_TRUE(dialog.m_stands.isEmpty());
    // "~ don't assign a knowledgebase ~" chooses none.
    auto* kbs = qobject_cast<QComboBox*>(dialog.GetDlgItem(1203));
    // Index 0 is the entry for no knowledgebase and index 1 is "Upland oak", so Home has somewhere
    // to go.
    ASSERT_EQ(kbs->currentIndex(), 1);
    QTest::keyClick(kbs, Qt::Key_Home);
    EXPECT_EQ(dialog.m_pKnowledgebase, nullptr);
    dialog.OnCancel();
}

// ---------------------------------------------------------------------------
// Results

TEST_F(ModelRunView, ResultsTabShowsTheFirstStandsResults)
{
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    // Nothing was picked yet: showing the tab makes the first stand the current one.
    EXPECT_EQ(view->CurrentStand(), Stand(0));
    CGridCtrlPlus* grid = view->ResultsGrid();
    const QStringList titles = {"Species", "Plot Count", "Stem Count", "TPA", "Percent"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid->GetItemText(0, c), titles[c]);
    // The totals stand below the species, so their row depends on how many species the stand has.
    const int last = grid->GetRowCount() - 1;
    EXPECT_EQ(grid->GetItemText(1, 0), "red maple");
    EXPECT_EQ(grid->GetItemText(1, 3), "936.33");
    EXPECT_EQ(grid->GetItemText(last, 0), "TOTALS");
    // The number of the stand's plots, not a sum over the rows: one plot may count for several
    // species.
    EXPECT_EQ(grid->GetItemText(last, 1), "3");
    EXPECT_EQ(grid->GetItemText(last, 4), "100.00");
    // The totals are drawn in the colour of the fixed cells, which sets them apart from the
    // species.
    EXPECT_EQ(grid->GetItemBkColour(last, 2), grid->GetFixedBkColor());
    EXPECT_EQ(view->GetDlgItemText(1182), "Knowledgebase: Upland oak;  JYR variant: " +
                                              Variant("QV")->name);
    EXPECT_TRUE(Item(1181)->isEnabled());
    EXPECT_FALSE(Item(1183)->isVisible());  // "Details" only with debug features
}

TEST_F(ModelRunView, ResultsMessagesAndStandTexts)
{
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    auto* list = qobject_cast<QListWidget*>(Item(1178));
    ASSERT_EQ(list->count(), 2);
    // Stand B: a knowledgebase and no variant still runs.
    list->setCurrentRow(1);
    // The missing variant shows only in the line of text; the grid still has its column titles and
    // no message.
    EXPECT_EQ(view->GetDlgItemText(1182), "no JYR variant");
    EXPECT_EQ(view->ResultsGrid()->GetItemText(0, 0), "Species");
    // Stand B now lacks both, and the text names the knowledgebase, which comes first because
    // nothing can be run without it.
    Stand(1)->knowledgebase = nullptr;
    view->Refill();
    EXPECT_EQ(view->GetDlgItemText(1182), "no knowledgebase");
    EXPECT_TRUE(view->ResultsGrid()->GetItemText(0, 0).startsWith(
        "You have not selected a knowledgebase to use for this stand."));
}

// The current stand deleted elsewhere, without a word to this view.
TEST_F(ModelRunView, DeletedCurrentStandIsNeverRead)
{
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    auto* list = qobject_cast<QListWidget*>(Item(1178));
    list->setCurrentRow(1);
    ASSERT_EQ(view->CurrentStand(), Stand(1));
    CTAVRO3DataStructs::DeleteStand(Stand(1), true);
    // Asked before any refill. The view has to notice by itself that the stand is gone and return
    // null instead of the old address.
    EXPECT_EQ(view->CurrentStand(), nullptr);
    view->Refill();
    // A refill then falls back to the first stand left.
    EXPECT_EQ(view->CurrentStand(), Stand(0));
    // Data replaced: the current stand goes with the old data object.
    ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
    // Stand(0) is looked up in the new data here, so this compares with the new record and not
    // with the one the view had before.
    EXPECT_EQ(view->CurrentStand(), Stand(0));
}

// A stand picked with the keys is the stand shown and exported, and stays
// picked through later refills.
TEST_F(ModelRunView, KeyboardPickInTheStandListShowsAndExportsThatStand)
{
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    auto* list = qobject_cast<QListWidget*>(Item(1178));
    list->setFocus();
    ASSERT_EQ(view->CurrentStand(), Stand(0));
    // North slope's texts are kept so that coming back to it can be told from staying on Stand B.
    const QString northInfo = view->GetDlgItemText(1182);
    const QString northTotal = view->ResultsGrid()->GetItemText(
        view->ResultsGrid()->GetRowCount() - 1, 3);

    // Each key starts from where the one before ended, and the expected stands alternate: 1, 0, 1,
    // 0, 1. A key that did nothing would therefore fail, and the last one leaves Stand B picked
    // for the rest of the test.
    const struct
    {
        Qt::Key key;
        size_t stand;
    } keys[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_End, 1}, {Qt::Key_Home, 0},
                {Qt::Key_PageDown, 1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(list, k.key);
        // The stand the view works with and the row the list marks must agree, or the user would
        // export another stand than the one highlighted.
        EXPECT_EQ(view->CurrentStand(), Stand(k.stand));
        EXPECT_EQ(list->currentRow(), int(k.stand));
        EXPECT_EQ(view->GetDlgItemText(1182), k.stand == 0 ? northInfo : "no JYR variant");
    }
    // Stand B's own results: another total than North slope's.
    CGridCtrlPlus* grid = view->ResultsGrid();
    EXPECT_EQ(grid->GetItemText(grid->GetRowCount() - 1, 0), "TOTALS");
    EXPECT_NE(grid->GetItemText(grid->GetRowCount() - 1, 3), northTotal);
    EXPECT_EQ(grid->GetItemText(grid->GetRowCount() - 1, 1),
              QString::number(Stand(1)->plots.size()));

    // A refill keeps the keyboard's pick highlighted.
    view->Refill();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    // The old row must lose its highlight, or two stands would look picked.
    EXPECT_FALSE(list->item(0)->isSelected());

    // Stays null if the export dialog never opens, so the comparison after the click cannot pass
    // by accident.
    TAVRO3_StandStruct* exported = nullptr;
    view->answerExportDialog = [&](CDialogResultsExport& dialog) {
        exported = dialog.m_pStand;
        return IDCANCEL;
    };
    QTest::mouseClick(Item(1181), Qt::LeftButton);
    EXPECT_EQ(exported, Stand(1));

    // A click on the picked stand changes nothing; a click on another picks it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(view->CurrentStand(), Stand(0));
    EXPECT_EQ(view->GetDlgItemText(1182), northInfo);
}

TEST_F(ModelRunView, DetailsWithDebugFeaturesWritesThePage)
{
    // Written while the view is already open, so the setting must take effect when the tab is
    // shown and not only when the view is made.
    WriteProfileString("settings", "debug features", "TRUE");
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    EXPECT_TRUE(Item(1183)->isVisible());
    view->OnDetails();
    // The page is handed to the recording shell, so no browser starts.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].endsWith("Details.html"));
}

TEST_F(ModelRunView, EditCommandsOnlyOnTheResultsTab)
{
    CCmdUI copy(ID::EDIT_COPY);
    view->OnUpdateCmdUI(&copy);
    EXPECT_FALSE(copy.m_enabled);
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    // A fresh object is used, so the answer given on the first tab cannot carry over into this
    // one.
    CCmdUI again(ID::EDIT_COPY);
    view->OnUpdateCmdUI(&again);
    EXPECT_TRUE(again.m_enabled);
}

// ---------------------------------------------------------------------------
// Reports

TEST_F(ModelRunView, ReportListSelectionAndFileNames)
{
    view->SelectTab(CFormViewTavro::TAB_REPORTS);
    CGridCtrlPlus* list = view->ReportGrid();
    // Two group rows and seven reports: row 0 heads rows 1 to 3, row 4 heads rows 5 to 8.
    ASSERT_EQ(list->GetRowCount(), 9);
    EXPECT_EQ(list->GetItemText(0, 1), "File Reports");
    EXPECT_EQ(list->GetItemText(4, 1), "Stand Reports");
    EXPECT_EQ(view->GetDlgItemText(1169), "<--- click here to select an output folder");
    // Generating needs both a report and a folder; at this point there is neither.
    EXPECT_FALSE(Item(1045)->isEnabled());

    DoubleClick(list, 1, 1);  // List Species Codes
    DoubleClick(list, 7, 1);  // TAVRO Stand Summary Results
    // Image 0 marks a chosen report. Its file name appears in column 2, which stays empty for a
    // report that is not chosen.
    EXPECT_EQ(list->GetItemImage(1, 0), 0);
    EXPECT_EQ(list->GetItemText(1, 2), "Species");
    EXPECT_EQ(list->GetItemText(7, 2), "Stand_Results");
    EXPECT_EQ(list->GetItemText(2, 2), "");
    EXPECT_TRUE(Item(1166)->isEnabled());
    EXPECT_FALSE(Item(1045)->isEnabled());  // no folder yet

    // The picked folder comes without a closing slash; the view adds one, so that a file name can
    // simply be put after it.
    dialogs.answers = {dir.path()};
    view->OnReportFolder();
    EXPECT_EQ(view->m_strOutputFolder, dir.path() + "/");
    EXPECT_TRUE(Item(1045)->isEnabled());

    auto* prefix = qobject_cast<QLineEdit*>(Item(1188));
    // The prefix goes in front of the name exactly as typed, including its blank: "run " and
    // "Species" make "run Species".
    prefix->setText("run ");
    EXPECT_EQ(list->GetItemText(1, 2), "run Species");
    view->OnReportLayoutChange(2);
    // With this layout the stand report's name changes to the "standName" form, still behind the
    // prefix.
    EXPECT_EQ(list->GetItemText(7, 2), "run standName");

    DoubleClick(list, 0, 1);  // a group row does nothing
    // The ids follow the list's rows: row 1 is 101 and row 7 is 203.
    EXPECT_EQ(view->SelectedReportIds(), "101,203");
    Close();
    EXPECT_EQ(GetProfileString("settings", "Report list"), "101,203");
    EXPECT_EQ(GetProfileString("settings", "Report file prefix"), "run ");
    // A new view must find the same choice through the profile alone.
    Open();
    EXPECT_EQ(view->SelectedReportIds(), "101,203");
}

TEST_F(ModelRunView, ProfileReportListIgnoresUnknownIds)
{
    Open({{"Report list", "204,999,x,101"}});
    // 999 is no report and "x" is no number, so both are dropped. The rest come back in the list's
    // order, not in the profile's: 204 was written first but follows 101.
    EXPECT_EQ(view->SelectedReportIds(), "101,204");
}

TEST_F(ModelRunView, HollowChecksWithoutStands)
{
    // The stands go before the view is opened, so it meets a chosen stand report with no stand to
    // report on.
    while (!data()->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data()->stands.back().get(), true);
    Open({{"Report list", "201"}});
    view->SelectTab(CFormViewTavro::TAB_REPORTS);
    // Report 201 is row 5, the first under "Stand Reports". Image 1 in place of 0 keeps the choice
    // visible, while the empty name shows that no file belongs to it.
    EXPECT_EQ(view->ReportGrid()->GetItemImage(5, 0), 1);
    EXPECT_EQ(view->ReportGrid()->GetItemText(5, 2), "");
}

TEST_F(ModelRunView, PrefixQuestionNoWritesNothing)
{
    // Kept in a variable because Open() takes plain character pointers, which must stay valid
    // while it writes the profile.
    const QByteArray folder = (dir.path() + "/").toUtf8();
    // The dot in the prefix is the invalid character, and it is replaced by an underscore.
    Open({{"Report list", "101"}, {"Report output folder", folder.constData()},
          {"Report file prefix", "v1.2"}});
    view->SelectTab(CFormViewTavro::TAB_REPORTS);
    // "No" must stop everything: a file under neither the old nor the new prefix, and no folder
    // opened.
    messages.answers = {Msg::IdNo};
    view->OnGenerateReports();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The file prefix contains invalid characters and will be reset to 'v1_2'.  Is that OK?");
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("v1.2Species.html")));
    EXPECT_FALSE(QFile::exists(dir.filePath("v1_2Species.html")));

    messages.answers = {Msg::IdYes};
    view->OnGenerateReports();
    // After "Yes" the new prefix also stands in the edit field, so the question does not come back
    // on the next run.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Item(1188))->text(), "v1_2");
    EXPECT_TRUE(QFile::exists(dir.filePath("v1_2Species.html")));
    // Exactly one folder was opened in all, so the refused run added none.
    EXPECT_EQ(shell.opened, QStringList{dir.path() + "/"});
}

// Files that cannot be written are named in one message; the rest are written
// and the folder still opens.
TEST_F(ModelRunView, GenerateListsUnwrittenFilesOnce)
{
    const QByteArray folder = (dir.path() + "/").toUtf8();
    Open({{"Report list", "101,102,201"}, {"Report output folder", folder.constData()},
          {"Report output option", "3"}});
    // A folder with the report's file name is in the way, so opening the file for writing has to
    // fail, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Species.html"));
    view->OnGenerateReports();
    // The failure of the first report must not end the run: the two after it are still written,
    // and a single message comes at the end.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "The following report files could not be written:\n\n     - " + dir.path() + "/Species.html: "));
    EXPECT_TRUE(QFile::exists(dir.filePath("Knowledgebases.html")));
    EXPECT_TRUE(QFile::exists(dir.filePath("Stand_Data.html")));
    EXPECT_EQ(shell.opened.size(), 1);
}

// A folder the desktop cannot open: the message says first that the reports
// were written, and where.
TEST_F(ModelRunView, GenerateSaysWhereTheReportsAreWhenTheFolderDoesNotOpen)
{
    const QByteArray folder = (dir.path() + "/").toUtf8();
    Open({{"Report list", "101"}, {"Report output folder", folder.constData()}});
    // Makes the recording shell answer as if the desktop had refused to open the folder.
    shell.result = false;
    view->OnGenerateReports();
    EXPECT_TRUE(QFile::exists(dir.filePath("Species.html")));
    // One message carries both facts, so the user is not left thinking that the reports failed as
    // well.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "The reports were written to '" + dir.path()
                                          + "/'.\n\nThe folder could not be opened: The test "
                                            "shell failed.");
}

// ---------------------------------------------------------------------------
// Export to the growth simulator

TEST_F(ModelRunView, ExportDialogChecksAndWrites)
{
    view->SelectTab(CFormViewTavro::TAB_RESULTS);
    const QString kcp = dir.filePath("north.kcp");
    // Runs inside OnExportToJyr and plays a user who fails twice before giving a usable file.
    view->answerExportDialog = [&](CDialogResultsExport& dialog) {
        EXPECT_EQ(dialog.m_pStand, Stand(0));
        auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(1174));
        EXPECT_EQ(combo->currentText(), "Central Hardwood Uplands");  // profile default "QV"
        auto* preview = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(1173));
        EXPECT_TRUE(preview->toPlainText().startsWith("COMMENT\n"));
        EXPECT_FALSE(dialog.GetDlgItem(1083)->isEnabled());
        // UpdateData(true) checks the input and writes the file; false means that the dialog has
        // to stay open. No file is picked yet, so this is the first refusal.
        EXPECT_FALSE(dialog.UpdateData(true));
        EXPECT_EQ(messages.shown.last().text, "Select an output file.");
        // A folder in the way: the dialog says so and stays open.
        EXPECT_TRUE(QDir(dir.path()).mkdir("in the way.kcp"));
        dialogs.answers = {dir.filePath("in the way.kcp")};
        // The pick itself is accepted; the folder in the way is only noticed when the file is to
        // be written.
        dialog.OnFile();
        EXPECT_FALSE(dialog.UpdateData(true));
        EXPECT_TRUE(messages.shown.last().text.startsWith(
            "The keyword component file could not be written:\n\n" + dir.filePath("in the way.kcp")));
        dialogs.answers = {kcp};
        dialog.OnFile();
        EXPECT_EQ(dialog.GetDlgItemText(1082), kcp);
        const int northeast = combo->findText("Northeastern Woodlands");
        combo->setCurrentIndex(northeast);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand.
        emit combo->activated(northeast);  // as the user's choice
        dialog.OnOK();
        return IDOK;
    };
    view->OnExportToJyr();
    QFile file(kcp);
    // Opened without text mode, so the line ends are seen as stored: "\r\n" in the file, where the
    // preview has "\n".
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("COMMENT\r\n"));
    EXPECT_TRUE(text.contains("JYR variant: Northeastern Woodlands (QW)\r\n"));
    // The choice is kept under the variant's code and not its name.
    EXPECT_EQ(GetProfileString("settings", "JYR variant"), "QW");
}

// The stand, or the whole data object, gone while the export dialog is open:
// nothing is exported from it.
TEST_F(ModelRunView, ExportWritesNothingOnceItsStandWent)
{
    for (const bool wholeData : {false, true}) {
        SCOPED_TRACE(wholeData ? "data replaced" : "stand deleted");
        ASSERT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
        // Puts a new view on the document just read, with knowledgebases as headings.
        Open({{"KB-Stand option", "0"}});
        view->SelectTab(CFormViewTavro::TAB_RESULTS);
        // Each case has its own file name, so a file left by the first could not be taken for one
        // of the second.
        const QString kcp = dir.filePath(wholeData ? "data.kcp" : "stand.kcp");
        view->answerExportDialog = [&](CDialogResultsExport& dialog) {
            dialogs.answers = {kcp};
            // The output file is chosen before the stand goes, so a missing file cannot be the
            // reason for the refusal below.
            dialog.OnFile();
            if (wholeData)
                EXPECT_TRUE(doc.OnOpenDocument(TestDataPath("reports/small.tavro3")));
            else
                CTAVRO3DataStructs::DeleteStand(dialog.m_pStand, true);
            // The dialog's pointer turns null by itself, both when the stand is deleted and when
            // the data object is replaced, without the test telling the dialog.
            EXPECT_EQ(dialog.m_pStand, nullptr);
            EXPECT_FALSE(dialog.UpdateData(true));
            return IDCANCEL;
        };
        view->OnExportToJyr();
        EXPECT_FALSE(QFile::exists(kcp));
    }
}

// Characters the keyword file cannot hold: written as "?", and the dialog names the fields.
TEST_F(ModelRunView, ExportNamesFieldsThatLoseCharacters)
{
    // Holds two hazards: a character the file's encoding lacks, and a line break that would put
    // "END" on a line of its own inside the comment block.
    Stand(0)->name = QString::fromUtf8("\u68ee\nEND");
    const QString kcp = dir.filePath("forest.kcp");
    CDialogResultsExport dialog;
    dialog.m_pVariants = &doc.GetVariantTable();
    dialog.m_pStand = Stand(0);
    dialog.Create();
    dialogs.answers = {kcp};
    dialog.OnFile();
    // Picking the file may have shown messages already, so only those added by the export are
    // counted.
    const int before = int(messages.shown.size());
    // Lost characters do not make the export fail: the file is written, and the message only tells
    // about it.
    EXPECT_TRUE(dialog.UpdateData(true));
    ASSERT_EQ(int(messages.shown.size()), before + 1);
    EXPECT_TRUE(messages.shown.last().text.startsWith("The keyword component file was written"));
    // The list ends with this field, the only one the test gave such a character.
    EXPECT_TRUE(messages.shown.last().text.endsWith("\n\n     - Stand name"));
    QFile file(kcp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The unknown character became "?" and the line break ";  ", so the whole name stays on the
    // "Stand:" line.
    EXPECT_TRUE(file.readAll().contains("\r\nStand: ?;  END\r\n"));
    dialog.OnCancel();
}

TEST_F(ModelRunView, ExportWithoutKnowledgebase)
{
    // Taken away before Create, so the dialog opens with nothing to export and shows the message
    // in the preview's place.
    Stand(0)->knowledgebase = nullptr;
    CDialogResultsExport dialog;
    dialog.m_pVariants = &doc.GetVariantTable();
    dialog.m_pStand = Stand(0);
    dialog.Create();
    auto* preview = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(1173));
    EXPECT_TRUE(preview->toPlainText().startsWith(
        "You have not selected a knowledgebase to use for this stand."));
    EXPECT_FALSE(dialog.UpdateData(true));
    // The refusal leaves the focus on Cancel, as no field in the dialog could supply the missing
    // knowledgebase.
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDCANCEL));
    dialog.OnCancel();
}

// ---------------------------------------------------------------------------
// The form's controls, driven as the user drives them: each action reaches
// its handler once (a toggle made twice would undo itself).

TEST_F(ModelRunView, FormControlsReachTheirHandlersOnce)
{
    namespace Id = Res::ModelRunForm;
    // Assignments: "Transpose Grid" and the headings combo.
    QTest::mouseClick(Item(Id::TransposeGrid), Qt::LeftButton);
    EXPECT_FALSE(view->m_bStandsInRows);
    // Transposed, the knowledgebase's name has moved from (0, 1) to (1, 0), so the click reached
    // the grid and not just the flag.
    EXPECT_EQ(view->AssignGrid()->GetItemText(1, 0), "Upland oak");
    QTest::keyClick(Item(Id::Headings), Qt::Key_Down);
    // The headings start at option 0, so one Down gives 1; a handler run from another start, or a
    // key lost, would give something else.
    EXPECT_EQ(view->m_nHeadingOption, 1);

    // A click on a tab shows it.
    auto* tabs = qobject_cast<CTabCtrlPlus*>(Item(Id::Tabs));
    ASSERT_TRUE(tabs);
    // Tab 1 holds the results and tab 2 the reports; the rectangle is in the tab control's own
    // coordinates, as the click needs.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(view->CurrentTab(), CFormViewTavro::TAB_RESULTS);
    EXPECT_TRUE(Item(Id::StandList)->isVisible());
    EXPECT_FALSE(Item(Id::AssignGrid)->isVisible());

    // The splitter dragged to the right gives the stand list the width the
    // results pane gives up; the bar stays between the two.
    auto* bar = qobject_cast<CSplitterCtrl*>(Item(Id::Splitter));
    ASSERT_TRUE(bar);
    QWidget* list = Item(Id::StandList);
    // The starting places are measured before the drag, so the checks hold whatever widths the
    // view opened with.
    const int from = bar->x();
    const int listWidth = list->width();
    const int gridWidth = view->ResultsGrid()->width();
    const QPoint press = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    const QPoint to = press + QPoint(60, 0);
    // Built by hand so that it carries the left button as held, which is what makes the move a
    // drag. The first button argument is none, since a move is not caused by a button.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    EXPECT_EQ(bar->x(), from + 60);
    EXPECT_EQ(list->width(), listWidth + 60);
    // What the list gains the results lose, so the total width stays the same.
    EXPECT_EQ(view->ResultsGrid()->width(), gridWidth - 60);
    EXPECT_LT(list->geometry().right(), bar->x());
    EXPECT_GT(view->ResultsGrid()->x(), bar->geometry().right());
    // A wider window widens the results, the list keeps its width.
    view->resize(view->width() + 100, view->height());
    QApplication::processEvents();
    EXPECT_EQ(list->width(), listWidth + 60);
    // The results gave up 60 to the splitter and now gain the whole 100 of the wider window: -60 +
    // 100 = 40.
    EXPECT_EQ(view->ResultsGrid()->width(), gridWidth + 40);

    // Reports: a double click selects a report, the layout combo and the
    // prefix edit follow the user, "Folder" asks for the folder.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_EQ(view->CurrentTab(), CFormViewTavro::TAB_REPORTS);
    DoubleClick(view->ReportGrid(), 7, 1);
    EXPECT_EQ(view->SelectedReportIds(), "203");
    // Keys sent to a disabled combo would be lost; choosing the stand report in row 7 is expected
    // to have enabled it.
    ASSERT_TRUE(Item(Id::Layout)->isEnabled());
    QTest::keyClick(Item(Id::Layout), Qt::Key_Down);
    EXPECT_EQ(view->m_nLayoutOption, 1);
    // Typed letter by letter, so the view must follow each change of the field and end with both
    // letters.
    QTest::keyClicks(Item(Id::Prefix), "ab");
    EXPECT_EQ(view->m_strFilePrefix, "ab");
    EXPECT_EQ(view->ReportGrid()->GetItemText(7, 2), "abStand_Results");
    dialogs.answers = {dir.path()};
    QTest::mouseClick(Item(Id::Folder), Qt::LeftButton);
    EXPECT_EQ(view->m_strOutputFolder, dir.path() + "/");
    // A report was chosen first and the folder just now, so both conditions for generating are
    // met.
    EXPECT_TRUE(Item(Id::GenerateReports)->isEnabled());
}

}  // namespace
