/*
 * Drives the stand view through its real controls, found by numeric id, and after a step compares
 * what the controls show, what the data holds and whether the document counts as modified. Stands
 * are mostly added before open(); data changed behind an open view shows once UpdateData(false) or
 * UpdateAllViews refreshes it. A dialog handler or a message answer is set before the click that
 * needs it, because the click returns only after the dialog or message is done. Many tests clear
 * the modified flag midway, so that a later check covers just the steps after it.
 */
#include "StandFixture.h"

#include "model/CellValue.h"
#include "model/RecordRef.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Notify.h"
#include "views/common/ViewControls.h"
#include "views/stand/StandPages.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>

using StandView = StandFixture;

// The "+Add+" tab stands for no stand, so GetCurrentStand is null while it is current, and the
// stand's own fields, such as the name edit 1012, must be hidden.
TEST_F(StandView, NewDocumentShowsOnlyTheAddTab)
{
    open();
    ASSERT_EQ(standTabs()->count(), 1);
    EXPECT_EQ(standTabs()->tabText(0), "+Add+");
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    EXPECT_FALSE(item(1036)->isHidden());
    EXPECT_FALSE(item(1037)->isEnabled());
    EXPECT_TRUE(item(1012)->isHidden());
    EXPECT_TRUE(item(1007)->isHidden());
}

// The view needs a current plot to show a stand, so a stand with none gets plot "1" in the data
// itself. That must not set the modified flag, or merely looking at a stand would count as a
// change.
TEST_F(StandView, ShowingAStandWithoutPlotsGivesItPlotOneWithoutModifying)
{
    addStand({});
    TAVRO3_StandStruct* second = addStand({2});
    open();
    ASSERT_EQ(standTabs()->count(), 3);
    TAVRO3_StandStruct* first = data()->stands.front().get();
    EXPECT_EQ(view->GetCurrentStand(), first);
    ASSERT_EQ(first->plots.size(), 1u);
    EXPECT_EQ(first->plots.front()->name, "1");
    EXPECT_FALSE(doc.IsModified());
    auto* combo = qobject_cast<QComboBox*>(item(1034));
    // The plots sit between "Add plot" and "Manage plots", so plot i is item i + 1: with one plot
    // there are 1 + 1 + 1 = 3 items and the current one is item 1.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Add plot");
    EXPECT_EQ(combo->itemText(1), "1 (empty)");
    EXPECT_EQ(combo->itemText(2), "Manage plots");
    EXPECT_EQ(combo->currentIndex(), 1);

    clickTab(standTabs(), 1);
    EXPECT_EQ(view->GetCurrentStand(), second);
    EXPECT_EQ(view->GetCurrentPlot(), second->plots.front().get());
    EXPECT_EQ(combo->itemText(1), "1 (2 records)");
    // The heading row counts as a row: 1 + 2 records = 3.
    EXPECT_EQ(tally()->GetRowCount(), 3);
    EXPECT_FALSE(doc.IsModified());
}

// The name is checked without the edit losing the focus: the stand and its tab follow the typing
// itself.
TEST_F(StandView, NameEditRenamesTheTabAndMarksTheDocument)
{
    addStand({1});
    open();
    auto* name = qobject_cast<QLineEdit*>(item(1012));
    // Without the selection the keys would be added to the name already in the edit instead of
    // replacing it.
    name->selectAll();
    QTest::keyClicks(name, "North");
    EXPECT_EQ(data()->stands.front()->name, "North");
    EXPECT_EQ(standTabs()->tabText(0), "North");
    EXPECT_TRUE(doc.IsModified());
}

