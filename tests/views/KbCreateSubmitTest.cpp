/*
 * Drives the knowledgebase view by control id and checks two flows: adding a knowledgebase to the
 * document, and submitting one as an HTML page. Creation tests start on the "+Add+" tab, pick a
 * source (empty, expert, copy or import) and then click 1011, which creates from the chosen source
 * or says what is still needed. Submission tests work inside a modal dialog, so their steps are
 * queued before the click that opens it. The outcome is read from the document's data, the tabs,
 * the profile and the fixture's records of messages, file dialogs and opened pages.
 */
#include "KbViewFixture.h"
#include "Ink.h"

#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/TabCtrlPlus.h"
#include "model/RecordRef.h"
#include "views/common/ImportReaders.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbSubmit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// A readable document with zero counts: importing it succeeds but offers nothing to choose, which
// is a different case from a cancelled dialog or an unreadable file.
const char* const kNoKnowledgebases =
    "[Heading]\nFile Type=\"TAVRO-3\"\nVersion=\"1.1.0\"\nKnowledgebase count=0\nStand count=0\n";

}  // namespace

// Puts each creation test on the "+Add+" tab, where the source buttons and the create button 1011
// are used.
class KbCreate : public KbView
{
protected:
    void SetUp() override
    {
        KbView::SetUp();
        // The tab's index equals the number of knowledgebases. The test document opens with one,
        // so "+Add+" stands at 1; a test that has created another must select 2.
        ASSERT_TRUE(view->GetTabs()->SelectTab(1));  // "+Add+"
    }
};

TEST_F(KbCreate, NewEmptyKnowledgebaseTakesTheNextNumber)
{
    // Two knowledgebases added straight to the data make three with the opened one, so the view's
    // own becomes the fourth and is named "Knowledgebase 4". A number taken from anything but the
    // current count would show here.
    CTAVRO3DataStructs::NewKnowledgebase(data());
    CTAVRO3DataStructs::NewKnowledgebase(data());
    EXPECT_TRUE(view->GetDlgItem(1014)->isVisible());
    Click(1014);
    Click(1011);
    ASSERT_EQ(data()->knowledgebases.size(), 4u);
    EXPECT_EQ(Kb(3)->name, "Knowledgebase 4");
    EXPECT_EQ(view->GetCurrentKnowledgebase(), Kb(3));
    EXPECT_EQ(view->GetTabs()->tabText(view->GetTabs()->currentIndex()), "Knowledgebase 4");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(KbCreate, ExpertKnowledgebases)
{
    // Missing file: said, and tried again on the next click.
    Click(1032);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "ERROR: could not find expert knowledgebase file (" +
                                          dir.filePath("prog/expert.TAVRO3") + ").  ");
    // With no expert data loaded, the create button reports the failed opening instead of asking
    // for a selection.
    Click(1011);
    EXPECT_EQ(messages.shown.last().text, "The expert knowledgebase file could not be opened");

    InstallExpertFile();
    messages.shown.clear();
    // The failure above was not remembered: the same button now finds the installed file without
    // the view being reopened.
    Click(1032);
    EXPECT_TRUE(messages.shown.isEmpty()) << Shown().join("\n").toStdString();
    ASSERT_NE(view->GetExpertData(), nullptr);
    CGridCtrlPlus* source = view->GetSourceGrid();
    // Row 0 holds the headings, so grid row n stands for knowledgebases[n - 1].
    ASSERT_EQ(source->GetRowCount(), 1 + int(view->GetExpertData()->knowledgebases.size()));
    EXPECT_EQ(source->GetItemText(0, 1), "Knowledgebase");
    EXPECT_EQ(source->GetItemText(0, 2), "Description");
    EXPECT_EQ(source->GetItemText(1, 1), "Upland oak-hickory");
    // Descriptions store their line breaks as <BR>; the grid shows them on one line, joined by a
    // semicolon and two spaces.
    EXPECT_FALSE(source->GetItemText(1, 2).contains("<BR>"));
    EXPECT_TRUE(source->GetItemText(1, 2).contains(";  "));

    // Several candidates are listed and none is chosen yet, so creating has to ask for a choice
    // first.
    Click(1011);
    EXPECT_EQ(messages.shown.last().text,
              "Select a knowledgebase to copy from the table below by double-clicking a row");
    // Double click chooses, a second one unchooses.
    QRect cell;
    ASSERT_TRUE(source->GetCellRect(2, 1, &cell));
    QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_EQ(view->GetSourceKnowledgebase()->name, "Northern hardwood");
    // Image 0 marks the chosen row and -1 means no image, so the mark has to follow the source
    // pointer both ways.
    EXPECT_EQ(source->GetItemImage(2, 0), 0);
    QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_EQ(source->GetItemImage(2, 0), -1);
    // The third double click chooses the row again; without it the create button below would have
    // no source.
    QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cell.center());

    Click(1011);
    ASSERT_EQ(data()->knowledgebases.size(), 2u);
    EXPECT_EQ(Kb(1)->name, "Northern hardwood");
    // Grid row 2 was chosen, which is index 1 in the expert data.
    EXPECT_EQ(Kb(1)->rows.size(), view->GetExpertData()->knowledgebases[1]->rows.size());
    // The copy's species are the document's own.
    EXPECT_EQ(Kb(1)->rows[0]->species->owner, data());
    // Creating uses up the choice, so a second click on 1011 cannot silently make another copy,
    // while the loaded expert file stays available.
    EXPECT_EQ(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_NE(view->GetExpertData(), nullptr);  // kept for more
}

