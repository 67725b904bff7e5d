#include "StandFixture.h"

#include "FrameKeys.h"

#include "views/common/ViewControls.h"
#include "views/stand/DialogPlots.h"
#include "platform/ui/DialogResource.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QListWidget>
#include <functional>

using Tally = StandFixture;

namespace {

// Rows per plot of a stand, in plot order.
std::vector<int> RowsPerPlot(const TAVRO3_StandStruct* stand)
{
    std::vector<int> rows;
    for (const auto& plot : stand->plots)
        rows.push_back(int(plot->observations.size()));
    return rows;
}

// Checks that the tally grid and the plot combo show the stand as a fresh
// fill does: every row in the stand's order under its plot's name, the plot
// column as wide as its widest text, the current plot's rows coloured, and
// the combo listing the plots with the current one shown.
void ExpectShowsTheStand(CFormViewStand* view, const TAVRO3_StandStruct* stand)
{
    const CGridCtrlPlus* grid = view->GetTallyGrid();
    const auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(1034));
    const TAVRO3_PlotStruct* current = view->GetCurrentPlot();
    ASSERT_NE(current, nullptr);
    QStringList texts{"Add plot"};
    int currentItem = -1;
    int row = 1;
    for (const auto& plot : stand->plots) {
        if (plot.get() == current)
            currentItem = int(texts.size());
        texts << plot->name
                     + (plot->observations.empty()
                            ? QStringLiteral(" (empty)")
                            : QStringLiteral(" (%1 records)").arg(plot->observations.size()));
        for (const auto& obs : plot->observations) {
            EXPECT_EQ(view->GetRowObservation(row), obs.get()) << row;
            EXPECT_EQ(grid->GetItemText(row, 0), plot->name) << row;
            EXPECT_EQ(grid->GetItemBkColour(row, 0),
                      plot.get() == current ? ColorRef(220, 255, 220) : CLR_DEFAULT)
                << row;
            ++row;
        }
    }
    texts << "Manage plots";
    EXPECT_EQ(grid->GetRowCount(), row);
    int width = 0;
    for (int r = 0; r < grid->GetRowCount(); ++r)
        width = std::max(width, grid->GetCellExtent(r, 0).width());
    EXPECT_EQ(grid->GetColumnWidth(0), width);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, texts);
    EXPECT_EQ(combo->currentIndex(), currentItem);
}

// Picks the combo's item at index as the user does, whatever its text.
void ChooseItemAt(QWidget* combo, int index)
{
    auto* c = qobject_cast<QComboBox*>(combo);
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

}  // namespace