// A size passes two stages: readable text goes into the stand as it is typed, and the bounds and
// the refusal come when the edit loses the focus. The cases share one stand and build on each
// other, so their order matters: "0,005" expects 0.005 only because the row before it stored that
// size.
TEST_F(StandView, PlotSizeBoundsAndMessages)
{
    addStand({1});
    open();
    auto* edit = qobject_cast<QLineEdit*>(item(1016));
    EXPECT_EQ(edit->text(), "0.0100");
    const struct
    {
        const char* typed;
        // For text that cannot be read this is the size from before the typing, not that of the
        // last readable part: "0.0075x" passes through 0.0075 and still expects 0.01.
        double stored;      // right after typing
        const char* message; // when the edit loses the focus
        // The size after the focus is lost, the same as stored unless a bound was passed: 0.02
        // becomes 0.01 and 0.001 becomes 1/300, while 0.0102 is just above 0.01 and is taken
        // without a message.
        double corrected;
        bool refused = false;  // beeps, says why, and the stand and the edit keep the size from before
    } cases[] = {
        {"0.02", 0.02, "TAVRO plot size cannot exceed 1/100 acres (0.0100 acres)", 0.01},
        {"0.0102", 0.0102, nullptr, 0.0102},
        {"0.001", 0.001, "TAVRO plot size cannot be less than 1/300 acres (0.0033 acres)",
         1.0 / 300},
        {"", 0.01, nullptr, 0.01},
        {"abc", 0.01, nullptr, 0.01, true},
        {"0.0075x", 0.01, nullptr, 0.01, true},
        {"0.005", 0.005, nullptr, 0.005},
        {"0,005", 0.005, nullptr, 0.005, true},
        {"0.02abc", 0.005, nullptr, 0.005, true},
        {"1e-2", 0.005, nullptr, 0.005, true},
        // Blanks alone are an emptied field.
        {"   ", 0.01, nullptr, 0.01},
    };
    TAVRO3_StandStruct* stand = data()->stands.front().get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The flag and the messages are cleared for each case, as the checks below look for a
        // change and a message from this case alone; the beep counter keeps running, so it is
        // compared with its value at the start.
        doc.SetModifiedFlag(false);
        messages.shown.clear();
        const int beeps = ErrorBeepCount();
        edit->selectAll();
        // Backspace empties the field first, so the case that types nothing still edits the text
        // and marks the document.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, c.typed);
        EXPECT_DOUBLE_EQ(stand->plotSize, c.stored);
        EXPECT_TRUE(doc.IsModified());
        // The event is sent straight to the edit, so the check at focus loss runs at once and does
        // not depend on the test window being active.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        // A refused case builds its text with the same helpers that word refusals, so its message
        // column stays unused. For the others a null message gives an empty QString, which means
        // that no message is expected.
        const QString message =
            c.refused ? ValueRefusal(ValueKind::PlotSize, ReadTextValue(ValueKind::PlotSize, QString(c.typed)))
                            + " (plot size)."
                      : QString(c.message);
        if (!message.isEmpty()) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, message);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        EXPECT_DOUBLE_EQ(stand->plotSize, c.corrected);
        EXPECT_EQ(ErrorBeepCount(), beeps + (c.refused ? 1 : 0));
        // After a refusal the stand holds the size it had when the flag was cleared, so the
        // document must no longer count as modified, although the typing had marked it.
        if (c.refused) {
            EXPECT_EQ(edit->text(), FormatDouble(QStringLiteral("%0.4f"), c.corrected));
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

// Saved while typing: a refused text then goes back to the saved size, the
// one the file holds, not to the size from before the typing.
TEST_F(StandView, PlotSizeRefusedAfterASaveWhileTypingKeepsTheSavedSize)
{
    addStand({1});
    open();
    auto* edit = qobject_cast<QLineEdit*>(item(1016));
    TAVRO3_StandStruct* stand = data()->stands.front().get();
    doc.SetModifiedFlag(false);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "0.005");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);  // Ctrl+S with the focus in the edit
    // The text is now "0.005x", which cannot be read. The size to return to is 0.005, as of the
    // cleared flag, and not the 0.0100 that the edit showed when the typing began.
    QTest::keyClicks(edit, "x");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_DOUBLE_EQ(stand->plotSize, 0.005);
    EXPECT_EQ(edit->text(), "0.0050");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(StandView, UnitListOffersUnitsAndFixedSizes)
{
    addStand({1});
    open();
    auto* units = qobject_cast<QComboBox*>(item(1090));
    ASSERT_EQ(units->count(), 16);
    EXPECT_EQ(units->itemText(0), "acres");
    EXPECT_EQ(units->itemText(10), "meter radius");
    EXPECT_EQ(units->itemText(11), "---------------");
    EXPECT_EQ(units->itemText(14), "1/250 acre");
    TAVRO3_StandStruct* stand = data()->stands.front().get();

    // A fixed size is an action, not a unit: it writes 1/250 = 0.004 acres into the stand, and the
    // list goes back to the unit in use.
    ChooseItem(units, "1/250 acre");
    EXPECT_DOUBLE_EQ(stand->plotSize, 0.004);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(units->currentText(), "acres");

    // The separator line changes nothing and the list returns to the unit. A unit changes only how
    // the size is shown: 0.004 acres x 43560 = 174.24 square feet, with the stand still holding
    // 0.004 and the document unmodified.
    doc.SetModifiedFlag(false);
    ChooseItem(units, "---------------");
    EXPECT_EQ(units->currentText(), "acres");
    ChooseItem(units, "square feet");
    EXPECT_FALSE(doc.IsModified());
    // The unit is a setting of the user and not of the document, so it goes to the profile, where
    // it outlives the view.
    EXPECT_EQ(GetProfileString("screen", "plot size units"), "square feet");
    EXPECT_EQ(GetWindowText(item(1016)), "174.24");
    EXPECT_DOUBLE_EQ(stand->plotSize, 0.004);

    // The next view uses the unit.
    view.reset();
    open();
    EXPECT_EQ(view->GetPlotSizeUnit(), "square feet");
    EXPECT_EQ(qobject_cast<QComboBox*>(item(1090))->currentText(), "square feet");
}