TEST_F(KbCreate, CopyOfAKnowledgebaseWithoutName)
{
    // With no name to copy, the new knowledgebase falls back to the numbering: one exists, so the
    // copy becomes number 2. Its rows are still copied in full.
    Kb(0)->name.clear();
    Click(1015);
    // One candidate is chosen at once.
    EXPECT_EQ(view->GetSourceKnowledgebase(), Kb(0));
    Click(1011);
    ASSERT_EQ(data()->knowledgebases.size(), 2u);
    EXPECT_EQ(Kb(1)->name, "Knowledgebase 2");
    EXPECT_EQ(Kb(1)->rows.size(), Kb(0)->rows.size());
}

// The list of knowledgebases to start from shows their names as written.
TEST_F(KbCreate, TheSourceListShowsAmpersandsInNames)
{
    // The two names differ by the ampersand alone. If painting took it as a shortcut mark it would
    // vanish and both texts would end at the same column; if it were read as an HTML entity, the
    // first name would come out shorter.
    Kb(0)->name = "Tom &amp; Jerry";
    CTAVRO3DataStructs::NewKnowledgebase(data())->name = "Tom amp; Jerry";
    Click(1015);
    CGridCtrlPlus* source = view->GetSourceGrid();
    ASSERT_EQ(source->GetItemText(1, 1), "Tom &amp; Jerry");
    // The stored text was checked above, but it cannot show what is painted, so the ink itself is
    // measured from a picture of the grid.
    const QImage image = source->viewport()->grab().toImage();
    QRect with;
    QRect without;
    ASSERT_TRUE(source->GetCellRect(1, 1, &with));
    ASSERT_TRUE(source->GetCellRect(2, 1, &without));
    const int ampersand = source->fontMetrics().horizontalAdvance(QLatin1Char('&'));
    // Both measures start at their own cell's left edge, so the rows compare directly. Half an
    // ampersand's width is enough to tell a drawn one from a missing one, and leaves room for
    // blank space around the glyph.
    EXPECT_GT(InkRight(image, with), InkRight(image, without) + ampersand / 2);
}