TEST_F(Tally, SwitchingPlotsShowsTheStandAsAFillDoes)
{
    TAVRO3_StandStruct* stand = addStand({2, 0, 3, 1});
    open();
    ExpectShowsTheStand(view.get(), stand);
    const struct
    {
        const char* item;
        int plot;
        CCellID focus;
    } switches[] = {
        {"3 (3 records)", 2, {3, 1}}, {"2 (empty)", 1, {-1, -1}}, {"4 (1 records)", 3, {6, 1}},
        {"1 (2 records)", 0, {1, 1}}, {"3 (3 records)", 2, {3, 1}},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.item);
        // A plot column the user widened is sized to its texts again.
        tally()->SetColumnWidth(0, 300);
        ChooseItem(item(1034), s.item);
        EXPECT_EQ(view->GetCurrentPlot(), stand->plots[size_t(s.plot)].get());
        EXPECT_EQ(tally()->GetFocusCell(), s.focus);
        ExpectShowsTheStand(view.get(), stand);
    }
    // Moving the focus into another plot's row switches plots too.
    tally()->SelectCell(6, 2);
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[3].get());
    EXPECT_EQ(tally()->GetFocusCell(), CCellID(6, 2));
    ExpectShowsTheStand(view.get(), stand);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Tally, AGridOutOfStepWithTheStandIsFilledAgainOnASwitch)
{
    const struct
    {
        const char* name;
        std::function<void(StandFixture&, TAVRO3_StandStruct*)> change;
    } cases[] = {
        {"the rows sorted by a header click",
         [](StandFixture& f, TAVRO3_StandStruct*) { f.tally()->SortTextItems(2, false); }},
        {"a plot renamed unannounced",
         [](StandFixture&, TAVRO3_StandStruct* stand) {
             stand->plots[2]->name = "a much longer plot name";
         }},
        {"a row added unannounced",
         [](StandFixture&, TAVRO3_StandStruct* stand) {
             CTAVRO3DataStructs::NewObservation(stand->plots[1].get());
         }},
        {"two rows of another plot swapped by a sort",
         [](StandFixture& f, TAVRO3_StandStruct*) { f.tally()->SortTextItems(2, false, 1, 2); }},
        {"the current plot's last row replaced unannounced",
         [](StandFixture&, TAVRO3_StandStruct* stand) {
             TAVRO3_PlotStruct* plot = stand->plots[2].get();
             CTAVRO3DataStructs::NewObservation(plot);
             CTAVRO3DataStructs::DeleteObservation(plot->observations[2].get(), true);
         }},
        {"a cell edited",
         [](StandFixture& f, TAVRO3_StandStruct*) { f.typeInCell(f.tally(), 4, 2, "7"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        doc.OnNewDocument();
        TAVRO3_StandStruct* stand = addStand({2, 0, 3, 1});
        open();
        ChooseItem(item(1034), "3 (3 records)");
        c.change(*this, stand);
        ChooseItemAt(item(1034), 4);
        EXPECT_EQ(view->GetCurrentPlot(), stand->plots[3].get());
        ExpectShowsTheStand(view.get(), stand);
        EXPECT_EQ(tally()->GetFocusCell(), CCellID(tally()->GetRowCount() - 1, 1));
    }
}

TEST_F(Tally, GridShowsEveryRowOfTheStandAndMarksTheCurrentPlot)
{
    TAVRO3_StandStruct* stand = addStand({2, 0, 1});
    stand->plots[0]->observations[0]->dbhList = {4.5, 10};
    open();
    CGridCtrlPlus* grid = tally();
    ASSERT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetItemText(0, 5), "Stump Sprout DBH list");
    EXPECT_EQ(grid->GetItemText(1, 0), "1");
    EXPECT_EQ(grid->GetItemText(1, 1), species("ACRU")->commonName);
    EXPECT_EQ(grid->GetItemText(1, 2), "1");
    EXPECT_EQ(grid->GetItemText(1, 5), GetSproutDbhText(stand->plots[0]->observations[0].get()));
    EXPECT_EQ(grid->GetItemText(3, 0), "3");
    EXPECT_EQ(grid->GetItemBkColour(1, 0), ColorRef(220, 255, 220));
    EXPECT_EQ(grid->GetItemBkColour(3, 0), CLR_DEFAULT);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));

    // Moving the focus into plot 3 makes it the current plot.
    grid->SelectCell(3, 2);
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[2].get());
    EXPECT_EQ(grid->GetItemBkColour(3, 0), ColorRef(220, 255, 220));
    EXPECT_EQ(grid->GetItemBkColour(1, 0), CLR_DEFAULT);
    EXPECT_EQ(qobject_cast<QComboBox*>(item(1034))->currentText(), "3 (1 records)");
    EXPECT_FALSE(doc.IsModified());
}

// Plot names that begin one another ("12" listed before "1", as imports can
// name them): the combo shows the current plot's own item.
TEST_F(Tally, ComboShowsTheCurrentPlotWhenNamesBeginOneAnother)
{
    TAVRO3_StandStruct* stand = addStand({2, 1});
    stand->plots[0]->name = "12";
    stand->plots[1]->name = "1";
    open();
    auto* combo = qobject_cast<QComboBox*>(item(1034));
    tally()->SelectCell(3, 2);
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[1].get());
    EXPECT_EQ(combo->currentText(), "1 (1 records)");
    tally()->SelectCell(1, 2);
    EXPECT_EQ(combo->currentText(), "12 (2 records)");
}

