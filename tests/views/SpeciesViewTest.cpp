// The species-code view: the options combo and its actions, typing codes with
// the cross-kind questions, the import of codes from files, and sorting.

#include "DocumentFixture.h"
#include "model/RecordRef.h"
#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "views/species/FormViewSpp.h"
#include "import/ImportProblems.h"
#include "import/varnek/Varnek7File.h"
#include "import/zol/Zol3Import.h"

#include "TestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shared setup for the view tests. A test calls open() itself, which lets it write import files or
// prepare data before the view exists. The helpers then drive the view through its widgets and
// read the results from both the document's data and the grid.
struct SpeciesView : DocumentFixture
{
    // Null until open() runs; grid(), combo(), rowOf() and cell() dereference it without a check,
    // so a test must call open() first.
    std::unique_ptr<CFormViewSpp> view;

    void SetUp() override
    {
        // mkpath also succeeds when the directory already exists. The new document comes after it
        // and gives doc the species data that open() later shows.
        QDir().mkpath(dir.filePath("tmp"));
        doc.OnNewDocument();
    }
    void TearDown() override
    {
        // Destroys the view here, while the fixture's document is still alive.
        view.reset();
    }
    void open()
    {
        view = std::make_unique<CFormViewSpp>();
        view->resize(900, 600);
        // The view joins the document before its initial update, and pending show and resize
        // events are run before any test asks for cell rectangles. The modified flag is cleared
        // last, so whatever a test finds in it comes from the test's own actions and not from
        // opening.
        doc.AddView(view.get());
        view->OnInitialUpdate();
        view->show();
        QApplication::processEvents();
        doc.SetModifiedFlag(false);
    }
    CTAVRO3DataStructs* data() const { return doc.GetData(); }
    TAVRO3_SpeciesStruct* species(const char* symbol) const
    {
        // Looks the symbol up in the document's present data at every call, so the result is right
        // even after OnNewDocument has replaced the data. A pointer saved by a test across such a
        // replacement would not be.
        return CTAVRO3DataStructs::FindSpeciesBySymbol(data(), QString::fromLatin1(symbol));
    }
    CGridCtrlPlus* grid() const { return view->GetGrid(); }
    QComboBox* combo() const { return qobject_cast<QComboBox*>(view->GetDlgItem(1008)); }
    // Finds the row by comparing species pointers, not cell text, so it works in any sort order
    // and also shows whether the rows refer to the present data. Row 0 is the heading, hence the
    // start at 1; -1 means that no row matches.
    int rowOf(const char* symbol) const
    {
        for (int r = 1; r < grid()->GetRowCount(); ++r)
            if (view->GetRowSpecies(r) == species(symbol))
                return r;
        return -1;
    }
    // The columns read in these tests are 0 for the symbol, 2 for the name, 3 for the mnemonic
    // code and 4 for the numeric code.
    QString cell(const char* symbol, int col) const { return grid()->GetItemText(rowOf(symbol), col); }
    // Types as a user does: the first character goes to the grid, which opens the in-place editor,
    // the rest goes to that editor, and Return commits. For "12" the grid gets '1' and the editor
    // '2'. The text must not be empty, because at(0) is read unconditionally. A failed ASSERT
    // leaves this helper but not the calling test.
    void type(const char* symbol, int col, const QString& text)
    {
        const int row = rowOf(symbol);
        ASSERT_GT(row, 0);
        grid()->SelectCell(row, col);
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QWidget* editor = grid()->GetInPlaceEdit();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Opens the options list and picks an item as the user does.
    void choose(const QString& text)
    {
        combo()->showPopup();
        // The search has to follow showPopup, because the closed combo holds just the prompt.
        // findText returns the first match, so the separator text, which occurs twice in the list,
        // picks the one at index 1.
        const int i = combo()->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo()->setCurrentIndex(i);
        combo()->hidePopup();
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand. The index was saved in i beforehand, and the events are run afterwards
        // so that queued work is finished before the test looks at the result.
        emit combo()->activated(i);
        QApplication::processEvents();
    }
    // Writes straight to the data: no question is asked, the document is not marked and the grid
    // is not refreshed. A test that reads cells afterwards calls view->UpdateData(false) first. A
    // numeric code of 0 stands for none.
    void setCodes(const char* symbol, const char* mnemonic, int numeric)
    {
        CTAVRO3DataStructs::SetMnemonic(species(symbol), QString::fromLatin1(mnemonic));
        CTAVRO3DataStructs::SetNumericCode(species(symbol), numeric);
    }
    // Every species' two codes, in list order.
    static QStringList codes(const CTAVRO3DataStructs* d)
    {
        // Gives one string for each species, for example "ABBA:BF:12", or "ABBA::0" when it has
        // neither code. Comparing two such lists reveals a change to either code of any species,
        // and also a change of order.
        QStringList out;
        for (const auto& s : d->speciesList)
            out << s->symbol + QLatin1Char(':') + s->mnemonic + QLatin1Char(':')
                       + QString::number(s->numericCode);
        return out;
    }
};

TEST_F(SpeciesView, ComboRestsOnOnePromptAndDropsDownTheTwentyOptions)
{
    open();
    ASSERT_EQ(combo()->count(), 1);
    EXPECT_EQ(combo()->currentText(), "Click here for species code options");

    combo()->showPopup();
    // The item data tells the action: 0 does nothing, 100 to 199 act on mnemonic codes and 200 to
    // 299 on numeric codes. In both ranges the first value removes and the last one imports.
    const struct
    {
        const char* text;
        int data;
    } expected[] = {
        {"Cancel- don't do anything", 0},       {"~~~~~~~~", 0},
        {"Remove all mnemonic codes", 100},     {"Fill with TAVRO mnemonic codes", 101},
        {"Fill with VARNEK mnemonic codes", 102}, {"Fill with JYR-QX mnemonic codes", 111},
        {"Fill with JYR-QW mnemonic codes", 112}, {"Fill with JYR-QV mnemonic codes", 113},
        {"Import mnemonic codes", 199},         {"~~~~~~~~", 0},
        {"Remove all numeric codes", 200},      {"Fill with TAVRO numeric codes", 201},
        {"Fill with VARNEK numeric codes", 202}, {"Fill with ZOL numeric codes", 203},
        {"Fill with QOB eastern codes", 204},   {"Fill with QOB western codes", 205},
        {"Fill with JYR-QX numeric codes", 211}, {"Fill with JYR-QW numeric codes", 212},
        {"Fill with JYR-QV numeric codes", 213}, {"Import numeric codes", 299},
    };
    // An assertion that stops the test, since the loop below reads 20 items and would otherwise
    // report a mismatch for each missing one.
    ASSERT_EQ(combo()->count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(combo()->itemText(i), expected[i].text) << i;
        EXPECT_EQ(combo()->itemData(i).toInt(), expected[i].data) << i;
    }
    // Closed without a choice: the prompt comes back.
    combo()->hidePopup();
    // Events are run before counting, so the prompt may be restored either at once or through a
    // queued event.
    QApplication::processEvents();
    EXPECT_EQ(combo()->count(), 1);
    EXPECT_EQ(combo()->currentText(), "Click here for species code options");
}

// Applies each action twice, through the combo to the document and directly to a reference object,
// then compares all codes. The two are not reset between cases, so every case starts from the
// result of the one before and reordering the table changes what is tested. No answers are queued,
// so the test relies on the fixture's default reply letting a replacement go ahead.
TEST_F(SpeciesView, EachFillAndClearActsOnTheDocumentLikeItsDataOperation)
{
    const struct
    {
        const char* text;
        // Set for the two removals and null for the fills. A fill names exactly one of the two
        // sets, and the null one reaches FillSpeciesCodes as a null QString, because fromLatin1
        // turns a null pointer into one.
        bool (*clear)(CTAVRO3DataStructs*);
        const char* mnemonicSet;
        const char* numericSet;
    } cases[] = {
        {"Remove all mnemonic codes", CTAVRO3DataStructs::ClearMnemonics, nullptr, nullptr},
        {"Fill with TAVRO mnemonic codes", nullptr, "Tavro", nullptr},
        {"Fill with VARNEK mnemonic codes", nullptr, "Varnek", nullptr},
        {"Fill with JYR-QX mnemonic codes", nullptr, "JYR-QX", nullptr},
        {"Fill with JYR-QW mnemonic codes", nullptr, "JYR-QW", nullptr},
        {"Fill with JYR-QV mnemonic codes", nullptr, "JYR-QV", nullptr},
        {"Remove all numeric codes", CTAVRO3DataStructs::ClearNumericCodes, nullptr, nullptr},
        {"Fill with TAVRO numeric codes", nullptr, nullptr, "Tavro"},
        {"Fill with VARNEK numeric codes", nullptr, nullptr, "Varnek"},
        {"Fill with ZOL numeric codes", nullptr, nullptr, "ZOL"},
        {"Fill with QOB eastern codes", nullptr, nullptr, "QOBeast"},
        {"Fill with QOB western codes", nullptr, nullptr, "QOBwest"},
        {"Fill with JYR-QX numeric codes", nullptr, nullptr, "JYR-QX"},
        {"Fill with JYR-QW numeric codes", nullptr, nullptr, "JYR-QW"},
        {"Fill with JYR-QV numeric codes", nullptr, nullptr, "JYR-QV"},
    };
    open();
    // The reference must start with the same codes as the new document, otherwise the first
    // comparisons would fail. The deleter pairs Create with Delete.
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> reference(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    for (const auto& c : cases) {
        // Cleared for each case; otherwise the mark left by the first action would satisfy the
        // check for all later ones.
        doc.SetModifiedFlag(false);
        if (c.clear)
            c.clear(reference.get());
        else
            CTAVRO3DataStructs::FillSpeciesCodes(reference.get(), QString::fromLatin1(c.mnemonicSet),
                                                 QString::fromLatin1(c.numericSet));
        choose(QString::fromLatin1(c.text));
        EXPECT_EQ(codes(data()), codes(reference.get())) << c.text;
        EXPECT_TRUE(doc.IsModified()) << c.text;
        EXPECT_EQ(combo()->count(), 1) << c.text;
    }
    // The grid shows what the last fill left.
    const TAVRO3_SpeciesStruct* balsam = species("ABBA");
    // A filled numeric cell may carry padding, so it is trimmed before the comparison. A species
    // without a numeric code shows an empty cell, not "0".
    EXPECT_EQ(cell("ABBA", 4).trimmed(),
              balsam->numericCode > 0 ? QString::number(balsam->numericCode) : QString());
}

// Both items carry the data value 0. Besides the codes and the modified flag, the test checks that
// no file dialog was opened.
TEST_F(SpeciesView, CancelAndSeparatorChangeNothing)
{
    open();
    const QStringList before = codes(data());
    choose("Cancel- don't do anything");
    choose("~~~~~~~~");
    EXPECT_EQ(codes(data()), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(fileDialogs.requests.isEmpty());
}

// What is typed decides which code changes, not the column: digits go to the numeric code and
// letters to the mnemonic. "rm" typed in column 4 with no mnemonic present therefore stores "RM"
// and leaves 7 in place. A question comes when text typed in the other kind's column would
// overwrite a different code; retyping the present code asks nothing and leaves the document
// unmarked.
TEST_F(SpeciesView, TypedCodesFollowTheirKindWithTheQuestionsOfEachCase)
{
    const struct
    {
        const char* name;
        int col;
        const char* typed;
        const char* startMnemonic;
        int startNumeric;
        // Replies for the message boxes of this case. An empty list goes with the cases in which
        // no box may appear.
        QList<int> answers;
        const char* question;  // empty: none asked
        const char* endMnemonic;
        int endNumeric;
        bool modified;
    } cases[] = {
        {"number in mnemonic column, no numeric code", 3, "12", "AR", 0, {}, "", "AR", 12, true},
        {"number in mnemonic column, other numeric code, No", 3, "12", "AR", 7, {Msg::IdNo},
         "Do you want to change the numeric code for 'balsam fir' to 12?", "AR", 7, false},
        {"number in mnemonic column, other numeric code, Yes", 3, "12", "AR", 7, {Msg::IdYes},
         "Do you want to change the numeric code for 'balsam fir' to 12?", "AR", 12, true},
        {"letters in numeric column, no mnemonic", 4, "rm", "", 7, {}, "", "RM", 7, true},
        {"letters in numeric column, other mnemonic, No", 4, "rm", "AR", 7, {Msg::IdNo},
         "Do you want to change the mnemonic code for 'balsam fir' to 'RM'?", "AR", 7, false},
        {"letters in numeric column, other mnemonic, Yes", 4, "rm", "AR", 7, {Msg::IdYes},
         "Do you want to change the mnemonic code for 'balsam fir' to 'RM'?", "RM", 7, true},
        {"the code it has", 3, "ar", "AR", 7, {}, "", "AR", 7, false},
        {"the number it has", 4, "7", "AR", 7, {}, "", "AR", 7, false},
        {"mnemonic in its column", 3, " bf2 ", "AR", 7, {}, "", "BF2", 7, true},
    };
    open();
    for (const auto& c : cases) {
        // Codes no other species holds.
        CTAVRO3DataStructs::ClearMnemonics(data());
        // Both kinds are emptied on each pass. Otherwise a typed code such as 12 could already
        // belong to another species and raise the question about removing it there, which a
        // different test covers.
        CTAVRO3DataStructs::ClearNumericCodes(data());
        setCodes("ABBA", c.startMnemonic, c.startNumeric);
        // Brings the grid in line with the codes set directly in the data. The flag, the shown
        // messages and the answers are reset after this, so the checks see just the effect of the
        // typing.
        view->UpdateData(false);
        doc.SetModifiedFlag(false);
        messages.shown.clear();
        messages.answers = c.answers;
        type("ABBA", c.col, QString::fromLatin1(c.typed));
        const QString question = QString::fromLatin1(c.question);
        if (question.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.name;
        } else {
            // Stops the test if the count is wrong, because the next line reads element 0.
            ASSERT_EQ(messages.shown.size(), 1) << c.name;
            EXPECT_EQ(messages.shown[0].text, question) << c.name;
        }
        EXPECT_EQ(species("ABBA")->mnemonic, c.endMnemonic) << c.name;
        EXPECT_EQ(species("ABBA")->numericCode, c.endNumeric) << c.name;
        EXPECT_EQ(doc.IsModified(), c.modified) << c.name;
        // The row shows the species' codes, the number without padding.
        EXPECT_EQ(cell("ABBA", 3), c.endMnemonic) << c.name;
        // After a No the cell must go back to the old code instead of keeping the typed text, and
        // text typed in the other kind's column must not stay there.
        EXPECT_EQ(cell("ABBA", 4), c.endNumeric ? QString::number(c.endNumeric) : QString())
            << c.name;
    }
}

// ABBA starts with BF and 12, ACRU with RM and 316. Typing "rm" for ABBA and answering No leaves
// all as it was; typing "316" and answering Yes takes that number from ACRU and gives it to ABBA
// in place of 12.
TEST_F(SpeciesView, ACodeHeldByAnotherSpeciesMovesOnlyAfterYes)
{
    open();
    CTAVRO3DataStructs::ClearMnemonics(data());
    CTAVRO3DataStructs::ClearNumericCodes(data());
    setCodes("ACRU", "RM", 316);
    setCodes("ABBA", "BF", 12);
    view->UpdateData(false);
    doc.SetModifiedFlag(false);

    messages.answers = {Msg::IdNo};
    type("ABBA", 3, "rm");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The code 'RM' is already being used for 'red maple'.  Do you want to remove that "
              "code?  ");
    EXPECT_EQ(species("ABBA")->mnemonic, "BF");
    EXPECT_EQ(cell("ABBA", 3), "BF");
    EXPECT_FALSE(doc.IsModified());

    messages.answers = {Msg::IdYes};
    type("ABBA", 4, "316");
    EXPECT_EQ(species("ABBA")->numericCode, 316);
    EXPECT_EQ(species("ACRU")->numericCode, 0);
    // The lookup by code has to follow the move as well as the field, or later searches for "316"
    // would still lead to ACRU.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data(), "316"), species("ABBA"));
    EXPECT_EQ(cell("ABBA", 4), "316");
    // The edit was made in ABBA's row, but the row of the species that lost its code must be
    // refreshed too. ACRU keeps RM, since taking its number does not touch its mnemonic.
    EXPECT_EQ(cell("ACRU", 4), "");
    EXPECT_EQ(cell("ACRU", 3), "RM");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SpeciesView, DeleteKeyClearsTheCodeOfItsColumn)
{
    open();
    setCodes("ABBA", "BF", 12);
    view->UpdateData(false);
    doc.SetModifiedFlag(false);
    for (int col : {3, 4}) {
        // The key goes to the grid with no editor open. The row is looked up again for each
        // column, so the test does not depend on the rows staying in place after the first
        // deletion.
        grid()->SelectCell(rowOf("ABBA"), col);
        QTest::keyClick(grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(species("ABBA")->mnemonic, "");
    EXPECT_EQ(species("ABBA")->numericCode, 0);
    // The removed number must also leave the lookup, not just the species' field.
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data(), "12"), nullptr);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SpeciesView, ANumberTooLargeForACodeIsRefused)
{
    open();
    setCodes("ABBA", "BF", 12);
    view->UpdateData(false);
    // 99999999999 is above 2147483647, the largest value of a 32-bit int. The test requires that
    // the old code 12 stays in both the data and the cell, rather than a wrapped or cut-off
    // number.
    type("ABBA", 4, "99999999999");
    EXPECT_EQ(species("ABBA")->numericCode, 12);
    EXPECT_EQ(cell("ABBA", 4), "12");
}

TEST_F(SpeciesView, DoubleClickOnAHeadingSortsByItAndTheProfileKeepsIt)
{
    open();
    // The trailing " *" marks the heading of the sort column, which is the symbol at the start.
    EXPECT_EQ(grid()->GetItemText(0, 0), "Symbol *");
    QRect heading;
    grid()->GetCellRect(0, 2, &heading);
    // The rectangle is relative to the grid's viewport, so the double click is sent there and not
    // to the grid widget itself.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, heading.center());
    EXPECT_EQ(view->GetSortColumn(), 2);
    EXPECT_EQ(grid()->GetItemText(0, 2), "Name *");
    EXPECT_EQ(grid()->GetItemText(0, 0), "Symbol");
    // The default given here is 0, so reading 2 proves that the sort wrote the setting.
    EXPECT_EQ(GetProfileInt("settings", "species sort column", 0), 2);
    // Compares each row with the one above it. The loop starts at 2 because row 1 is the first
    // data row and row 0 the heading. Equal names pass, and case is ignored.
    for (int r = 2; r < grid()->GetRowCount(); ++r)
        ASSERT_LE(grid()->GetItemText(r - 1, 2).compare(grid()->GetItemText(r, 2),
                                                        Qt::CaseInsensitive),
                  0)
            << r;
    // A double click in a data row sorts nothing.
    QRect dataCell;
    // The clicked cell lies in column 1, not in the sort column, so a wrongly triggered sort would
    // show as a changed sort column.
    grid()->GetCellRect(3, 1, &dataCell);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, dataCell.center());
    EXPECT_EQ(view->GetSortColumn(), 2);

    // The next start sorts by the kept column.
    doc.RemoveView(view.get());
    // The document outlives this view, so the view was taken out of it before being destroyed.
    // open() then attaches a new view, which can know the sort column just from the profile.
    view.reset();
    open();
    EXPECT_EQ(view->GetSortColumn(), 2);
    EXPECT_EQ(grid()->GetItemText(0, 2), "Name *");
}

// From the keyboard: Ctrl+3 chooses the third heading (Name), a fixed
// column the focus cell never reaches, and sorts by it.
TEST_F(SpeciesView, CtrlAndAColumnNumberSortsByThatHeading)
{
    open();
    grid()->setFocus();
    // The key counts headings from one while columns count from zero, so 3 means column 2.
    QTest::keyClick(grid(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(view->GetSortColumn(), 2);
    EXPECT_EQ(grid()->GetItemText(0, 2), "Name *");
    for (int r = 2; r < grid()->GetRowCount(); ++r)
        ASSERT_LE(grid()->GetItemText(r - 1, 2).compare(grid()->GetItemText(r, 2), Qt::CaseInsensitive), 0)
            << r;
}

TEST_F(SpeciesView, NewDataObjectRebuildsTheRows)
{
    open();
    setCodes("ABBA", "QQ", 4242);
    view->UpdateData(false);
    EXPECT_EQ(cell("ABBA", 3), "QQ");
    // The test calls no UpdateData after this, so the view must rebuild by itself when the
    // document gets new data. Rows still tied to the old species would make rowOf() return -1, as
    // it compares pointers.
    doc.OnNewDocument();
    // One heading row and one row for each species.
    EXPECT_EQ(grid()->GetRowCount(), 1 + int(data()->speciesList.size()));
    EXPECT_EQ(view->GetRowSpecies(rowOf("ABBA")), species("ABBA"));
    EXPECT_EQ(cell("ABBA", 3), species("ABBA")->mnemonic);
}

// ---------------------------------------------------------------------------
// Import

struct SpeciesImport : SpeciesView
{
    // A ZOL-3 data file whose plant list gives these symbols their user codes.
    QString writeZol(const char* name, std::initializer_list<std::pair<const char*, const char*>> plants)
    {
        // The header takes four lines, the last of which states the number of plants and is
        // derived from the list.
        QByteArray text = "ZOL-3 data file\r\n3.26.0\r\n[zol_file]\r\nPlant Species Count="
                          + QByteArray::number(qsizetype(plants.size())) + "\r\n";
        int i = 0;
        for (const auto& [symbol, code] : plants) {
            text += "[plant_species: " + QByteArray::number(i++) + "]\r\nspecies_symbol=str,1,"
                    + QByteArray(symbol) + "\r\nspecies_user=str,2," + QByteArray(code) + "\r\n";
        }
        return WriteTestFile(dir, QString::fromLatin1(name), text);
    }
    // A DEF7 file with these species lines under the given columns.
    QString writeDef(const char* name, const char* fields, std::initializer_list<const char*> lines)
    {
        // The values in each line follow the order of the fields. With "mnemonic, qob", the line
        // "ACRU=rm, 316" gives rm as the mnemonic and 316 as the numeric code.
        QByteArray text = "[Header]\r\nFile type=VARNEK DEF7\r\nVersion=7.0.3\r\n[Species]\r\n"
                          "fields=\"" + QByteArray(fields) + "\"\r\n";
        for (const char* line : lines)
            text += QByteArray(line) + "\r\n";
        return WriteTestFile(dir, QString::fromLatin1(name), text);
    }

    // A document file whose only changed codes are those given.
    QString writeDocument(const char* name, std::function<void(CTAVRO3DataStructs*)> edit)
    {
        // Starts from a newly created object, so every code that edit does not touch is written
        // with its built-in value. Tests that want just a few codes in the file clear the kind
        // first.
        std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> file(
            CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
        edit(file.get());
        const QString path = dir.filePath(QString::fromLatin1(name));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a QString.
        EXPECT_TRUE(CTAVRO3DataStructs::WriteDataFile(file.get(), path));
        return path;
    }
};

TEST_F(SpeciesImport, NumericCodesFromADocumentReplaceTheDocumentsOwn)
{
    const QString path = writeDocument("codes.tavro3", [](CTAVRO3DataStructs* d) {
        CTAVRO3DataStructs::ClearNumericCodes(d);
        // After the clearing, these are the only two numeric codes in the file.
        CTAVRO3DataStructs::SetNumericCode(CTAVRO3DataStructs::FindSpeciesBySymbol(d, "ABBA"), 5);
        CTAVRO3DataStructs::SetNumericCode(CTAVRO3DataStructs::FindSpeciesBySymbol(d, "ACRU"), 6);
    });
    open();
    // A mnemonic that reads like another species' symbol does not mislead the copy.
    CTAVRO3DataStructs::SetMnemonic(species("ABAM"), "ACRU");
    const QString mnemonicsBefore = species("ABBA")->mnemonic;
    fileDialogs.answers = {path};
    choose("Import numeric codes");
    ASSERT_EQ(fileDialogs.requests.size(), 1);
    // With no import made before, the dialog starts with the document's own file type, and that
    // type also leads the filter.
    EXPECT_EQ(fileDialogs.requests[0].start, "*.Tavro3");
    EXPECT_EQ(fileDialogs.requests[0].filter,
              "TAVRO-3 files(*.tavro3)|*.tavro3|VARNEK DEF files(*.def7; *.def)|*.def7;*.def|"
              "ZOL-3 files(*.zol3)|*.zol3||");
    EXPECT_EQ(species("ABBA")->numericCode, 5);
    EXPECT_EQ(species("ACRU")->numericCode, 6);
    // ABAM was given the mnemonic "ACRU" above. A copy that looked species up by code as well as
    // by symbol could have put 6 here. The 0 also shows that a species without a code in the file
    // loses its own.
    EXPECT_EQ(species("ABAM")->numericCode, 0);
    // Two entries remain, 5 and 6, so the numbers held before the import are gone from the lookup
    // too.
    EXPECT_EQ(data()->speciesByNumericCode.size(), 2);
    EXPECT_EQ(species("ABBA")->mnemonic, mnemonicsBefore);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(cell("ACRU", 4).trimmed(), "6");
    EXPECT_EQ(GetProfileString("settings", "import species codes extension"), "tavro3");
}

TEST_F(SpeciesImport, AFailedReadLeavesTheCodesAsTheyWere)
{
    // The four files cover a known extension with unreadable content for each of the three
    // formats, and one extension that the dialog's filter does not list.
    const QString broken = WriteTestFile(dir, "broken.tavro3", "not a document\n");
    const QString unknown = WriteTestFile(dir, "codes.txt", "ABBA 5\n");
    const QString def = WriteTestFile(dir, "codes.def7", "anything\n");
    const QString zol = WriteTestFile(dir, "codes.zol3", "anything\n");
    open();
    setCodes("ABBA", "BF", 12);
    const QStringList before = codes(data());
    for (const QString& path : {broken, unknown, def, zol}) {
        // Each file is tried for both kinds. Messages, flag and dialog answer are set anew each
        // time, so one pass cannot satisfy the checks of the next.
        for (const char* option : {"Import numeric codes", "Import mnemonic codes"}) {
            messages.shown.clear();
            doc.SetModifiedFlag(false);
            fileDialogs.answers = {path};
            choose(QString::fromLatin1(option));
            EXPECT_EQ(codes(data()), before) << path.toStdString() << option;
            EXPECT_FALSE(messages.shown.isEmpty()) << path.toStdString();
            // Marked as the choice of an action always marks it.
            EXPECT_TRUE(doc.IsModified());
        }
    }
    // Messages are cleared at the start of each pass, so this text belongs to the final one, the
    // .zol3 file. It would no longer match if another path were put last in the list.
    EXPECT_EQ(messages.shown.last().text,
              "Could not open file\nThe file is not a ZOL-3 data file: its first line is not 'ZOL-3 data file'.");
}

TEST_F(SpeciesImport, CancellingTheFileDialogChangesNoCodeButMarksTheDocument)
{
    open();
    const QStringList before = codes(data());
    // No path is queued, which the fixture's file dialog reports as a cancelled choice.
    choose("Import numeric codes");
    EXPECT_EQ(codes(data()), before);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SpeciesImport, DefinitionCodesStoreThroughTheSettersSoEachCodeHasOneHolder)
{
    // ABBA's default numeric code is taken by another species in the file.
    const QString def = writeDef("codes.def7", "mnemonic, qob",
                                 {"ACRU=rm, 316", "ABAM=BF, 11", "ACSA3=sm, 12"});
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> d(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    // ABBA gets the two codes that the file gives to others: BF goes to ABAM and 12 to ACSA3. The
    // reader is called on a separate object, without any view.
    CTAVRO3DataStructs::SetMnemonic(CTAVRO3DataStructs::FindSpeciesBySymbol(d.get(), "ABBA"), "BF");
    CTAVRO3DataStructs::SetNumericCode(CTAVRO3DataStructs::FindSpeciesBySymbol(d.get(), "ABBA"), 12);
    ASSERT_TRUE(CFormViewSpp::ReadDefSpeciesCodes(def, d.get()));
    auto* abba = CTAVRO3DataStructs::FindSpeciesBySymbol(d.get(), "ABBA");
    auto* abam = CTAVRO3DataStructs::FindSpeciesBySymbol(d.get(), "ABAM");
    auto* acsa = CTAVRO3DataStructs::FindSpeciesBySymbol(d.get(), "ACSA3");
    EXPECT_NE(abam->numericCode, 12);
    EXPECT_EQ(acsa->numericCode, 12);
    // Checks just that 12 has left ABBA, since ACSA3 now holds it.
    EXPECT_NE(abba->numericCode, 12);
    // The file has "sm" in lower case; the mnemonic is stored in capitals.
    EXPECT_EQ(acsa->mnemonic, "SM");
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(d.get(), "SM"), acsa);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(d.get(), "12"), acsa);
    // Every code has one holder: the maps agree with the fields.
    for (const auto& s : d->speciesList) {
        // Empty mnemonics and numbers of 0 mean no code and are skipped. If two species held the
        // same code, the map could point to just one of them and the check would fail for the
        // other.
        if (!s->mnemonic.isEmpty()) {
            EXPECT_EQ(d->speciesByMnemonic.value(s->mnemonic), s.get()) << s->symbol.toStdString();
        }
        if (s->numericCode > 0) {
            EXPECT_EQ(d->speciesByNumericCode.value(s->numericCode), s.get())
                << s->symbol.toStdString();
        }
    }
}

// An import from a sibling program's file says how many codes of the kind
// the file gives and that every other code of the kind goes back to the
// built-in set; No changes nothing, not even the modified state.
TEST_F(SpeciesImport, ReplacingEveryCodeOfAKindIsAskedFirst)
{
    // Digits count as numeric codes and letters as mnemonics, and a symbol that is not a known
    // species is not counted. 12 and 316 therefore make 2 numeric codes, "ro" makes 1 mnemonic
    // code, and the 5 of NOSUCH appears in neither number.
    const QString zol = writeZol("plants.zol3",
                                 {{"ABBA", "12"}, {"ACRU", "316"}, {"QURU", "ro"}, {"NOSUCH", "5"}});
    // The file gives ACRU a mnemonic; ABBA keeps the definition's own.
    const QString def = writeDef("codes.def7", "mnemonic", {"ACRU=RX"});
    open();
    // Codes of the user's own: 77 must survive each No and be replaced after Yes.
    setCodes("ABAM", "SF", 77);
    const QStringList before = codes(data());
    const struct
    {
        QString path;
        const char* option;
        const char* question;
    } cases[] = {
        {zol, "Import numeric codes",
         "The file holds 2 numeric codes.  Importing replaces every numeric code: each species "
         "the file does not name goes back to the built-in numeric code (or none).\n\n"
         "Import the numeric codes?"},
        {zol, "Import mnemonic codes",
         "The file holds 1 mnemonic code.  Importing replaces every mnemonic code: each species "
         "the file does not name goes back to the built-in mnemonic code (or none).\n\n"
         "Import the mnemonic codes?"},
        {def, "Import numeric codes",
         "The file holds no numeric codes.  Importing replaces every numeric code: each species "
         "the file does not name goes back to the built-in numeric code (or none).\n\n"
         "Import the numeric codes?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        messages.shown.clear();
        messages.answers = {Msg::IdNo};
        fileDialogs.answers = {c.path};
        choose(QString::fromLatin1(c.option));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.question);
        // The low four bits hold the choice of buttons; the mask drops the other flags, so the
        // check does not depend on them.
        EXPECT_EQ(messages.shown[0].flags & 0xF, int(Msg::YesNo));
        EXPECT_EQ(codes(data()), before);
        // The flag was cleared in open() and setCodes() does not set it, so a mark found here
        // would come from the declined import.
        EXPECT_FALSE(doc.IsModified());
    }

    // Yes: the file's codes, and the built-in ones for every other species.
    messages.answers = {Msg::IdYes};
    fileDialogs.answers = {zol};
    choose("Import numeric codes");
    EXPECT_EQ(species("ABBA")->numericCode, 12);
    EXPECT_EQ(species("ACRU")->numericCode, 316);
    // The file does not name ABAM, so its 77 gives way to the built-in value. The test does not
    // fix that value and checks just that 77 is gone. The mnemonic SF stays, being of the other
    // kind.
    EXPECT_NE(species("ABAM")->numericCode, 77);
    EXPECT_EQ(species("ABAM")->mnemonic, "SF");
    EXPECT_TRUE(doc.IsModified());
}

// An import from another document asks too: a user's own code stays on No.
TEST_F(SpeciesImport, ReplacingCodesFromADocumentIsAskedFirst)
{
    const QString path = writeDocument("codes.tavro3", [](CTAVRO3DataStructs* d) {
        CTAVRO3DataStructs::ClearMnemonics(d);
        CTAVRO3DataStructs::SetMnemonic(CTAVRO3DataStructs::FindSpeciesBySymbol(d, "ACRU"), "RM");
    });
    open();
    setCodes("ABAM", "ZZQ", 77);
    const QStringList before = codes(data());
    messages.answers = {Msg::IdNo};
    fileDialogs.answers = {path};
    choose("Import mnemonic codes");
    ASSERT_EQ(messages.shown.size(), 1);
    // The wording differs from that for the other formats: a document written now states that its
    // codes are complete, so species it leaves out end with no code instead of the built-in one.
    EXPECT_EQ(messages.shown[0].text,
              "The file holds 1 mnemonic code.  Importing replaces every mnemonic code: each "
              "other species is left without one.\n\nImport the mnemonic codes?");
    EXPECT_EQ(messages.shown[0].flags & 0xF, int(Msg::YesNo));
    EXPECT_EQ(codes(data()), before);
    EXPECT_EQ(cell("ABAM", 3), "ZZQ");
    EXPECT_FALSE(doc.IsModified());

    messages.answers = {Msg::IdYes};
    fileDialogs.answers = {path};
    choose("Import mnemonic codes");
    EXPECT_EQ(species("ACRU")->mnemonic, "RM");
    EXPECT_EQ(species("ABAM")->mnemonic, "");
    EXPECT_EQ(species("ABAM")->numericCode, 77);
    // With ACRU's code as the single entry, no old mnemonic can still be found through the lookup.
    EXPECT_EQ(data()->speciesByMnemonic.size(), 1);
    EXPECT_TRUE(doc.IsModified());
}

// An older document names only its few codes and the species it does not
// name keep the built-in ones: the question counts the file's codes and
// says so.
TEST_F(SpeciesImport, AnOlderDocumentsFewCodesAreCountedAndTheOthersGoBackToTheBuiltInOnes)
{
    // The three codes written are QACRU, QABBA and QQURU; all other mnemonics in the file are
    // empty.
    const QString path = writeDocument("old.tavro3", [](CTAVRO3DataStructs* d) {
        CTAVRO3DataStructs::ClearMnemonics(d);
        for (const char* symbol : {"ACRU", "ABBA", "QURU"})
            CTAVRO3DataStructs::SetMnemonic(CTAVRO3DataStructs::FindSpeciesBySymbol(d, symbol),
                                            QStringLiteral("Q") + QLatin1String(symbol));
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // A document written now contains this key. Taking its line out makes the file look like one
    // from before the key existed, for which absent codes mean "built-in" and not "none".
    const qsizetype key = text.indexOf("Species codes complete");
    ASSERT_GE(key, 0);
    // Finds the start of the key's line: the position after the newline before it, or 0 if there
    // is none, because lastIndexOf then gives -1. The removed length includes the closing newline;
    // a line from 100 with its newline at 130 loses 31 bytes.
    const qsizetype at = text.lastIndexOf('\n', key) + 1;
    text.remove(at, text.indexOf('\n', key) - at + 1);
    WriteTestFile(dir, "old.tavro3", text);

    open();
    // Read before the mnemonics are cleared, and required to be non-empty, since an empty value
    // would let the last check pass without anything having been restored.
    const QString builtIn = species("FAGR")->mnemonic;
    ASSERT_FALSE(builtIn.isEmpty());
    // FAGR now has no mnemonic in the document and none in the file, so finding one after the
    // import proves that it came from the built-in set.
    CTAVRO3DataStructs::ClearMnemonics(data());
    messages.answers = {Msg::IdYes};
    fileDialogs.answers = {path};
    choose("Import mnemonic codes");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The file holds 3 mnemonic codes.  Importing replaces every mnemonic code: each "
              "species the file does not name goes back to the built-in mnemonic code (or "
              "none).\n\nImport the mnemonic codes?");
    EXPECT_EQ(species("ACRU")->mnemonic, "QACRU");
    EXPECT_EQ(species("FAGR")->mnemonic, builtIn);
}

// A fill or a removal that would take away codes the species hold asks
// first; No keeps every code and leaves the document unmarked.
TEST_F(SpeciesView, AFillThatReplacesCodesAsksFirst)
{
    open();
    // In a new document this fill takes no species' code away, so it goes through without a
    // question.
    choose("Fill with TAVRO mnemonic codes");
    EXPECT_TRUE(messages.shown.isEmpty()) << "nothing to replace";
    setCodes("ACRU", "XX", 0);
    doc.SetModifiedFlag(false);
    const QStringList before = codes(data());
    messages.answers = {Msg::IdNo};
    choose("Fill with TAVRO mnemonic codes");
    ASSERT_EQ(messages.shown.size(), 1);
    // Codes that the fill would leave the same are not counted. Since the previous fill just XX
    // has been put in, which gives the count of 1 and makes ACRU the example named.
    EXPECT_EQ(messages.shown[0].text,
              "Fill with TAVRO mnemonic codes replaces 1 code that species hold now, such as the "
              "mnemonic code 'XX' of 'red maple'.  This cannot be undone.\n\nReplace the codes?");
    EXPECT_EQ(messages.shown[0].flags & 0xF, int(Msg::YesNo));
    EXPECT_EQ(codes(data()), before);
    EXPECT_EQ(cell("ACRU", 3), "XX");
    EXPECT_FALSE(doc.IsModified());

    messages.shown.clear();
    messages.answers = {Msg::IdNo};
    choose("Remove all numeric codes");
    ASSERT_EQ(messages.shown.size(), 1);
    // Just the beginning is compared, because the number that follows depends on how many numeric
    // codes the new document holds.
    EXPECT_TRUE(messages.shown[0].text.startsWith("Remove all numeric codes replaces ")) << messages.shown[0].text.toStdString();
    EXPECT_EQ(codes(data()), before);

    messages.answers = {Msg::IdYes};
    choose("Fill with TAVRO mnemonic codes");
    EXPECT_NE(species("ACRU")->mnemonic, "XX");
    EXPECT_TRUE(doc.IsModified());
}

// The error box is "ERROR:\n" and one "     - " item per error, nothing after.
TEST_F(SpeciesImport, DefinitionProblemsAreListedAndLeaveTheCodes)
{
    const QString def = WriteTestFile(dir, "codes.def7", "[Header]\nFile type=varnek def7\n");
    open();
    const QStringList before = codes(data());
    fileDialogs.answers = {def};
    choose("Import mnemonic codes");
    // Exactly one box: after the error the import stops and does not go on to ask about replacing
    // codes.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "ERROR:\n     - The file is not recognized as a VARNEK DEF7 file");
    EXPECT_EQ(codes(data()), before);
}

TEST_F(SpeciesImport, ZolUserCodesGoToTheirKindAndReplaceTheImportedKindOnly)
{
    const QString zol = writeZol("plants.zol3",
                                 {{"ABBA", "bf"}, {"ACRU", "316"}, {"ABAM", ""}, {"NOSUCH", "ZZ"}});
    open();
    CTAVRO3DataStructs::ClearNumericCodes(data());
    CTAVRO3DataStructs::ClearMnemonics(data());
    // SF is neither in the file nor, as the check below shows, ABAM's built-in mnemonic, so it
    // must be gone after the import.
    setCodes("ABAM", "SF", 0);
    fileDialogs.answers = {zol};
    choose("Import mnemonic codes");
    // Mnemonics now as the temporary object held them: its defaults, with BF
    // given to ABBA by the file.
    EXPECT_EQ(species("ABBA")->mnemonic, "BF");
    // The file does hold 316 for ACRU, but mnemonics were chosen, so the number is left out until
    // the second import.
    EXPECT_EQ(species("ACRU")->numericCode, 0);
    EXPECT_EQ(species("ABAM")->mnemonic, "");
    EXPECT_EQ(GetProfileString("settings", "import species codes extension"), "zol3");

    fileDialogs.answers = {zol};
    choose("Import numeric codes");
    EXPECT_EQ(species("ACRU")->numericCode, 316);
    // The extension kept from the first import sets the start pattern of the next dialog and moves
    // its file type to the front of the filter.
    EXPECT_EQ(fileDialogs.requests.last().start, "*.zol3");
    EXPECT_TRUE(fileDialogs.requests.last().filter.startsWith("ZOL-3 files(*.zol3)|*.zol3|"));
}

// The view's readers and the importers give the same codes and the same
// messages on the same file: a code too large for a number, a file that is
// not read, a definition with codes and one that is refused.
TEST_F(SpeciesImport, TheViewsReadersGiveTheImportersCodesAndMessages)
{
    using D = CTAVRO3DataStructs;
    // The three codes show how user codes are read: 99999999999 does not fit a number, "0042" is a
    // number with leading zeros, and "ab" is a mnemonic.
    const QString overflow = writeZol("overflow.zol3",
                                      {{"ACRU", "99999999999"}, {"ACSA3", "0042"}, {"FAGR", "ab"}});
    // The path is not created, which gives the case of a file that cannot be opened.
    const QString missing = dir.filePath("missing.zol3");
    const QString def = writeDef("codes.def7", "mnemonic, qob", {"ACRU=RX, 316", "ABBA=BF, 12"});
    const QString badDef = WriteTestFile(dir, "bad.def7", "[Header]\nFile type=VARNEK DEF6\n");
    for (const QString& path : {overflow, missing, def, badDef}) {
        SCOPED_TRACE(path.toStdString());
        const bool zol = path.endsWith(".zol3");
        // Two separate objects with the same starting codes, so a difference afterwards comes from
        // the readers and not from one running on the result of the other.
        std::unique_ptr<D, void (*)(D*)> byView(D::Create(), D::Delete);
        std::unique_ptr<D, void (*)(D*)> byImporter(D::Create(), D::Delete);
        messages.shown.clear();
        SpeciesCodeCounts viewCounts;
        SpeciesCodeCounts importerCounts;
        QStringList expected;
        bool viewOk = false;
        bool importerOk = false;
        // The importers return their problems while the view's readers show them, so the expected
        // boxes are built here from the returned lists. For .zol3 files errors are joined without
        // a heading, and warnings get a heading and a limit of 25; a refused definition gets the
        // "ERROR:" list.
        if (zol) {
            viewOk = CFormViewSpp::ReadZolSpeciesCodes(path, byView.get(), &viewCounts);
            const ReadProblems p = ImportZol3SpeciesCodes(byImporter.get(), path, &importerCounts);
            importerOk = p.ok();
            if (!p.ok())
                expected << p.errors.join(u'\n');
            else if (!p.warnings.isEmpty())
                expected << ProblemListText("WARNINGS:\n", p.warnings, 25);
        } else {
            viewOk = CFormViewSpp::ReadDefSpeciesCodes(path, byView.get(), &viewCounts);
            const VarnekReadResult r =
                CVarnek7File::ImportDefCodes(path, byImporter.get(), &importerCounts);
            importerOk = r.read;
            if (!r.read)
                expected << ProblemListText(QStringLiteral("ERROR:\n"), r.errors, -1, false);
        }
        EXPECT_EQ(viewOk, importerOk);
        EXPECT_EQ(codes(byView.get()), codes(byImporter.get()));
        EXPECT_EQ(viewCounts.mnemonic, importerCounts.mnemonic);
        EXPECT_EQ(viewCounts.numeric, importerCounts.numeric);
        QStringList shown;
        for (const auto& m : messages.shown)
            shown << m.text;
        // Compares the number and order of the boxes as well as their text, so an extra message on
        // a successful read also fails.
        EXPECT_EQ(shown, expected);
    }
    // The overflow: skipped with its line named, the species keeps its code.
    std::unique_ptr<D, void (*)(D*)> d(D::Create(), D::Delete);
    const int before = D::FindSpeciesBySymbol(d.get(), "ACRU")->numericCode;
    messages.shown.clear();
    ASSERT_TRUE(CFormViewSpp::ReadZolSpeciesCodes(overflow, d.get()));
    EXPECT_EQ(D::FindSpeciesBySymbol(d.get(), "ACRU")->numericCode, before);
    // "0042" is stored as 42, so leading zeros do not make the code a mnemonic.
    EXPECT_EQ(D::FindSpeciesBySymbol(d.get(), "ACSA3")->numericCode, 42);
    ASSERT_EQ(messages.shown.size(), 1);
    // The number is the line of the code itself: four header lines, then the section line, the
    // symbol and the user code of the first plant. The read still counts as successful.
    EXPECT_EQ(messages.shown[0].text,
              "WARNINGS:\n     - Line 7: the code '99999999999' of 'ACRU' is too large for a "
              "numeric code and was skipped\n");
    // A file that is not read says so and nothing more.
    messages.shown.clear();
    EXPECT_FALSE(CFormViewSpp::ReadZolSpeciesCodes(missing, d.get()));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Could not open file");
}

}  // namespace