TEST_F(KbCreate, ImportByExtension)
{
    // The remembered extension sets the file dialog's start.
    WriteProfileString("settings", "import knowledgebase extension", "dat");
    // No answer is queued, so the file dialog acts as cancelled. The request is still recorded,
    // which lets its start pattern and filter be checked.
    Click(1016);  // cancelled
    ASSERT_EQ(fileDialogs.requests.size(), 1);
    EXPECT_EQ(fileDialogs.requests[0].start, "*.txt;*.dat");
    EXPECT_TRUE(fileDialogs.requests[0].filter.startsWith("ASCII flat files files(*.dat; *.txt)|*.dat;*.txt|"))
        << fileDialogs.requests[0].filter.toStdString();
    EXPECT_EQ(GetWindowText(view->GetDlgItem(1018)), "");
    Click(1011);
    EXPECT_EQ(messages.shown.last().text,
              "A file was not opened- click 'Import knowledgebase from ' again to select a file");

    // A document without knowledgebases.
    fileDialogs.answers = {WriteTestFile(dir, "none.TAVRO3", kNoKnowledgebases)};
    Click(1016);
    EXPECT_EQ(GetProfileString("settings", "import knowledgebase extension"), "TAVRO3");
    // The start pattern was settled before the file was picked, so this request still shows the
    // old extension. The newly remembered one appears at the next import.
    EXPECT_EQ(fileDialogs.requests.last().start, "*.txt;*.dat");
    Click(1011);
    EXPECT_EQ(messages.shown.last().text,
              "There were no knowledgebase records in the file- click 'Import knowledgebase from ' again to select a file");

    // A document with one: chosen at once, created without a double click.
    fileDialogs.answers = {TestDataPath("reports/kb_expert.tavro3")};
    Click(1016);
    EXPECT_EQ(fileDialogs.requests.last().start, "*.TAVRO3");
    EXPECT_EQ(GetWindowText(view->GetDlgItem(1018)), TestDataPath("reports/kb_expert.tavro3"));
    ASSERT_NE(view->GetSourceKnowledgebase(), nullptr);
    Click(1011);
    ASSERT_EQ(data()->knowledgebases.size(), 2u);
    EXPECT_EQ(Kb(1)->name, "Upland oak expert");

    // The older formats are not read yet: they say so and create nothing.
    ASSERT_TRUE(view->GetTabs()->SelectTab(2));
    for (const char* name : {"old.qkb", "flat.txt", "other.csv"}) {
        messages.shown.clear();
        fileDialogs.answers = {WriteTestFile(dir, name, "x")};
        Click(1016);
        ASSERT_EQ(messages.shown.size(), 1) << name;
        EXPECT_TRUE(messages.shown[0].text.contains("cannot be read yet")) << name;
        // The failed import must also drop the knowledgebase chosen from the previous file, or
        // this click would create a second "Upland oak expert".
        Click(1011);
        EXPECT_EQ(messages.shown.last().text,
                  "There were no knowledgebase records in the file- click 'Import knowledgebase from ' again to select a file");
    }
    EXPECT_EQ(data()->knowledgebases.size(), 2u);
}

// The view's readers are used by extension.
TEST_F(KbCreate, TheViewsReadersAreUsedByExtension)
{
    QStringList calls;
    readers.oldKb = [&](const QString& path, CTAVRO3DataStructs* into) {
        calls.append("old " + BaseFileName(path));
        CTAVRO3DataStructs::NewKnowledgebase(into)->name = "From qkb";
        return true;
    };
    readers.kbFlat = [&](const QString& path, CTAVRO3DataStructs*) {
        calls.append("flat " + BaseFileName(path));
        return true;
    };
    // Answers are used one per import. The capital "QKB" shows that the extension is matched
    // without regard to case, and "dat" goes to the flat reader.
    fileDialogs.answers = {WriteTestFile(dir, "a.QKB", "x"), WriteTestFile(dir, "b.dat", "x")};
    Click(1016);
    Click(1016);
    EXPECT_EQ(calls, QStringList({"old a.QKB", "flat b.dat"}));
}

// ---------------------------------------------------------------------------
// Submission

class KbSubmit : public KbView
{
protected:
    // Runs the dialog from the view's Submit button; act works on the open dialog.
    void RunSubmit(std::function<void(CDialogKbSubmit*)> act)
    {
        // The click below does not return until the modal dialog closes, so the work has to be
        // queued first; the dialog's own event loop then runs it. Queued after the click, it would
        // never reach an open dialog.
        QTimer::singleShot(0, [act] {
            auto* dlg = qobject_cast<CDialogKbSubmit*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            act(dlg);
            // A refused OK, or an ASSERT that leaves act early, keeps the dialog open. Cancelling
            // it ends the modal loop, so the click returns and the test can go on.
            if (dlg->isVisible())
                dlg->OnCancel();
        });
        Click(1153);
    }
    // Supplies what the dialog does not bring along: the submitter, the contact, the explanation
    // and the output path. It overwrites those fields, so a test makes its own changes after
    // calling it.
    static void Fill(CDialogKbSubmit* dlg, const QString& output)
    {
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(1016))->setText("A. Forester");
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(1017))->setText("555-0100");
        qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(1018))->setPlainText("Remeasured plots.");
        // The path is set in the member, which avoids the file dialog behind the button;
        // UpdateData(false) then carries it to the controls.
        dlg->m_outputPath = output;
        dlg->UpdateData(false);
    }
};