TEST_F(StandView, SiteListSetsTheSiteClass)
{
    addStand({1});
    open();
    TAVRO3_StandStruct* stand = data()->stands.front().get();
    auto* site = qobject_cast<QComboBox*>(item(1092));
    EXPECT_EQ(site->currentText(), "medium");
    ChooseItem(site, "high");
    // The data holds the class as a number: 1 shows as "low" and 3 as "high".
    EXPECT_EQ(stand->siteClass, 3);
    EXPECT_TRUE(doc.IsModified());
}

// The header shows the shown stand's site class and plot size on the
// Treatments tab too.
TEST_F(StandView, TreatmentsTabShowsTheStandsOwnHeader)
{
    addStand({1});
    TAVRO3_StandStruct* low = addStand({1});
    // Each stand gets values of its own, so a header left over from the stand shown before would
    // be noticed.
    low->siteClass = 1;
    low->plotSize = 0.005;
    TAVRO3_StandStruct* high = addStand({1});
    high->siteClass = 3;
    high->plotSize = 0.004;
    open();
    auto* site = qobject_cast<QComboBox*>(item(1092));
    auto* size = qobject_cast<QLineEdit*>(item(1016));
    auto* inner = qobject_cast<CTabCtrlPlus*>(item(1011));
    clickTab(inner, 1);
    ASSERT_FALSE(item(1008)->isHidden());
    clickTab(standTabs(), 1);
    EXPECT_EQ(site->currentText(), "low");
    EXPECT_EQ(size->text(), "0.0050");
    clickTab(standTabs(), 2);
    EXPECT_EQ(site->currentText(), "high");
    EXPECT_EQ(size->text(), "0.0040");
    EXPECT_FALSE(item(1092)->isHidden());
    // Back on Plot Data the same stand's values stay.
    clickTab(inner, 0);
    EXPECT_EQ(site->currentText(), "high");
    EXPECT_EQ(size->text(), "0.0040");
    // Filling the header for another stand must not be taken for typing. If it were, the document
    // would be marked, or one stand's size would be written into another, such as 0.004 into the
    // stand that holds 0.005.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_DOUBLE_EQ(low->plotSize, 0.005);
}