TEST_F(Tally, KeyTable)
{
    const struct
    {
        const char* name;
        int focusRow;  // 0: leave the focus as the refill put it
        int focusCol;
        int key;
        Qt::KeyboardModifiers mods;
        std::vector<int> rows;  // rows per plot afterwards
        int currentPlot;        // index
        CCellID focus;
    } cases[] = {
        {"Insert", 0, 0, Qt::Key_Insert, Qt::NoModifier, {2, 1, 1}, 0, {2, 1}},
        {"Shift+Insert on the second-to-last plot", 2, 1, Qt::Key_Insert, Qt::ShiftModifier,
         {1, 1, 2}, 2, {4, 1}},
        {"Ctrl+Insert on the last plot", 3, 1, Qt::Key_Insert, Qt::ControlModifier,
         {1, 1, 1, 1}, 3, {4, 1}},
        {"Ctrl+Enter", 0, 0, Qt::Key_Return, Qt::ControlModifier, {2, 1, 1}, 0, {2, 1}},
        {"Shift+Enter", 0, 0, Qt::Key_Return, Qt::ShiftModifier, {2, 1, 1}, 0, {2, 1}},
        {"Ctrl+Shift+Enter", 0, 0, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier,
         {1, 2, 1}, 1, {3, 1}},
        {"Enter moves to the next cell", 2, 3, Qt::Key_Return, Qt::NoModifier, {1, 1, 1}, 1,
         {2, 4}},
        {"Enter in the bottom-right cell adds a row", 3, 5, Qt::Key_Return, Qt::NoModifier,
         {1, 1, 2}, 2, {4, 1}},
        {"Ctrl+Delete deletes the focus row", 2, 2, Qt::Key_Delete, Qt::ControlModifier,
         {1, 0, 1}, 2, {2, 2}},
        {"Shift+Delete of the last row goes one up", 3, 3, Qt::Key_Delete, Qt::ShiftModifier,
         {1, 1, 0}, 1, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        doc.OnNewDocument();
        TAVRO3_StandStruct* stand = addStand({1, 1, 1});
        open();
        if (c.focusRow > 0)
            tally()->SelectCell(c.focusRow, c.focusCol);
        QTest::keyClick(tally(), Qt::Key(c.key), c.mods);
        EXPECT_EQ(RowsPerPlot(stand), c.rows);
        ASSERT_LT(size_t(c.currentPlot), stand->plots.size());
        EXPECT_EQ(view->GetCurrentPlot(), stand->plots[size_t(c.currentPlot)].get());
        EXPECT_EQ(tally()->GetFocusCell(), c.focus);
        EXPECT_EQ(doc.IsModified(), c.rows != std::vector<int>({1, 1, 1}));
    }
}

TEST_F(Tally, ShiftInsertIsNotTakenByTheFramesPasteKey)
{
    addStand({1});
    open();
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Insert, Qt::ShiftModifier);
    over.ignore();
    QApplication::sendEvent(tally(), &over);
    EXPECT_TRUE(over.isAccepted());
}

TEST_F(Tally, EditedCellsAreStoredAndRepaired)
{
    TAVRO3_StandStruct* stand = addStand({1});
    open();
    TAVRO3_ObsStruct* obs = stand->plots[0]->observations[0].get();
    const int beeps = ErrorBeepCount();

    typeInCell(tally(), 1, 1, "QURU");
    EXPECT_EQ(obs->species, species("QURU"));
    EXPECT_TRUE(doc.IsModified());
    typeInCell(tally(), 1, 2, "3");
    EXPECT_EQ(obs->smSeed, 3);
    EXPECT_EQ(tally()->GetItemText(1, 2), "3");
    typeInCell(tally(), 1, 3, "12");
    EXPECT_EQ(obs->mdSeed, 12);
    typeInCell(tally(), 1, 5, "4.5, 8");
    EXPECT_EQ(obs->dbhList, std::vector<double>({4.5, 8}));
    EXPECT_EQ(ErrorBeepCount(), beeps);

    // An unknown species is refused with a beep: the row keeps its species,
    // its counts stay editable and nothing is stored.
    doc.SetModifiedFlag(false);
    typeInCell(tally(), 1, 1, "xyz");
    EXPECT_EQ(obs->species, species("QURU"));
    EXPECT_EQ(ErrorBeepCount(), beeps + 1);
    EXPECT_EQ(tally()->GetItemText(1, 1), species("QURU")->commonName);
    EXPECT_EQ(obs->mdSeed, 12);
    EXPECT_FALSE(tally()->GetItemState(1, 3) & GridState::ReadOnly);
    EXPECT_NE(tally()->GetItemBkColour(1, 3), tally()->GetFixedBkColor());
    EXPECT_FALSE(doc.IsModified());

    // The Delete key empties a cell through the same handling; an emptied
    // species cell leaves the row without species, its counts read-only.
    typeInCell(tally(), 1, 1, "RM");
    EXPECT_EQ(obs->species, species("ACRU"));
    tally()->SelectCell(1, 5);
    QTest::keyClick(tally(), Qt::Key_Delete);
    EXPECT_TRUE(obs->dbhList.empty());
    tally()->SelectCell(1, 1);
    QTest::keyClick(tally(), Qt::Key_Delete);
    EXPECT_EQ(obs->species, nullptr);
    EXPECT_EQ(ErrorBeepCount(), beeps + 2);
    EXPECT_EQ(obs->mdSeed, 12);
    EXPECT_TRUE(tally()->GetItemState(1, 3) & GridState::ReadOnly);
    EXPECT_EQ(tally()->GetItemBkColour(1, 3), tally()->GetFixedBkColor());
    // A row without species refuses an unknown code too, and stays so.
    typeInCell(tally(), 1, 1, "xyz");
    EXPECT_EQ(obs->species, nullptr);
    EXPECT_EQ(ErrorBeepCount(), beeps + 3);
    EXPECT_EQ(tally()->GetItemText(1, 1), "");
}