TEST_F(KbSubmit, WritesThePageWithTheNewNameThenRenames)
{
    const QString out = dir.filePath("submit.html");
    RunSubmit([&](CDialogKbSubmit* dlg) {
        EXPECT_EQ(GetWindowText(dlg->GetDlgItem(1012)), "Upland oak");
        EXPECT_EQ(GetWindowText(dlg->GetDlgItem(1159)), "Model keeper (placeholder)");
        EXPECT_EQ(GetWindowText(dlg->GetDlgItem(1082)),
                  "<--- click here to specify output HTML file for the report");
        Fill(dlg, out);
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(1012))->setText("Upland oak, revised");
        dlg->OnOK();
    });
    ASSERT_EQ(shell.opened, QStringList({out}));
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The name stands on the page twice: in bold for the reader, and in the document text as a
    // quoted value ending in CR LF. Both must carry the new name, although the knowledgebase is
    // renamed only once the page is written.
    EXPECT_TRUE(html.contains("Name: <B>Upland oak, revised</B>"));
    EXPECT_TRUE(html.contains("Name=\"Upland oak, revised\"\r\n"));
    EXPECT_TRUE(html.contains("kb-keeper@example.org and kb-review@example.org"));
    EXPECT_EQ(Kb(0)->name, "Upland oak, revised");
    EXPECT_EQ(view->GetTabs()->tabText(0), "Upland oak, revised");
    EXPECT_TRUE(doc->IsModified());
    // The submitter is remembered.
    EXPECT_EQ(GetProfileString("settings", "submission author"), "A. Forester");
    EXPECT_EQ(GetProfileString("settings", "submission contact"), "555-0100");
}

// Lines typed into the explanation stay lines on the page.
TEST_F(KbSubmit, ExplanationKeepsItsLineBreaksOnThePage)
{
    const QString out = dir.filePath("lines.html");
    RunSubmit([&](CDialogKbSubmit* dlg) {
        Fill(dlg, out);
        auto* explanation = qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(1018));
        // Real key presses are used from here, so Return has to reach the text field as a line
        // break and not press the dialog's default button.
        explanation->clear();
        explanation->setFocus();
        QTest::keyClicks(explanation, "Remeasured plots.");
        QTest::keyClick(explanation, Qt::Key_Return);
        QTest::keyClicks(explanation, "Two new <sites>.");
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The typed break becomes <BR> while the typed angle brackets are escaped, so "<sites>"
    // appears as text. Escaping has to come before the break is inserted, or the <BR> would be
    // escaped too.
    EXPECT_TRUE(html.contains(
        "Explanation/Justification: <B>Remeasured plots.<BR>Two new &lt;sites&gt;.</B><BR>"))
        << html.toStdString();
}

// The page shows every character; its document text cannot, and the dialog
// names the fields that lost characters there.
TEST_F(KbSubmit, NamesFieldsThatLoseCharactersInTheDocumentText)
{
    const QString out = dir.filePath("forest.html");
    RunSubmit([&](CDialogKbSubmit* dlg) {
        Fill(dlg, out);
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(1012))->setText(QString::fromUtf8("\u68ee oak"));
        // Messages are counted from here, so exactly one must come from OK itself.
        const int before = int(messages.shown.size());
        dlg->OnOK();
        ASSERT_EQ(int(messages.shown.size()), before + 1);
        EXPECT_TRUE(messages.shown.last().text.startsWith("The page was written, but"));
        // The list ends with the name right after the blank line, so no other field is reported.
        EXPECT_TRUE(messages.shown.last().text.endsWith("\n\n     - Knowledgebase name"));
    });
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // U+68EE is 26862 in decimal, so the page keeps the character as a numeric reference, while
    // the document text can only hold a question mark. The knowledgebase itself keeps the real
    // character.
    EXPECT_TRUE(html.contains("Name: <B>&#26862; oak</B>"));
    EXPECT_TRUE(html.contains("Name=\"? oak\"\r\n"));
    EXPECT_EQ(Kb(0)->name, QString::fromUtf8("\u68ee oak"));
}

