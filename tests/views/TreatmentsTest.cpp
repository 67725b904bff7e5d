/*
 * Drives the stand view and its dialogs as a user would and checks what ends up in a stand's
 * treatments, whether mortalities are typed in the grid, pasted, set for several species at once,
 * or copied from another stand or a data file. Most tests build stands in the fixture's data, call
 * open(), switch to tab 1 and then work controls by numeric id, comparing the stored values with
 * the text shown. What happens inside a dialog is queued with OnNextDialog before the click that
 * opens it, so that block stands above the click but runs during it. The fixture records message
 * texts, beeps and file dialog requests, and the tests check these along with the document's
 * modified flag.
 */
#include "StandFixture.h"

#include "model/CellValue.h"
#include "views/common/ViewControls.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/DialogStandTreatment.h"
#include "views/stand/DialogStandTreatmentImport.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>

using Treatments = StandFixture;

namespace {

// A stand whose plot has one row of each species.
TAVRO3_StandStruct* StandWith(StandFixture& f, std::initializer_list<const char*> symbols)
{
    // Each call adds another stand to the same data, so the order of calls matters: the stand from
    // a test's second call is the one the copy dialog lists as "Stand 2".
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(f.data());
    // With an empty symbol list the plot is still made, but it has no observations.
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    // A symbol given twice gives two observations of one species.
    for (const char* symbol : symbols)
        CTAVRO3DataStructs::NewObservation(plot)->species = f.species(symbol);
    return stand;
}

// Makes an edit box believe it lost the focus. sendEvent delivers at once, so the box's leave
// handling has finished when this returns and no other widget has to take the real focus. Tests
// need it after setText, which does not move the focus.
void LeaveEdit(QWidget* edit)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
}

}  // namespace

TEST_F(Treatments, GridReadsAndWritesMortalities)
{
    // QURU occurs twice on purpose: the three rows expected below are the header and one row for
    // each distinct species, not one for each observation.
    TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU", "QURU"});
    // StandWith makes no treatments, so GetTreatment has to create the record when there is none.
    // Use treatmentsBySymbol to ask whether a record exists, since calling GetTreatment would make
    // one.
    CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->lgSeed = 0.5;
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    EXPECT_EQ(view->GetInnerTab(), 1);
    // The tab switch swaps the two pages: 1008 shows and 1007 hides.
    EXPECT_FALSE(item(1008)->isHidden());
    EXPECT_TRUE(item(1007)->isHidden());
    CGridCtrlPlus* grid = view->GetTreatmentGrid();
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetItemText(0, 4), "Stump spr.");
    // Sorted by name: northern red oak before red maple.
    EXPECT_EQ(grid->GetItemText(1, 0), species("QURU")->commonName);
    EXPECT_EQ(grid->GetItemText(2, 0), species("ACRU")->commonName);
    // The stored 0.5 is shown with two decimals, while a mortality of zero is shown as an empty
    // cell, as the next check expects.
    EXPECT_EQ(grid->GetItemText(1, 3), "0.50");
    EXPECT_EQ(grid->GetItemText(1, 1), "");
    EXPECT_TRUE(item(1151)->isEnabled());

    // What is not plainly a probability is refused with the beep and the
    // cell keeps its value.
    const struct
    {
        // The entries are typed one after another into the same cell, so their order matters. "25"
        // is taken as a percentage and stored as 0.25, and the three refused entries after it must
        // leave that 0.25 in place. "0" then stores zero, which shows as blank, and ".3x" must
        // leave that zero.
        const char* typed;
        double stored;
        const char* shown;
        bool taken;
    } cases[] = {{"25", 0.25, "0.25", true}, {"150", 0.25, "0.25", false},
                 {"0,5", 0.25, "0.25", false}, {"1e3", 0.25, "0.25", false},
                 {"0", 0.0, "", true},       {".3x", 0.0, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared before each entry, so that the flag checked below tells about this entry alone
        // and not an earlier one that was taken.
        doc.SetModifiedFlag(false);
        // The count runs on across entries, so only its growth by one or by nothing is checked.
        const int beeps = ErrorBeepCount();
        typeInCell(grid, 2, 1, c.typed);
        EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("ACRU"))->smSeed,
                         c.stored);
        EXPECT_EQ(grid->GetItemText(2, 1), c.shown);
        EXPECT_EQ(doc.IsModified(), c.taken);
        EXPECT_EQ(ErrorBeepCount(), beeps + (c.taken ? 0 : 1));
    }

    click(1149);  // Clear
    // Clear removes the records rather than setting them to zero, and the list and the index by
    // symbol have to be emptied together so that they still agree.
    EXPECT_TRUE(stand->treatments.empty());
    EXPECT_TRUE(stand->treatmentsBySymbol.isEmpty());
    // This cell showed 0.50 before, so a blank proves that the grid was refreshed along with the
    // data.
    EXPECT_EQ(grid->GetItemText(1, 3), "");
}