// Counts copied with their headings (the view's Copy) paste back by Ctrl+V,
// which reaches the grid before the frame's accelerator; a column from a
// spreadsheet pastes as well. Shift+Insert stays the tally's own key.
TEST_F(Tally, CtrlVPastesCountsAndTheirCopy)
{
    TAVRO3_StandStruct* stand = addStand({4});
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    FrameKeys frame(view.get());
    const auto& rows = stand->plots[0]->observations;
    tally()->SetSelectedRange(1, 2, 2, 2);
    view->EditCopy();
    ASSERT_EQ(QApplication::clipboard()->text(), "Plot\tSmall Seedling\n1\t1\n1\t2");

    tally()->setFocus();
    tally()->SelectCell(3, 2);
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[2]->smSeed, 1);
    EXPECT_EQ(rows[3]->smSeed, 2);
    EXPECT_EQ(rows[0]->smSeed, 1);
    EXPECT_EQ(rows[1]->smSeed, 2);
    EXPECT_EQ(tally()->GetItemText(3, 2), "1");
    EXPECT_TRUE(doc.IsModified());

    QApplication::clipboard()->setText("8\r\n9\r\n");
    tally()->SelectCell(1, 3);
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[0]->mdSeed, 8);
    EXPECT_EQ(rows[1]->mdSeed, 9);
    EXPECT_EQ(rows[2]->mdSeed, 0);
    EXPECT_TRUE(frame.commands.isEmpty());

    QTest::keyClick(tally(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(RowsPerPlot(stand), std::vector<int>({4, 1}));
    EXPECT_TRUE(frame.commands.isEmpty());
}

TEST_F(Tally, AddAndDeleteButtons)
{
    TAVRO3_StandStruct* stand = addStand({1, 1});
    open();
    click(1042);
    EXPECT_EQ(RowsPerPlot(stand), std::vector<int>({2, 1}));
    EXPECT_EQ(tally()->GetFocusCell(), CCellID(2, 1));
    EXPECT_TRUE(item(1021)->isEnabled());
    tally()->SelectCell(3, 4);
    click(1021);
    EXPECT_EQ(RowsPerPlot(stand), std::vector<int>({2, 0}));
    EXPECT_EQ(tally()->GetFocusCell(), CCellID(2, 4));
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[0].get());
}

// After Add the keys go to the new row's Species cell: what the forester
// types next names the species, and Enter does not add another row.
TEST_F(Tally, AddPutsTheKeysInTheNewRowsSpeciesCell)
{
    TAVRO3_StandStruct* stand = addStand({1});
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    item(1042)->setFocus();
    QTest::keyClick(item(1042), Qt::Key_Space);
    ASSERT_EQ(RowsPerPlot(stand), std::vector<int>({2}));
    for (const char c : {'P', 'R', 'S', 'E', '2'}) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), c);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(RowsPerPlot(stand), std::vector<int>({2}));
    EXPECT_EQ(stand->plots[0]->observations[1]->species, species("PRSE2"));
}

TEST_F(Tally, PlotComboAddsAPlotAndOpensManagePlots)
{
    TAVRO3_StandStruct* stand = addStand({1, 2});
    open();
    ChooseItem(item(1034), "Add plot");
    ASSERT_EQ(stand->plots.size(), 3u);
    EXPECT_EQ(stand->plots[2]->name, "3");
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[2].get());
    EXPECT_TRUE(doc.IsModified());
    ChooseItem(item(1034), "2 (2 records)");
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[1].get());

    // Deleting the current plot in the dialog falls back to the first plot.
    doc.SetModifiedFlag(false);
    messages.answers = {Msg::IdYes};
    OnNextDialog([](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(FindControl(w, 1183));
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), "Existing plot 2 (2 records)");
        ClickRow(list, 1);
        QTest::mouseClick(FindControl(w, 1021), Qt::LeftButton);
        QTest::mouseClick(FindControl(w, 1), Qt::LeftButton);
    });
    ChooseItem(item(1034), "Manage plots");
    ASSERT_EQ(stand->plots.size(), 2u);
    EXPECT_EQ(RowsPerPlot(stand), std::vector<int>({1, 0}));
    EXPECT_EQ(stand->plots[1]->name, "2");
    EXPECT_EQ(view->GetCurrentPlot(), stand->plots[0].get());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(tally()->GetRowCount(), 2);
}