namespace {

// The control that has the keyboard focus, by its id (0 for none).
int FocusId()
{
    // The focus can lie on an inner widget without an id, such as the line edit inside a date
    // control, so the search climbs to the nearest parent that has one.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (GetControlId(w) != 0)
            return GetControlId(w);
    return 0;
}

// The ids of the controls Tab reaches from a control, in order, as far as the
// first that keeps the Tab (a grid) or back at the start.
QList<int> TabOrderFrom(QWidget* start)
{
    // The window must be active before this runs, as otherwise no widget has the focus and there
    // is nothing to send the key to. The start's own id is not in the result, and the bound of 40
    // ends the walk if the focus never comes back to the start.
    QList<int> ids;
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        if (QApplication::focusWidget() == before || FocusId() == GetControlId(start))
            break;
        ids << FocusId();
    }
    return ids;
}

}  // namespace

// Tab and Shift+Tab go through the stand's fields in reading order, as in a
// dialog; the Description takes no tab characters; Delete Stand comes last.
TEST_F(StandView, TabMovesThroughTheFieldsAndTypesNoTab)
{
    TAVRO3_StandStruct* stand = addStand({1});
    stand->description = "north slope";
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    const QList<int> order = TabOrderFrom(item(1012));
    // The first five stops are compared exactly; a sixth must exist, so that the Description is
    // known to pass the Tab on.
    ASSERT_GE(order.size(), 6);
    EXPECT_EQ(order.mid(0, 5), (QList<int>{1178, 1016, 1090, 1092, 1015}));
    EXPECT_FALSE(order.contains(1043));
    // Delete Stand is reached only after the tally grid and its buttons.
    const QList<QWidget*> chain = [&] {
        // Pressing Tab cannot show what follows the grid, because the grid keeps the key. The
        // focus chain is a ring through the window's widgets, so following it from the name edit
        // until it returns there gives every control a position to compare.
        QList<QWidget*> out;
        for (QWidget* w = item(1012)->nextInFocusChain(); w != item(1012); w = w->nextInFocusChain())
            out << w;
        return out;
    }();
    const auto at = [&](int id) { return chain.indexOf(item(id)); };
    EXPECT_GT(at(1043), at(1007));
    EXPECT_GT(at(1043), at(1022));
    EXPECT_GT(at(1043), at(1015));

    // Tab in the Description moves on; Shift+Tab comes back; the text and the
    // document stay as they were.
    auto* description = qobject_cast<QPlainTextEdit*>(item(1015));
    description->setFocus(Qt::TabFocusReason);
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_NE(FocusId(), 1015);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusId(), 1015);
    // Shift+Tab can arrive as Key_Tab with Shift, as sent above, or as Key_Backtab, which Qt
    // usually reports; both must move backwards.
    QTest::keyClick(description, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusId(), 1092);
    EXPECT_EQ(stand->description, "north slope");
    EXPECT_FALSE(description->toPlainText().contains(QLatin1Char('\t')));
    EXPECT_FALSE(doc.IsModified());

    // Shift+Tab from the tally date goes back to the name, not through its fields.
    item(1178)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(item(1178), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusId(), 1012);
}