TEST_F(Treatments, MessagesWithoutPlotsOrSpecies)
{
    TAVRO3_StandStruct* stand = StandWith(*this, {});
    // The observation gets no species, so the plot has a row but there is still nothing to treat.
    CTAVRO3DataStructs::NewObservation(stand->plots[0].get());
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    CGridCtrlPlus* grid = view->GetTreatmentGrid();
    // Only the header row is left, and its first cell carries the message.
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetItemText(0, 0), "No species found in your data.  You must enter all of "
                                       "your plot data before defining treatments.  ");
    // With no species, none of the four buttons has anything to work on. The id is streamed out to
    // tell which one failed.
    for (int id : {1149, 1151, 1150, 1152})
        EXPECT_FALSE(item(id)->isEnabled()) << id;
}

TEST_F(Treatments, QuickSetDialog)
{
    TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU", "BELE"});
    // Birch starts at 0.4 so that it matches the value typed later and the dialog ticks it by
    // itself.
    CTAVRO3DataStructs::GetTreatment(stand, species("BELE"))->smSeed = 0.4;
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    // An ASSERT that fails in here leaves only this callback; the checks after click(1151) still
    // run.
    OnNextDialog([this](QWidget* w) {
        auto* dlg = qobject_cast<CDialogStandTreatment*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* list = qobject_cast<QListWidget*>(dlg->GetDlgItem(1033));
        ASSERT_EQ(list->count(), 3);
        // No class ticked: every species unticked and disabled, edits disabled.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(list->item(i)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(dlg->GetDlgItem(1136)->isEnabled());
        // OK refuses without a class.
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(dlg->isVisible());

        // Ticking the class is what enables its edit box.
        QTest::mouseClick(dlg->GetDlgItem(1138), Qt::LeftButton);
        EXPECT_TRUE(dlg->GetDlgItem(1136)->isEnabled());
        auto* edit = qobject_cast<QLineEdit*>(dlg->GetDlgItem(1136));
        const struct
        {
            // Numbers above 1 are read as percentages: "40" becomes 0.40, and "2.5" becomes 0.025,
            // shown rounded as 0.03. The next three are refused and put back 0.03. The last "40"
            // is needed because the checks on the list below depend on the box holding 0.40.
            const char* typed;
            const char* shown;
        } edits[] = {{"40", "0.40"}, {"2.5", "0.03"}, {"-1", "0.03"}, {"0,5", "0.03"},
                     {"1e3", "0.03"}, {"40", "0.40"}};
        for (const auto& e : edits) {
            edit->setText(e.typed);
            LeaveEdit(edit);
            EXPECT_EQ(edit->text(), e.shown) << e.typed;
        }
        // Species whose small-seedling value already is 0.40 are ticked and fixed.
        int ticked = 0;
        for (int i = 0; i < 3; ++i)
            if (list->item(i)->checkState() == Qt::Checked) {
                ++ticked;
                EXPECT_EQ(list->item(i)->text(), species("BELE")->commonName);
                EXPECT_FALSE(list->item(i)->flags() & Qt::ItemIsEnabled);
            }
        // The checks in the loop run only for ticked rows and would pass if there were none, so
        // the count has to be checked as well.
        EXPECT_EQ(ticked, 1);
        // The row is found by its text because the list is sorted by name and not in the order of
        // the symbols above. Red maple stays unticked and must get no record.
        for (int i = 0; i < 3; ++i)
            if (list->item(i)->text() == species("QURU")->commonName)
                list->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    click(1151);
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->smSeed, 0.4);
    // Looked up in the index, which gives a null pointer for a missing symbol, because
    // GetTreatment would create the record whose absence is being checked.
    EXPECT_EQ(stand->treatmentsBySymbol.value("ACRU"), nullptr);
    EXPECT_TRUE(doc.IsModified());
}

// A box that is not plainly a probability is refused with its reason, when
// it is left and when OK (by Enter, which leaves no box) reads it: the box
// shows the value kept and no species gets a value.
TEST_F(Treatments, QuickSetRefusesABoxThatIsNotPlain)
{
    TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU"});
    // This value must survive both refusals, even though the species is ticked when OK is pressed.
    CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->smSeed = 0.4;
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    doc.SetModifiedFlag(false);
    // The expected text is built with the same functions that read and refuse values, so a change
    // in the wording of the reason does not break this test.
    const QString why = ValueRefusal(ValueKind::Probability, ReadTextValue(ValueKind::Probability, u"0,5"))
                        + " (Small Seedlings).";
    OnNextDialog([&](QWidget* w) {
        auto* dlg = qobject_cast<CDialogStandTreatment*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->GetDlgItem(1138), Qt::LeftButton);
        auto* list = qobject_cast<QListWidget*>(dlg->GetDlgItem(1033));
        auto* edit = qobject_cast<QLineEdit*>(dlg->GetDlgItem(1136));
        // Drops whatever was shown so far, so that each pass below can expect exactly one message.
        messages.shown.clear();
        const auto checks = [&] {
            for (bool byEnter : {false, true}) {
                SCOPED_TRACE(byEnter ? "OK by Enter" : "box left");
                const int beeps = ErrorBeepCount();
                // Every species is ticked in each pass, so if the refused text got through OK, the
                // value would be written and the checks after the dialog would catch it.
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setCheckState(Qt::Checked);
                edit->setFocus();
                // Selecting all makes the typed keys replace the "0.00" in the box; otherwise they
                // would be inserted into it.
                edit->selectAll();
                QTest::keyClicks(edit, "0,5");
                if (byEnter)
                    QTest::keyClick(edit, Qt::Key_Return);
                else
                    LeaveEdit(edit);
                // Exactly one message and one beep, so a refusal must not be reported twice when
                // both the box and OK look at the text.
                EXPECT_EQ(messages.shown.size(), 1);
                // value(0) gives an empty entry if no message was shown, where indexing an empty
                // list would stop the whole test run.
                EXPECT_EQ(messages.shown.value(0).text, why);
                EXPECT_EQ(ErrorBeepCount(), beeps + 1);
                EXPECT_EQ(edit->text(), "0.00");
                EXPECT_TRUE(dlg->isVisible());
                messages.shown.clear();
            }
        };
        checks();
        // Both refusals leave the dialog open, so it has to be closed here. The condition covers a
        // failing run in which Enter did close it.
        if (dlg->isVisible())
            QTest::mouseClick(dlg->GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    click(1151);
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->smSeed, 0.4);
    EXPECT_EQ(stand->treatmentsBySymbol.value("ACRU"), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Treatments, QuickSetSpinAndCopyFromASpecies)
{
    // The dialog is used on its own here, without a view or a stand, so the test fills its records
    // by hand before Create.
    CDialogStandTreatment dlg;
    auto record = std::make_unique<TAVRO3_TreatmentStruct>();
    record->species = species("ACRU");
    record->mdSeed = 0.7;
    record->stump = 0.2;
    // The pointer has to be taken before the next line moves the record away, after which
    // record.get() would be null. m_records owns the record and m_bySymbol only points to it.
    dlg.m_bySymbol.insert("ACRU", record.get());
    dlg.m_records.push_back(std::move(record));
    dlg.Create();
    QTest::mouseClick(dlg.GetDlgItem(1138), Qt::LeftButton);
    auto* spin = qobject_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1223));
    // One click on the up arrow adds 0.10, so three clicks take the box from 0.00 to 0.30.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(spin->findChild<QWidget*>("up"), Qt::LeftButton);
    EXPECT_EQ(dlg.GetDlgItemText(1136), "0.30");
    // Step(-1) raises the value, just as the up arrow does. From 0.30, seven steps reach 1.00 and
    // the other two must leave it there.
    for (int i = 0; i < 9; ++i)
        spin->Step(-1);
    EXPECT_EQ(dlg.GetDlgItemText(1136), "1.00");

    // Dropping the list down fills it with the species that have a record, here one. The pick
    // takes effect when the list closes, so the three steps must come in this order, and
    // afterwards the box shows its prompt again instead of the species.
    dlg.OnCopyDropDown();
    auto* copy = qobject_cast<QComboBox*>(dlg.GetDlgItem(1192));
    ASSERT_EQ(copy->count(), 1);
    copy->setCurrentIndex(0);
    dlg.OnCopyCloseUp();
    EXPECT_EQ(copy->currentText(), "Copy values from a species");
    // The flags follow the order small, medium, large, stump. Red maple has only 0.7 for medium
    // and 0.2 for stump, so the flags at 1 and 3 are set. The small class was ticked above and
    // must be off again: a copy replaces the choice of classes and does not add to it.
    const bool flags[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.m_flags[i], flags[i]) << i;
    EXPECT_EQ(dlg.GetDlgItemText(1144), "0.70");
    EXPECT_EQ(dlg.GetDlgItemText(1146), "0.20");
}

TEST_F(Treatments, CopyFromAnotherStand)
{
    TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU"});
    CTAVRO3DataStructs::GetTreatment(stand, species("ACRU"))->smSeed = 0.9;
    // Shares no species with the shown stand, so nothing in it could be copied.
    TAVRO3_StandStruct* grey = StandWith(*this, {"BELE"});
    CTAVRO3DataStructs::GetTreatment(grey, species("BELE"))->smSeed = 0.5;
    TAVRO3_StandStruct* source = StandWith(*this, {"QURU", "BELE"});
    TAVRO3_TreatmentStruct* t = CTAVRO3DataStructs::GetTreatment(source, species("QURU"));
    t->smSeed = 0.25;
    t->stump = 0.5;
    // Birch is not in the shown stand, so this value must neither be listed for the source nor be
    // copied.
    CTAVRO3DataStructs::GetTreatment(source, species("BELE"))->lgSeed = 1;
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    OnNextDialog([this](QWidget* w) {
        auto* dlg = qobject_cast<CDialogStandTreatmentImport*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* grid = qobject_cast<CGridCtrlPlus*>(dlg->GetDlgItem(1007));
        // The header and the two other stands; the shown stand is not offered as its own source.
        ASSERT_EQ(grid->GetRowCount(), 3);
        EXPECT_EQ(grid->GetItemText(1, 1), "Stand 2");
        // Grey marks a stand with no treatment that applies here, and black one that can be
        // chosen.
        EXPECT_EQ(grid->GetItemFgColour(1, 1), ColorRef(128, 128, 128));
        EXPECT_EQ(grid->GetItemFgColour(2, 1), ColorRef(0, 0, 0));
        // A grey stand lists its species and chooses nothing.
        dlg->OnStandDblClick(1);
        EXPECT_EQ(messages.shown.last().text,
                  "The treatments in this stand are for the following species: \n   - "
                      + species("BELE")->commonName
                      + "\n\nNone of these treatments effect the species found in your "
                        "current stand.");
        EXPECT_EQ(dlg->GetChosenStand(), nullptr);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_EQ(messages.shown.last().text, "You have not selected a stand to copy from");
        // Double-clicking a cell of the stand's row chooses it.
        QRect cell;
        grid->GetCellRect(2, 1, &cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Only the species shared with the shown stand is listed, and only its values above zero,
        // so birch and the medium and large classes of the oak are absent.
        EXPECT_EQ(messages.shown.last().text,
                  "This stand has the following treatments: \n   - "
                      + species("QURU")->commonName + "  Sm Seed: 0.25; Stump: 0.50\n");
        EXPECT_EQ(grid->GetItemImage(2, 0), 0);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    click(1150);
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->smSeed, 0.25);
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("QURU"))->stump, 0.5);
    // The source has no treatment for red maple, so its 0.9 stays: a copy overwrites the species
    // it brings and leaves the others alone.
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("ACRU"))->smSeed, 0.9);
    EXPECT_EQ(stand->treatmentsBySymbol.value("BELE"), nullptr);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Treatments, ImportFromAFile)
{
    // A document file with one stand that treats red maple.
    CTAVRO3DataStructs* other = CTAVRO3DataStructs::Create();
    TAVRO3_StandStruct* fileStand = CTAVRO3DataStructs::NewStand(other);
    // The species is looked up in the other data object, the one this stand belongs to, and not in
    // the fixture's data.
    CTAVRO3DataStructs::NewObservation(CTAVRO3DataStructs::NewPlot(fileStand))->species =
        CTAVRO3DataStructs::FindSpeciesBySymbol(other, "ACRU");
    CTAVRO3DataStructs::GetTreatment(fileStand, fileStand->plots[0]->observations[0]->species)
        ->mdSeed = 0.75;
    const QString path = dir.filePath("other.tavro3");
    ASSERT_TRUE(CTAVRO3DataStructs::WriteDataFile(other, path));
    // The object goes before the import, so the value found at the end can only have come from the
    // file.
    CTAVRO3DataStructs::Delete(other);

    TAVRO3_StandStruct* stand = StandWith(*this, {"ACRU"});
    open();
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    OnNextDialog([&](QWidget* w) {
        auto* dlg = qobject_cast<CDialogStandTreatmentImport*>(w);
        auto* grid = qobject_cast<CGridCtrlPlus*>(dlg->GetDlgItem(1007));
        // The shown stand is the only one in the document, so row 0 holds a notice in place of
        // headings.
        EXPECT_EQ(grid->GetItemText(0, 0), "There are no other stands");
        // A cancelled file dialog returns to copy mode.
        QTest::mouseClick(dlg->GetDlgItem(1151), Qt::LeftButton);
        // No answer had been queued, so the file dialog counted as cancelled. Mode 0 copies from
        // the open document and mode 1 from a file, whose path is then shown in 1082.
        EXPECT_EQ(dlg->m_mode, 0);
        EXPECT_EQ(dlg->GetDlgItemText(1082), "");
        fileDialogs.answers = {path};
        QTest::mouseClick(dlg->GetDlgItem(1151), Qt::LeftButton);
        EXPECT_EQ(dlg->m_mode, 1);
        EXPECT_EQ(dlg->GetDlgItemText(1082), path);
        ASSERT_EQ(grid->GetRowCount(), 2);
        dlg->OnStandDblClick(1);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    click(1150);
    EXPECT_DOUBLE_EQ(CTAVRO3DataStructs::GetTreatment(stand, species("ACRU"))->mdSeed, 0.75);
    // One request was cancelled and one answered; choosing the stand and pressing OK must not ask
    // for the file again.
    EXPECT_EQ(fileDialogs.requests.size(), 2);
}

// A dialog's stand may go while the dialog is open, alone or with the whole
// data object (another document opened, which closes the dialog): nothing is
// written, neither to that stand nor to the stand shown after.
TEST_F(Treatments, DialogsWriteNothingOnceTheirStandWent)
{
    const QString saved = dir.filePath("saved.tavro3");
    enum Dialog { NewSeedlings, QuickSet, Copy, ManagePlots };
    for (const Dialog dialog : {NewSeedlings, QuickSet, Copy, ManagePlots}) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dialog " << int(dialog)
                                            << (replaced ? ", data replaced" : ", stand deleted"));
            // Each of the eight combinations starts from an empty document, so nothing from the
            // pass before can reach the checks at the end.
            doc.OnNewDocument();
            TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data());
            CTAVRO3DataStructs::NewKbSpecies(kb, species("ACRU"))->seedProb = 0.5;
            TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU"});
            TAVRO3_StandStruct* source = StandWith(*this, {"QURU"});
            // This stand is made last and is the only one with a treatment, which the final checks
            // rely on to tell it from the other.
            CTAVRO3DataStructs::GetTreatment(source, species("QURU"))->smSeed = 0.25;
            // Saved before any dialog opens, so that reopening the file brings back the same two
            // stands, untouched.
            ASSERT_TRUE(CTAVRO3DataStructs::WriteDataFile(data(), saved));
            open();
            // Takes the stand away while the dialog is open, in one of the two ways. It is called
            // only after the dialog has been given something to write, or the test would prove
            // nothing.
            const auto lose = [&] {
                if (replaced)
                    ASSERT_TRUE(doc.OnOpenDocument(saved));
                else
                    CTAVRO3DataStructs::DeleteStand(stand, true);
            };
            OnNextDialog([&](QWidget* w) {
                auto* dlg = qobject_cast<CDialogEx*>(w);
                ASSERT_NE(dlg, nullptr);
                if (dialog == Copy) {
                    // Row 1 is the source, the only other stand, so OK would have a treatment of
                    // 0.25 to copy.
                    qobject_cast<CDialogStandTreatmentImport*>(w)->OnStandDblClick(1);
                } else if (dialog == ManagePlots) {
                    // A new plot inserted before the first.
                    ClickRow(qobject_cast<QListWidget*>(dlg->GetDlgItem(1183)), 0);
                    QTest::mouseClick(dlg->GetDlgItem(1187), Qt::LeftButton);
                    QTest::mouseClick(dlg->GetDlgItem(1185), Qt::LeftButton);
                } else {
                    if (dialog == QuickSet) {
                        QTest::mouseClick(dlg->GetDlgItem(1138), Qt::LeftButton);
                        auto* edit = qobject_cast<QLineEdit*>(dlg->GetDlgItem(1136));
                        edit->setText("40");
                        LeaveEdit(edit);
                    }
                    auto* list = qobject_cast<QListWidget*>(dlg->GetDlgItem(1033));
                    for (int i = 0; i < list->count(); ++i)
                        list->item(i)->setCheckState(Qt::Checked);
                }
                lose();
                // Another document closes the dialog; with its stand deleted
                // the user can still press OK.
                EXPECT_EQ(dlg->isVisible(), !replaced);
                if (dlg->isVisible())
                    QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
                // A copy refuses OK once its source is no longer known.
                if (dlg->isVisible())
                    QTest::mouseClick(dlg->GetDlgItem(IDCANCEL), Qt::LeftButton);
            });
            // Each dialog has its own way in: a button, an entry of a combo box, or a button on
            // the treatments tab.
            if (dialog == NewSeedlings) {
                click(1132);
            } else if (dialog == ManagePlots) {
                ChooseItem(item(1034), "Manage plots");
            } else {
                clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
                click(dialog == QuickSet ? 1151 : 1150);
            }
            // Losing the stand in either way must not mark the document as modified, and neither
            // must OK on the dialog left behind.
            EXPECT_FALSE(doc.IsModified());
            // After a deletion only the source is left; after reopening there are two stands with
            // the source last. Either way back() is the source and keeps 0.25. In any other stand,
            // 0.40 from the quick set or 0.25 from the copy would show up here, and an inserted
            // plot would make the plot count 2.
            for (const auto& s : data()->stands) {
                EXPECT_TRUE(s->newSeedlings.empty());
                EXPECT_EQ(s->plots.size(), 1u);
                const TAVRO3_TreatmentStruct* t = s->treatmentsBySymbol.value("QURU");
                EXPECT_DOUBLE_EQ(t ? t->smSeed : 0.0, s.get() == data()->stands.back().get() ? 0.25 : 0.0);
            }
            // Ends the view before the next pass replaces the document's contents under it.
            view.reset();
        }
    }
}