TEST_F(Tally, EditCopyCopiesTheTallyGridOnEitherTab)
{
    addStand({1});
    open();
    view->EditSelectAll();
    EXPECT_TRUE(tally()->GetItemState(1, 1) & GridState::Selected);
}

TEST_F(Tally, RenumberedPlotsShowTheirNewNames)
{
    TAVRO3_StandStruct* stand = addStand({1, 1});
    open();
    OnNextDialog([](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(FindControl(w, 1183));
        ClickRow(list, 0);
        QTest::mouseClick(FindControl(w, 1187), Qt::LeftButton);
        QTest::mouseClick(FindControl(w, 1185), Qt::LeftButton);
        QTest::mouseClick(FindControl(w, 1), Qt::LeftButton);
    });
    ChooseItem(item(1034), "Manage plots");
    ASSERT_EQ(stand->plots.size(), 3u);
    EXPECT_EQ(tally()->GetItemText(1, 0), "2");
    EXPECT_EQ(tally()->GetItemText(2, 0), "3");
    EXPECT_EQ(tally()->GetItemBkColour(1, 0), ColorRef(220, 255, 220));
}

// A list cell copied (Ctrl+C, with the headings the tally copies) pastes
// back whole into another row, and a spreadsheet row keeps its list cell.
TEST_F(Tally, ListCellsKeepTheirCommasThroughCopyAndPaste)
{
    TAVRO3_StandStruct* stand = addStand({3});
    const auto& rows = stand->plots[0]->observations;
    rows[0]->dbhList = {4.5, 6};
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 5);
    QTest::keyClick(tally(), Qt::Key_C, Qt::ControlModifier);
    tally()->SelectCell(2, 5);
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[1]->dbhList, std::vector<double>({4.5, 6}));
    EXPECT_EQ(tally()->GetItemText(2, 5), tally()->GetItemText(1, 5));

    // A row of a spreadsheet: species, three counts and the list "8, 9".
    QApplication::clipboard()->setText("QURU\t1\t2\t3\t8, 9\n");
    tally()->SelectCell(3, 1);
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[2]->species, species("QURU"));
    EXPECT_EQ(rows[2]->lgSeed, 3);
    EXPECT_EQ(rows[2]->dbhList, std::vector<double>({8, 9}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Lines pasted below the last row add the rows they need to the last row's
// plot, as Enter on the last row does; nothing is left out.
TEST_F(Tally, APasteBelowTheLastRowAddsRows)
{
    TAVRO3_StandStruct* stand = addStand({1, 2});
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 1);  // the first plot is current
    QApplication::clipboard()->setText("QURU\t5\r\nACRU\t6\r\nABBA\t7\r\n");
    tally()->SelectCell(3, 1);
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(RowsPerPlot(stand), std::vector<int>({1, 4}));
    const auto& rows = stand->plots[1]->observations;
    EXPECT_EQ(rows[1]->species, species("QURU"));
    EXPECT_EQ(rows[2]->species, species("ACRU"));
    EXPECT_EQ(rows[3]->species, species("ABBA"));
    EXPECT_EQ(rows[3]->smSeed, 7);
    EXPECT_EQ(tally()->GetRowCount(), 6);
    EXPECT_EQ(tally()->GetItemText(5, 2), "7");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(doc.IsModified());
}

// A count beyond the integer range and a number the list reader would read
// as other numbers ("1e400" as 1 and 400) are refused with the beep; the row
// and its cell keep their values. Counts that fit and plain lists are taken.
TEST_F(Tally, CountsAndListsThatWouldBeMisreadAreRefused)
{
    TAVRO3_StandStruct* stand = addStand({1});
    TAVRO3_ObsStruct* obs = stand->plots[0]->observations[0].get();
    obs->dbhList = {2};
    open();
    const QString longNumber(400, QLatin1Char('9'));
    const struct
    {
        int col;
        QString text;
    } refused[] = {
        {2, "99999999999"}, {3, "-99999999999"}, {4, "1e3"}, {5, "1e400"},
        {5, "3, 2.5E1"},    {5, longNumber},
        {2, "0,5"},         {3, "1,000"},        {4, "12abc"}, {2, "-3"},
        {5, "0,5"},         {5, "2x3"},          {5, "99999999999999999999999"},
        {5, "-4.5, 8"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QString shown = tally()->GetItemText(1, c.col);
        const int beeps = ErrorBeepCount();
        typeInCell(tally(), 1, c.col, c.text);
        EXPECT_EQ(ErrorBeepCount(), beeps + 1);
        EXPECT_EQ(tally()->GetItemText(1, c.col), shown);
        EXPECT_EQ(obs->smSeed, 1);
        EXPECT_EQ(obs->mdSeed, 0);
        EXPECT_EQ(obs->lgSeed, 0);
        EXPECT_EQ(obs->dbhList, std::vector<double>({2}));
        EXPECT_FALSE(doc.IsModified());
    }
    const int beeps = ErrorBeepCount();
    typeInCell(tally(), 1, 2, "2147483647");
    typeInCell(tally(), 1, 5, "8 9.5");
    EXPECT_EQ(obs->smSeed, 2147483647);
    EXPECT_EQ(obs->dbhList, std::vector<double>({8, 9.5}));
    EXPECT_EQ(ErrorBeepCount(), beeps);
}

// A row copied by a click on its Plot cell and Ctrl+C holds the row's
// heading: pasted on another row's Species cell, or on a cell where it does
// not fit, it comes back in the columns it came from, whole.
TEST_F(Tally, ACopiedRowPastesBackAsItWas)
{
    TAVRO3_StandStruct* stand = addStand({3});
    const auto& rows = stand->plots[0]->observations;
    rows[0]->smSeed = 1, rows[0]->mdSeed = 3, rows[0]->lgSeed = 2;
    rows[0]->dbhList = {9.8, 12.7};
    for (int i : {1, 2}) {
        rows[i]->species = species("NYSY");
        rows[i]->smSeed = 0, rows[i]->mdSeed = 0, rows[i]->lgSeed = 2;
    }
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    const auto clickCell = [&](int row, int col) {
        QRect r;
        ASSERT_TRUE(tally()->GetCellRect(row, col, &r));
        QTest::mouseClick(tally()->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickCell(1, 0);
    QTest::keyClick(tally(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(),
              "Plot\tSpecies\tSmall Seedling\tMedium Seedling\tLarge Seedling\tStump Sprout DBH list\n"
              "1\tred maple\t1\t3\t2\t9.8, 12.7");
    // Rows 2 and 3 are blackgum with no species cell to type in: made
    // editable as a row the user is filling.
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        rows[size_t(row - 1)]->species = nullptr;
        view->UpdateData(false);
        clickCell(row, row == 2 ? 1 : 3);
        tally()->SelectCell(row, row == 2 ? 1 : 3);
        if (row == 3) {
            // A species first, then the row copy on a count cell.
            typeInCell(tally(), 3, 1, "NYSY");
            tally()->SelectCell(3, 3);
        }
        QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
        const TAVRO3_ObsStruct* obs = rows[size_t(row - 1)].get();
        EXPECT_EQ(obs->species, species("ACRU"));
        EXPECT_EQ(obs->smSeed, 1);
        EXPECT_EQ(obs->mdSeed, 3);
        EXPECT_EQ(obs->lgSeed, 2);
        EXPECT_EQ(obs->dbhList, std::vector<double>({9.8, 12.7}));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

// A pasted line names its species by the common name the grid shows: the
// row gets the species and the counts; a name of no species is left out and
// so are the counts the row without species cannot take, and the message
// names them.
TEST_F(Tally, APastedCommonNameFindsItsSpecies)
{
    TAVRO3_StandStruct* stand = addStand({2});
    const auto& rows = stand->plots[0]->observations;
    rows[1]->species = nullptr;
    rows[1]->smSeed = 0;
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(2, 1);
    QApplication::clipboard()->setText(species("QURU")->commonName + "\t5\t6\t7\t8\n");
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[1]->species, species("QURU"));
    EXPECT_EQ(rows[1]->smSeed, 5);
    EXPECT_EQ(rows[1]->mdSeed, 6);
    EXPECT_EQ(rows[1]->lgSeed, 7);
    EXPECT_EQ(rows[1]->dbhList, std::vector<double>({8}));
    EXPECT_TRUE(messages.shown.isEmpty());

    TAVRO3_ObsStruct* added = CTAVRO3DataStructs::NewObservation(stand->plots[0].get());
    view->UpdateData(false);
    tally()->SelectCell(3, 1);
    QApplication::clipboard()->setText("sugar mapel\t5\t6\t7\t8\n");
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(added->species, nullptr);
    EXPECT_EQ(added->smSeed, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "1 pasted value was left out: line 1, Species: 'sugar mapel' names no species.\n"
              "4 pasted values went to cells that cannot be changed and were left out.");
}

// A common name two species share names neither: the refusal names both
// species' symbols, for a paste as for a typed cell.
TEST_F(Tally, ACommonNameTwoSpeciesShareIsNamedWithTheirSymbols)
{
    TAVRO3_StandStruct* stand = addStand({1});
    TAVRO3_ObsStruct* obs = stand->plots[0]->observations[0].get();
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 1);
    QApplication::clipboard()->setText("Douglas-fir\t5\n");
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(obs->species, species("ACRU"));
    EXPECT_EQ(obs->smSeed, 5);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "1 pasted value was left out: line 1, Species: 'Douglas-fir' is the common name of "
              "two species, PSEUD7 and PSME: write the symbol of the one you mean.");
    QString refusal;
    QObject::connect(tally(), &CGridCtrl::cellTextRefused, view.get(),
            [&](int, int, const QString& reason) { refusal = reason; });
    typeInCell(tally(), 1, 1, "douglas-fir");
    EXPECT_EQ(obs->species, species("ACRU"));
    EXPECT_EQ(refusal, "'douglas-fir' is the common name of two species, PSEUD7 and PSME: "
                       "write the symbol of the one you mean");
    typeInCell(tally(), 1, 1, "PSME");
    EXPECT_EQ(obs->species, species("PSME"));
}

// Pasted values are read by their columns' kinds: what is not plainly a
// count or a list of diameters is left out, never read as 0 or as its
// leading number, and the message names the first few.
TEST_F(Tally, PastedValuesThatAreNotPlainAreLeftOutAndNamed)
{
    TAVRO3_StandStruct* stand = addStand({3});
    const auto& rows = stand->plots[0]->observations;
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 2);
    QApplication::clipboard()->setText("0,5\t1,000\t4\t2x3\n12abc\t7\t1e3\t2.5\n9\t\t\t\n");
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows[0]->smSeed, 1);
    EXPECT_EQ(rows[0]->mdSeed, 0);
    EXPECT_EQ(rows[0]->lgSeed, 4);
    EXPECT_TRUE(rows[0]->dbhList.empty());
    EXPECT_EQ(rows[1]->smSeed, 2);
    EXPECT_EQ(rows[1]->mdSeed, 7);
    EXPECT_EQ(rows[1]->lgSeed, 0);
    EXPECT_EQ(rows[1]->dbhList, std::vector<double>({2.5}));
    EXPECT_EQ(rows[2]->smSeed, 9);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "5 pasted values were left out: "
              "line 1, Small Seedling: '0,5' is not a whole number: write a whole number, with no comma or point; "
              "line 1, Medium Seedling: '1,000' is not a whole number: write a whole number, with no comma or point; "
              "line 1, Stump Sprout DBH list: '2x3' is not a list of numbers with decimal points; and 2 more.");
}