TEST_F(StandView, TallyDateIsReadAsMonthDayYearWhateverTheLocale)
{
    // The default locale holds for the whole process, so it is put back at the end for the tests
    // that follow. Under the German one "11.3.2021" is a well-formed date, which shows that the
    // view does not read by locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TAVRO3_StandStruct* stand = addStand({1});
    stand->tallyDate = "03/11/2021";
    TAVRO3_StandStruct* bad = addStand({1});
    bad->tallyDate = "11.3.2021";
    open();
    auto* date = qobject_cast<QDateEdit*>(item(1178));
    EXPECT_EQ(date->date(), QDate(2021, 3, 11));

    // Text that is no such date shows today's date and stores nothing.
    clickTab(standTabs(), 1);
    // The expected day is a fixed one, so the view's "today" here does not come from the real
    // clock.
    EXPECT_EQ(date->date(), QDate(2024, 3, 5));
    EXPECT_EQ(bad->tallyDate, "11.3.2021");
    EXPECT_FALSE(doc.IsModified());

    // The user's date is stored as the file writes it.
    date->setFocus();
    date->setDate(QDate(2022, 7, 4));
    EXPECT_EQ(bad->tallyDate, "07/04/2022");
    EXPECT_TRUE(doc.IsModified());
    QLocale::setDefault(before);
}

// A tally date typed with the keys, as people type dates, reads as typed
// when the typing ends; a text that is no date is refused with the beep and
// the reason, and the stand keeps its date.
TEST_F(StandView, TypedTallyDateReadsAsTypedOrIsRefused)
{
    TAVRO3_StandStruct* stand = addStand({1});
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* date = qobject_cast<CDateTimeCtrl*>(item(1178));
    ASSERT_NE(date, nullptr);
    QString refusal;
    QObject::connect(date, &CDateTimeCtrl::refused, view.get(), [&](const QString& why) { refusal = why; });
    const auto day = QDateTimeEdit::DaySection;
    const auto month = QDateTimeEdit::MonthSection;
    const struct
    {
        const char* keys;
        QDateTimeEdit::Section section;  // typed over
        Qt::Key end;                     // the key that ends the typing
        // Null means that the stand keeps 03/11/2021, the date each case starts from.
        const char* stored;              // none: refused with the reason
        const char* why;
    } cases[] = {
        {"05/21/2024", month, Qt::Key_Tab, "05/21/2024", nullptr},
        {"5/21/2024", month, Qt::Key_Return, "05/21/2024", nullptr},
        {"5-21-2024", month, Qt::Key_Tab, "05/21/2024", nullptr},
        {"05212024", month, Qt::Key_Tab, "05/21/2024", nullptr},
        {"1/5/2024", month, Qt::Key_Tab, "01/05/2024", nullptr},
        // Typed over the day, the month before it stays.
        {"21", day, Qt::Key_Tab, "03/21/2021", nullptr},
        {"02/30/2024", month, Qt::Key_Tab, nullptr, "'02/30/2024' is not a date: February 2024 has 29 days"},
        {"13/01/2024", month, Qt::Key_Tab, nullptr, "'13/01/2024' is not a date: there is no month 13"},
        {"5/21/24", month, Qt::Key_Return, nullptr, "'5/21/24' is not a date: write the year with four digits"},
        {"32", day, Qt::Key_Tab, nullptr, "'03/32' is not a date: March has 31 days"},
        {"05/21/2024", month, Qt::Key_Escape, "03/11/2021", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts from the same stored date, loaded into the control by
        // UpdateData(false), so these cases do not depend on their order. That date also fills the
        // parts not typed over: "21" over the day gives 03/21/2021, and "32" is refused as
        // '03/32'.
        stand->tallyDate = "03/11/2021";
        view->UpdateData(false);
        doc.SetModifiedFlag(false);
        refusal.clear();
        const int beeps = ErrorBeepCount();
        date->setFocus(Qt::TabFocusReason);
        date->setSelectedSection(c.section);
        QTest::keyClicks(date, c.keys);
        // Nothing is stored while the typing goes on.
        EXPECT_EQ(stand->tallyDate, "03/11/2021");
        QTest::keyClick(date, c.end);
        // Escape drops the typing, so its row names the starting date as stored and yet must leave
        // the document unmodified.
        const bool taken = c.stored && c.end != Qt::Key_Escape;
        EXPECT_EQ(stand->tallyDate, c.stored ? c.stored : "03/11/2021");
        // The stand, the control's date and its visible text must agree after every ending:
        // "5/21/2024" is shown as "05/21/2024", and after a refusal or Escape the old date is back
        // in the field.
        EXPECT_EQ(date->date(), QDate::fromString(stand->tallyDate, "MM/dd/yyyy"));
        EXPECT_EQ(date->findChild<QLineEdit*>()->text(), stand->tallyDate);
        EXPECT_EQ(doc.IsModified(), taken);
        EXPECT_EQ(refusal, c.why ? QString::fromUtf8(c.why) : QString());
        EXPECT_EQ(ErrorBeepCount(), beeps + (c.why ? 1 : 0));
    }

    // Leaving the field reads the text; a pasted date reads as a typed one.
    stand->tallyDate = "03/11/2021";
    view->UpdateData(false);
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(date, "7/4/2023");
    item(1012)->setFocus();
    EXPECT_EQ(stand->tallyDate, "07/04/2023");
    // Unlike typed text, a pasted date is stored at once, with no Return, Tab or loss of focus; so
    // is a step by an arrow key, from 12/24 to 12/25.
    QApplication::clipboard()->setText("12/24/2022");
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stand->tallyDate, "12/24/2022");
    // The arrow keys still step the day.
    date->setSelectedSection(day);
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(stand->tallyDate, "12/25/2022");
}