// A page that cannot be written is said, and nothing changes.
TEST_F(KbSubmit, FailedWriteKeepsTheDialogAndTheKnowledgebase)
{
    // The parent folder does not exist, so the file cannot be opened for writing.
    const QString out = dir.filePath("no such folder/submit.html");
    bool stayedOpen = false;
    RunSubmit([&](CDialogKbSubmit* dlg) {
        Fill(dlg, out);
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(1012))->setText("Renamed");
        dlg->OnOK();
        // Noted inside the callback, because RunSubmit cancels a dialog that is still open and its
        // state would be lost afterwards.
        stayedOpen = dlg->isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().text.contains(out)) << messages.shown.last().text.toStdString();
    EXPECT_TRUE(shell.opened.isEmpty());
    // The rename must wait for a successful write; done earlier, it would leave "Renamed" in the
    // document with no page to go with it.
    EXPECT_EQ(Kb(0)->name, "Upland oak");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(KbSubmit, OkChecksInOrder)
{
    // Each case spoils one thing in an otherwise complete form, so the single message shows which
    // check stopped OK. The focus may go to another control than the one spoiled: a missing path
    // sends it to button 1081, a missing expert to list 1157.
    const struct
    {
        int clear;  // control emptied (0: none), or the recipients / mode cases
        const char* message;
        int focus;
    } cases[] = {
        {1012, "Enter a name for the knowledgebase", 1012},
        {1015, "Enter a description for the knowledgebase", 1015},
        {1037, "Select the existing expert knowledgebase you are proposing to replace", 1157},
        {1159, "Select the people you wish to send this request to", 1159},
        {1082, "Use the <File> button to specify an output HTML file", 1081},
        {1016, "Please enter your name so we can contact you with any questions we have about your proposed changes.  ", 1016},
        {1017, "Please enter contact information (i.e. phone number, email, etc.) in case we need to get in touch with any questions we have about your proposed changes.  ", 1017},
        {1018, "Please enter a brief explanation or justification (i.e. recent research, personal observations, etc.) for your changes.  ", 1018},
    };
    // Needed for the 1037 case: without the expert file the dialog falls back to the "new" mode
    // and the check for a chosen expert is not reached.
    InstallExpertFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RunSubmit([&](CDialogKbSubmit* dlg) {
            Fill(dlg, dir.filePath("p.html"));
            if (c.clear == 1037) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(1037)), Qt::LeftButton);
                EXPECT_TRUE(dlg->GetDlgItem(1157)->isEnabled());
                // The list is not in the order of the source grid, whose first row is "Upland
                // oak-hickory", so entries should be looked up by text and not by index.
                EXPECT_EQ(qobject_cast<QComboBox*>(dlg->GetDlgItem(1157))->itemText(0), "Aspen-birch");
            } else if (c.clear == 1159) {
                // Clicking both recipients takes their ticks away, leaving nobody to send to.
                QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(1159)), Qt::LeftButton);
                QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(1160)), Qt::LeftButton);
            } else if (c.clear == 1082) {
                dlg->m_outputPath.clear();
                dlg->UpdateData(false);
            } else if (auto* e = qobject_cast<QLineEdit*>(dlg->GetDlgItem(c.clear))) {
                e->clear();
            } else {
                // A field that is not a line edit is taken to be a multi-line one, so a new case
                // with another kind of control needs a branch of its own.
                qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(c.clear))->clear();
            }
            messages.shown.clear();
            dlg->OnOK();
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(dlg->focusWidget(), dlg->GetDlgItem(c.focus));
        });
    }
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(KbSubmit, ReplacementComparesWithTheChosenExpert)
{
    // Without the expert file the mode goes back to new.
    RunSubmit([&](CDialogKbSubmit* dlg) {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(1037)), Qt::LeftButton);
        // The mode has to return to 0 along with the message, or OK would go on to ask for an
        // expert that cannot be listed.
        EXPECT_EQ(dlg->m_mode, 0);
        EXPECT_TRUE(messages.shown.last().text.startsWith("ERROR: could not find expert knowledgebase file ("));
    });
    InstallExpertFile();
    const QString out = dir.filePath("replace.html");
    RunSubmit([&](CDialogKbSubmit* dlg) {
        Fill(dlg, out);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(1037)), Qt::LeftButton);
        auto* combo = qobject_cast<QComboBox*>(dlg->GetDlgItem(1157));
        const int i = combo->findText("Upland oak-hickory");
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand to make the dialog take up the choice.
        emit combo->activated(i);
        EXPECT_EQ(combo->currentText(), "Upland oak-hickory");
        dlg->OnOK();
    });
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("<H1>Modify the existing 'Upland oak-hickory' knowledgebase</H1>"));
    // A replacement shows the expert's name struck out beside the submitted one.
    EXPECT_TRUE(html.contains("Name: <STRIKE>Upland oak-hickory</STRIKE>   <B>Upland oak</B>"));
}