// A pasted line that gives a row another species, with a value that is
// refused (Calc under a comma locale writes "4,5"), is left out whole: the
// row never keeps a count of its species before. A line that keeps the
// row's species leaves out only the refused value.
TEST_F(Tally, APastedLineThatChangesTheSpeciesWithARefusedValueIsLeftOutWhole)
{
    TAVRO3_StandStruct* stand = addStand({4}, "QURU");
    const auto& rows = stand->plots[0]->observations;
    for (const auto& obs : rows)
        obs->mdSeed = 6;
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 1);
    QApplication::clipboard()->setText("red maple\t4,5\t7\n"
                                       "northern red oak\t1.234\t8\n"
                                       "red maple\t9\t9\n"
                                       " \t5\t1,5\n");
    QTest::keyClick(tally(), Qt::Key_V, Qt::ControlModifier);
    const struct
    {
        const char* species;
        int small, medium;
    } expected[] = {{"QURU", 1, 6}, {"QURU", 2, 8}, {"ACRU", 9, 9}, {"QURU", 4, 6}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->species, species(expected[i].species));
        EXPECT_EQ(rows[i]->smSeed, expected[i].small);
        EXPECT_EQ(rows[i]->mdSeed, expected[i].medium);
    }
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "2 pasted lines were left out: "
              "line 1, Small Seedling: '4,5' is not a whole number: write a whole number, with no comma or point; "
              "line 4, Medium Seedling: '1,5' is not a whole number: write a whole number, with no comma or point. "
              "A line that changes a row's Species is left out whole when one of its values is left out: "
              "the row keeps its Species and values.\n"
              "1 pasted value was left out: "
              "line 2, Small Seedling: '1.234' is not a whole number: write a whole number, with no comma or point.");
}