// The summary has three states: no knowledgebase, knowledgebases without a species that allows new
// seedlings, and the names of the stand's chosen species. The button that opens the choice is
// checked as disabled in the first and enabled in the last.
TEST_F(StandView, NewSeedlingSummaryFollowsTheKnowledgebases)
{
    TAVRO3_StandStruct* stand = addStand({1});
    open();
    EXPECT_EQ(GetWindowText(item(1131)), "There are no knowledgebases defined for this file");
    EXPECT_FALSE(item(1132)->isEnabled());

    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data());
    CTAVRO3DataStructs::NewKbSpecies(kb, species("QURU"));
    view->UpdateData(false);
    EXPECT_EQ(GetWindowText(item(1131)),
              "None of the knowledgebases have species that allow new seedling sources");

    for (const char* symbol : {"ACRU", "BELE", "PRSE2"})
        CTAVRO3DataStructs::NewKbSpecies(kb, species(symbol))->seedProb = 0.5;
    // QURU is in the knowledgebase but was given no seedProb, so it is not an allowed source: the
    // summary leaves it out and names PRSE2 alone.
    stand->newSeedlings = {species("QURU"), species("PRSE2")};
    view->UpdateData(false);
    EXPECT_TRUE(item(1132)->isEnabled());
    EXPECT_EQ(GetWindowText(item(1131)), species("PRSE2")->commonName);

    // Selecting three and ticking one ticks all three; OK stores them in species order.
    OnNextDialog([](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(FindControl(w, 1033));
        ASSERT_EQ(list->count(), 3);
        list->selectAll();
        list->item(1)->setCheckState(Qt::Checked);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        QTest::mouseClick(FindControl(w, 1), Qt::LeftButton);
    });
    // The handler set above runs inside this click. The OK in it replaces the stand's whole list,
    // so QURU, which the dialog does not offer, is gone afterwards.
    click(1132);
    const std::vector<TAVRO3_SpeciesStruct*> expected = {species("ACRU"), species("BELE"),
                                                         species("PRSE2")};
    std::vector<TAVRO3_SpeciesStruct*> order = expected;
    // The stored order is that of the document's species list, so the expected one is worked out
    // from the positions there and not from the order in which the species joined the
    // knowledgebase.
    std::sort(order.begin(), order.end(), [this](auto* a, auto* b) {
        auto pos = [this](auto* s) {
            for (size_t i = 0; i < data()->speciesList.size(); ++i)
                if (data()->speciesList[i].get() == s)
                    return i;
            return size_t(0);
        };
        return pos(a) < pos(b);
    });
    EXPECT_EQ(stand->newSeedlings, order);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(StandView, DeletingTheOnlyStandLeavesTheAddTab)
{
    addStand({2});
    open();
    // The first click is answered with No and must leave both the stand and the modified flag
    // alone; only the Yes to the second one deletes.
    messages.answers = {Msg::IdNo};
    click(1043);
    EXPECT_EQ(data()->stands.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
    messages.answers = {Msg::IdYes};
    click(1043);
    EXPECT_EQ(messages.shown.back().text, "Are you sure you want to delete this stand?");
    EXPECT_TRUE(data()->stands.empty());
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    ASSERT_EQ(standTabs()->count(), 1);
    EXPECT_EQ(standTabs()->tabText(0), "+Add+");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(StandView, HtmlPageIsTheStandsOrTheListOfAll)
{
    QStringList asked;
    StandPages& pages = GetStandPages();
    // The page functions are shared beyond this test, and the ones set here refer to the local
    // list "asked". They must be put back before the test ends, or a later call would use a list
    // that no longer exists.
    const StandPages saved = pages;
    pages.standData = [&](const TAVRO3_StandStruct* s) {
        asked << "stand " + s->name;
        return QStringLiteral("<html>stand</html>");
    };
    pages.standList = [&](const CTAVRO3DataStructs*) {
        asked << "list";
        return QStringLiteral("<html>list</html>");
    };
    addStand({1});
    open();
    doc.UpdateAllViews(nullptr, HINT_SHOW_HTML);
    // With one stand, tab 1 is "+Add+". No stand is current there, so the same hint now asks for
    // the list of all stands.
    clickTab(standTabs(), 1);
    doc.UpdateAllViews(nullptr, HINT_SHOW_HTML);
    EXPECT_EQ(asked, QStringList({"stand Stand 1", "list"}));
    EXPECT_EQ(shell.opened.size(), 2);
    pages = saved;
}

TEST_F(StandView, ReplacingTheDataShowsTheNewDataObjectsFirstStand)
{
    addStand({2});
    open();
    tally()->SelectCell(2, 1);
    const TAVRO3_StandStruct* old = view->GetCurrentStand();
    ASSERT_NE(old, nullptr);
    // The new document reaches the view by itself: the old stand and plot are let go with no
    // further call. A stand added to the data directly, as below, does need the hint before it
    // shows.
    doc.OnNewDocument();
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    EXPECT_EQ(view->GetCurrentPlot(), nullptr);
    ASSERT_EQ(standTabs()->count(), 1);
    // The new data's stand shows with a fresh grid.
    addStand({1});
    doc.UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    EXPECT_EQ(view->GetCurrentStand(), data()->stands.front().get());
    // The heading and one record make 2 rows; the old stand's grid had 3, so no row of it is left.
    EXPECT_EQ(tally()->GetRowCount(), 2);
}

TEST_F(StandView, AStandDeletedWhileADialogIsOpenIsNotWritten)
{
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data());
    CTAVRO3DataStructs::NewKbSpecies(kb, species("ACRU"))->seedProb = 0.5;
    TAVRO3_StandStruct* stand = addStand({1});
    addStand({1});
    open();
    OnNextDialog([&](QWidget* w) {
        // The stand goes away while the dialog opened for it is still running, so after OK the
        // view must find out that its stand no longer exists before it stores the choice.
        CTAVRO3DataStructs::DeleteStand(stand, true);
        auto* list = qobject_cast<QListWidget*>(FindControl(w, 1033));
        list->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(FindControl(w, 1), Qt::LeftButton);
    });
    click(1132);
    EXPECT_EQ(data()->stands.size(), 1u);
    // The choice must not land on the stand that is left either. With nothing written the document
    // stays unmodified, and the tabs are the remaining stand and "+Add+".
    EXPECT_TRUE(data()->stands.front()->newSeedlings.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    EXPECT_EQ(standTabs()->count(), 2);
}