// The species lists of the treatment and new-seedling dialogs sort as a list
// box does, without regard to case: "balsam fir" before "Fraser fir".
TEST_F(Treatments, SpeciesListsSortWithoutRegardToCase)
{
    // Given in the reverse of the expected order, so a list that is not sorted at all fails too.
    // An order by character code would put "Fraser fir" and "Virginia pine" ahead of "balsam fir".
    const char* const symbols[] = {"PIVI2", "ACRU", "ABFR", "ABBA"};
    const QStringList sorted = {"balsam fir", "Fraser fir", "red maple", "Virginia pine"};
    const auto texts = [](QListWidget* list) {
        QStringList out;
        // A null list gives no texts, so a control of the wrong type shows up as a failed
        // comparison and not as a crash.
        for (int i = 0; list && i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };

    CDialogStandTreatment treatment;
    for (const char* symbol : symbols) {
        auto record = std::make_unique<TAVRO3_TreatmentStruct>();
        record->species = species(symbol);
        treatment.m_bySymbol.insert(symbol, record.get());
        treatment.m_records.push_back(std::move(record));
    }
    treatment.Create();
    EXPECT_EQ(texts(qobject_cast<QListWidget*>(treatment.GetDlgItem(1033))), sorted);

    CDialogStandNewSeed seedlings;
    for (const char* symbol : symbols)
        seedlings.m_species.push_back(species(symbol));
    seedlings.Create();
    EXPECT_EQ(texts(qobject_cast<QListWidget*>(seedlings.GetDlgItem(1033))), sorted);
}

// A pasted line that begins with a species lines up with the Species column
// wherever it is pasted (a click on a Species cell leaves the current cell on
// the first mortality), and goes to that species' row only: a line on another
// species' row, or naming none, is left out and named.
TEST_F(Treatments, APastedSpeciesColumnLinesUpWithTheRowsSpecies)
{
    const struct
    {
        const char* pasted;
        int row;  // the row clicked; 1 northern red oak, 2 red maple
        int col;  // the cell clicked
        // Expected values afterwards, in the order small, medium, large, stump.
        std::vector<double> oak, maple;
        // Empty means that no message may appear.
        const char* message;
    } cases[] = {
        {"red maple\t0.1\t0.2\t0.3\t0.4\n", 2, 0, {0, 0, 0, 0}, {0.1, 0.2, 0.3, 0.4}, ""},
        {"red maple\t0.1\t0.2\t0.3\t0.4\n", 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0},
         "1 pasted line was left out: line 1, Species: 'red maple' is not this row's species, "
         "northern red oak."},
        {"ACRU\t0.1\n", 2, 3, {0, 0, 0, 0}, {0.1, 0, 0, 0}, ""},
        {"northern red oak\t0.5\nred maple\t0.6\n", 1, 0, {0.5, 0, 0, 0}, {0.6, 0, 0, 0}, ""},
        {"red maple\t0.6\nnorthern red oak\t0.5\n", 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0},
         "2 pasted lines were left out: line 1, Species: 'red maple' is not this row's species, "
         "northern red oak; line 2, Species: 'northern red oak' is not this row's species, "
         "red maple."},
        {"sugar mapel\t0.1\t0.2\t0.3\t0.4\n", 2, 0, {0, 0, 0, 0}, {0, 0, 0, 0},
         "1 pasted line was left out: line 1, Species: 'sugar mapel' names no species."},
        {"Douglas-fir\t0.1\n", 2, 0, {0, 0, 0, 0}, {0, 0, 0, 0},
         "1 pasted line was left out: line 1, Species: 'Douglas-fir' is the common name of two "
         "species, PSEUD7 and PSME: write the symbol of the one you mean."},
        {"Species\tSm. Seed.\tMed. Seed.\tLg. Seed.\tStump spr.\nred maple\t0.1\t0.2\n", 1, 0,
         {0, 0, 0, 0}, {0, 0, 0, 0},
         "1 pasted line was left out: line 2, Species: 'red maple' is not this row's species, "
         "northern red oak."},
        {"0.1\t0.2\n", 2, 1, {0, 0, 0, 0}, {0.1, 0.2, 0, 0}, ""},
    };
    TAVRO3_StandStruct* stand = StandWith(*this, {"QURU", "ACRU"});
    open();
    // Focus and key presses reach the grid only in an active window, so the test waits for that
    // before it goes on.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    clickTab(qobject_cast<CTabCtrlPlus*>(item(1011)), 1);
    CGridCtrlPlus* grid = view->GetTreatmentGrid();
    // The row numbers in the table above hold only for this order, so the test stops here if the
    // sorting differs.
    ASSERT_EQ(grid->GetItemText(2, 0), "red maple");
    // Reads through the index so that looking does not create a record. A species without one
    // counts as four zeros, the same as a record that holds only zeros.
    const auto mortalities = [&](const char* symbol) {
        const TAVRO3_TreatmentStruct* t = stand->treatmentsBySymbol.value(symbol);
        return t ? std::vector<double>({t->smSeed, t->mdSeed, t->lgSeed, t->stump})
                 : std::vector<double>({0, 0, 0, 0});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        // Each paste starts from no treatments, so values from the case before cannot pass for
        // this one's.
        click(1149);  // Clear
        messages.shown.clear();
        grid->setFocus();
        QRect r;
        ASSERT_TRUE(grid->GetCellRect(c.row, c.col, &r));
        // A real click, since the cell that becomes current is part of what is tested: clicking
        // column 0 moves on to the first mortality.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(mortalities("QURU"), c.oak);
        EXPECT_EQ(mortalities("ACRU"), c.maple);
        if (*c.message) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, c.message);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
    }
}