// Ctrl+V in a cell's editor pastes a block of several cells into the grid
// from that cell, as when the cell is current; a single value goes into the
// editor.
TEST_F(Tally, CtrlVInAnEditorPastesABlockAsABlock)
{
    TAVRO3_StandStruct* stand = addStand({3});
    const auto& rows = stand->plots[0]->observations;
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    const struct
    {
        const char* clipboard;
        std::vector<int> medium;  // of the rows after the paste
    } cases[] = {
        {"8\n9\n", {8, 9, 0}},
        {"4\t5\r\n", {4, 0, 0}},
        {"Plot\tMedium Seedling\n1\t7", {7, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        for (const auto& obs : rows)
            obs->mdSeed = obs->lgSeed = 0;
        view->UpdateData(false);
        tally()->SelectCell(1, 3);
        QTest::keyClick(tally(), '3');
        ASSERT_NE(tally()->GetInPlaceEdit(), nullptr);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(tally()->GetInPlaceEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(tally()->GetInPlaceEdit(), nullptr);
        std::vector<int> medium;
        for (const auto& obs : rows)
            medium.push_back(obs->mdSeed);
        EXPECT_EQ(medium, c.medium);
        EXPECT_EQ(rows[0]->lgSeed, QByteArray(c.clipboard).startsWith("4\t") ? 5 : 0);
        EXPECT_EQ(tally()->GetItemText(1, 3), QString::number(c.medium[0]));
    }
    // One value is typed into the editor; Return stores it.
    tally()->SelectCell(2, 3);
    QTest::keyClick(tally(), '1');
    QApplication::clipboard()->setText("2");
    QWidget* editor = tally()->GetInPlaceEdit();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(tally()->GetInPlaceEdit(), editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(rows[1]->mdSeed, 12);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the tally grid; Tab stays in it. The
// data tabs' buttons answer their access keys where the letter is theirs
// alone.
TEST_F(Tally, CtrlTabLeavesTheGridAndButtonsHaveAccessKeys)
{
    TAVRO3_StandStruct* stand = addStand({2});
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    tally()->setFocus();
    tally()->SelectCell(1, 1);
    QTest::keyClick(tally(), Qt::Key_Tab);
    EXPECT_TRUE(tally()->hasFocus());
    EXPECT_EQ(tally()->GetFocusCell(), CCellID(1, 2));
    QTest::keyClick(tally(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(tally()->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    tally()->setFocus();
    QTest::keyClick(tally(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(tally()->hasFocus());
    // F6 is not the grid's: it reaches the main window's next-pane key.
    {
        FrameKeys frame(view.get());
        tally()->setFocus();
        QTest::keyClick(tally(), Qt::Key_F6);
        EXPECT_EQ(frame.commands, QList<int>({57680}));
    }

    const auto text = [&](int id) { return qobject_cast<QAbstractButton*>(item(id))->text(); };
    // "Delete Stand", "Excel/Access" and "Create stand" keep D, E and C for
    // themselves; the view's other buttons take what is left as they show.
    // "Delete" removes a row at once: it holds no letter.
    const std::pair<int, const char*> keys[] = {
        {1042, "&Add"},        {1021, "Delete"},       {1022, "&Tally Form"},
        {1151, "&Quick set"}, {1150, "Copy/&Import"}, {1152, "&Report"}};
    for (const auto& [id, expected] : keys)
        EXPECT_EQ(text(id), expected) << id;
    // The Treatments tab's buttons take letters no control shown with them
    // holds; "Clear" empties the treatments at once and holds none.
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    QString shown;
    for (auto* button : view->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(view.get()) && !AccessKeyOf(button->text()).isNull()) {
            EXPECT_FALSE(shown.contains(AccessKeyOf(button->text()))) << button->text().toStdString();
            shown += AccessKeyOf(button->text());
        }
    EXPECT_TRUE(AccessKeyOf(text(1149)).isNull()) << text(1149).toStdString();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 0);
    tally()->setFocus();
    QTest::keyClick(tally(), Qt::Key_A, Qt::AltModifier);
    // An access key clicks its button after a short flash.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stand->plots[0]->observations.size() == 3; }));
}