// A knowledgebase deleted, or the document's data replaced, while the species
// dialog or the submission dialog is open is not written by the dialog's OK.
TEST_F(KbSubmit, AKnowledgebaseGoneWhileADialogIsOpenIsNotWritten)
{
    const QString path = TestDataPath("reports/small.tavro3");
    const QString out = dir.filePath("gone.html");
    for (const bool submit : {false, true}) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << (submit ? "submission" : "species") << " dialog, "
                                            << (replaced ? "data replaced" : "knowledgebase deleted"));
            // Each of the four rounds destroys what it works on, so the document is opened afresh.
            Open(path);
            const int rank = Kb(0)->rowsBySymbol.value("ACRU")->smSeedRank;
            // Takes the knowledgebase away under the open dialog. In the replaced case the same
            // file is loaded again, so equal names and symbols exist in new objects, and a dialog
            // that looked its target up by name would write to the wrong one.
            const auto lose = [&] {
                if (replaced)
                    ASSERT_TRUE(doc->OnOpenDocument(path));
                else
                    CTAVRO3DataStructs::DeleteKnowledgebase(Kb(0), true);
            };
            if (submit) {
                RunSubmit([&](CDialogKbSubmit* dlg) {
                    Fill(dlg, out);
                    qobject_cast<QLineEdit*>(dlg->GetDlgItem(1012))->setText("Renamed");
                    lose();
                    messages.shown.clear();
                    dlg->OnOK();
                    // Unlike a failed check, this closes the dialog, since no correction could
                    // make OK succeed.
                    EXPECT_FALSE(dlg->isVisible());
                    EXPECT_EQ(Shown(), QStringList(
                        {"The knowledgebase is no longer in the document; nothing was written."}));
                });
                // Both submission rounds use the same path, so a page written in either would be
                // found here.
                EXPECT_FALSE(QFile::exists(out));
                EXPECT_TRUE(shell.opened.isEmpty());
            } else {
                QTimer::singleShot(0, [&] {
                    auto* dlg = qobject_cast<CDialogKbSpecies*>(QApplication::activeModalWidget());
                    ASSERT_NE(dlg, nullptr);
                    // Gives a rank from 1 to 8 that differs from the present one: 3 becomes 4, and
                    // 8 becomes 1. A wrongful write would therefore show in the comparison below.
                    dlg->m_row.smSeedRank = rank % 8 + 1;
                    // Looked up before the data goes, so OK is left holding a ticked species whose
                    // owner may no longer exist. Had it been added, the reloaded knowledgebase
                    // would have more than its five rows.
                    dlg->m_checked.insert(CTAVRO3DataStructs::FindSpeciesBySymbol(data(), "ACSA3"), true);
                    lose();
                    dlg->OnOK();
                });
                view->OnEditSpeciesParameters(RowOf("red maple"), 0);
            }
            // The loss itself goes through the data or a fresh load and leaves the flag clear, so
            // a set flag would mean the dialog wrote something.
            EXPECT_FALSE(doc->IsModified());
            if (replaced) {
                ASSERT_EQ(data()->knowledgebases.size(), 1u);
                EXPECT_EQ(Kb(0)->name, "Upland oak");
                EXPECT_EQ(Kb(0)->rows.size(), 5u);
                EXPECT_EQ(Kb(0)->rowsBySymbol.value("ACRU")->smSeedRank, rank);
                EXPECT_EQ(view->GetCurrentKnowledgebase(), Kb(0));
                EXPECT_EQ(view->GetTabs()->tabText(0), "Upland oak");
            } else {
                EXPECT_TRUE(data()->knowledgebases.empty());
                EXPECT_EQ(view->GetCurrentKnowledgebase(), nullptr);
            }
            // One tab per knowledgebase plus "+Add+": two after the reload, one after the
            // deletion.
            EXPECT_EQ(view->GetTabs()->count(), replaced ? 2 : 1);
        }
    }
}
