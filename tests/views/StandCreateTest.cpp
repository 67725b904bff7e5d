// The stand view's "+Add+" tab: a new stand, a copy of a stand of the
// document, and a copy of a stand read from a file.

#include "StandFixture.h"
#include "Ink.h"

#include "platform/Profile.h"
#include "views/FileReaders.h"
#include "views/ReaderBoxes.h"

#include <QAbstractButton>
#include <QDateEdit>

namespace {

// Adds what these tests share to the stand fixture: reaching the last tab, reading the source grid
// as plain lists and making a document file to import. Row 0 of the source grid is its header, so
// stand number n of the list is in row n.
struct StandCreate : StandFixture
{
    // Shows the "+Add+" tab.
    void openAddTab()
    {
        // open() clears the modified flag once the view is up, so stands added before this call do
        // not count as changes and a later IsModified() tells only of work done in the view.
        open();
        clickTab(standTabs(), standTabs()->count() - 1);
        // The last tab belongs to no stand. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(view->GetCurrentStand(), nullptr);
    }
    CGridCtrlPlus* source() const { return view->GetSourceGrid(); }
    void dblClickSourceRow(int row)
    {
        QRect cell;
        // GetCellRect gives the cell's place in the viewport, which is why the double-click goes
        // to the viewport and not to the grid widget itself.
        ASSERT_TRUE(source()->GetCellRect(row, 1, &cell));
        QTest::mouseDClick(source()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList listed() const
    {
        QStringList names;
        // Starting at 1 passes over the header, so a grid with nothing but its header gives an
        // empty list.
        for (int r = 1; r < source()->GetRowCount(); ++r)
            names << source()->GetItemText(r, 1);
        return names;
    }
    QList<int> images() const
    {
        // Column 0 carries the mark of the chosen row: image 0 if chosen, -1 if not. For two
        // stands {-1, 0} means that the second is chosen.
        QList<int> out;
        for (int r = 1; r < source()->GetRowCount(); ++r)
            out << source()->GetItemImage(r, 0);
        return out;
    }
    // A document file with stands of the given names, each with one plot of
    // two rows of balsam fir.
    QString writeStands(const QString& name, const QStringList& stands)
    {
        // Delete is the counterpart of Create, so it is given as the deleter; the document is then
        // released once the file is written.
        std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> file(
            CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
        for (const QString& n : stands) {
            TAVRO3_StandStruct* s = CTAVRO3DataStructs::NewStand(file.get());
            s->name = n;
            s->siteClass = 3;
            TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(s);
            for (int i = 0; i < 2; ++i) {
                TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
                // The species is looked up in the new document and not with species(), which would
                // give a pointer into the fixture's document.
                obs->species = CTAVRO3DataStructs::FindSpeciesBySymbol(file.get(), "ABBA");
                obs->smSeed = 4 + i;
            }
        }
        const QString path = dir.filePath(name);
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this
        // one returns the path.
        EXPECT_TRUE(CTAVRO3DataStructs::WriteDataFile(file.get(), path));
        return path;
    }
};

TEST_F(StandCreate, ANewStandIsNamedByItsPlaceAndShown)
{
    addStand({1});
    addStand({1});
    openAddTab();
    // Creating an empty stand is the preset choice. The source grid then shows its header alone,
    // although the document has two stands that could be copied.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(item(1036))->isChecked());
    EXPECT_EQ(source()->GetRowCount(), 1);
    EXPECT_EQ(source()->GetItemText(0, 1), "Stands");
    click(1039);
    ASSERT_EQ(data()->stands.size(), 3u);
    TAVRO3_StandStruct* made = data()->stands.back().get();
    // The name is the stand's place counted from 1: two stands exist, so the third is "Stand 3".
    // Its tab has index 2, counted from 0, and takes the place where the add tab was.
    EXPECT_EQ(made->name, "Stand 3");
    EXPECT_EQ(made->siteClass, 2);
    EXPECT_EQ(view->GetCurrentStand(), made);
    EXPECT_EQ(standTabs()->currentIndex(), 2);
    EXPECT_EQ(standTabs()->tabText(2), "Stand 3");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The copy list shows names as they are: "&" is text, not an access-key
// mark, so the name with "&" is drawn wider than the same name without it.
TEST_F(StandCreate, TheCopyListShowsAmpersandsInNames)
{
    addStand({1})->name = "Tom &amp; Jerry";
    addStand({1})->name = "Tom amp; Jerry";
    openAddTab();
    click(1037);
    ASSERT_EQ(listed(), (QStringList{"Tom &amp; Jerry", "Tom amp; Jerry"}));
    const QImage image = source()->viewport()->grab().toImage();
    QRect with;
    QRect without;
    ASSERT_TRUE(source()->GetCellRect(1, 1, &with));
    ASSERT_TRUE(source()->GetCellRect(2, 1, &without));
    // If "&" were taken as a mark, both rows would be drawn as "Tom amp; Jerry" and end at the
    // same place. Half the sign's width is asked for, not the full width, to leave room for
    // rounding in the drawing.
    const int ampersand = source()->fontMetrics().horizontalAdvance(QLatin1Char('&'));
    EXPECT_GT(InkRight(image, with), InkRight(image, without) + ampersand / 2);
}

TEST_F(StandCreate, TheOnlyStandIsChosenAtOnceAndCopiedWithItsName)
{
    // Two plots, with two rows and one row, so that the copy can be checked for the number of
    // plots and for the rows of the first.
    TAVRO3_StandStruct* only = addStand({2, 1});
    only->name = "North slope";
    only->description = "oak";
    openAddTab();
    EXPECT_TRUE(item(1037)->isEnabled());
    click(1037);
    EXPECT_EQ(view->GetCreateChoice(), 1);
    EXPECT_EQ(listed(), QStringList{"North slope"});
    // With one stand listed there is nothing to choose between, so it is marked without a
    // double-click and Create can follow directly.
    EXPECT_EQ(images(), QList<int>{0});
    click(1039);
    ASSERT_EQ(data()->stands.size(), 2u);
    const TAVRO3_StandStruct* copy = data()->stands.back().get();
    // The copy keeps the name unchanged even though the document now has two stands called the
    // same; names do not identify a stand.
    EXPECT_EQ(copy->name, "North slope");
    EXPECT_EQ(copy->description, "oak");
    ASSERT_EQ(copy->plots.size(), 2u);
    EXPECT_EQ(copy->plots[0]->observations.size(), 2u);
    EXPECT_EQ(view->GetCurrentStand(), copy);
    EXPECT_TRUE(doc.IsModified());
}

// A copy keeps its source's tally date: a stand of the document, a stand of
// another document and a VARNEK stand whose file gives its month and year.
TEST_F(StandCreate, CopiesKeepTheTallyDateOfTheirSource)
{
    TAVRO3_StandStruct* old = addStand({1});
    // Dates are kept as month/day/year text. This one differs from the fixture's fixed today,
    // 03/05/2024, so a copy that was stamped with today would show up.
    old->tallyDate = "06/14/2019";
    // Another document with a stand tallied in 2021.
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> file(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    TAVRO3_StandStruct* other = CTAVRO3DataStructs::NewStand(file.get());
    other->name = "Other";
    other->tallyDate = "09/30/2021";
    const QString document = dir.filePath("other.tavro3");
    ASSERT_TRUE(CTAVRO3DataStructs::WriteDataFile(file.get(), document));
    // The fixture's fake readers know no format by themselves; the program's own parser is put in
    // for nek7, so that the month and year below are really parsed.
    readers.stands["nek7"] = ReadNek7StandFile;
    // The file names a month and a year but no day, and the first of the month is filled in: 7 and
    // 2018 become "07/01/2018".
    const QString nek = WriteTestFile(
        dir, "ridge.nek7",
        "[Header]\nFile type=\"VARNEK NEK7\"\nVersion=7.0.12\nStand=Ridge\n"
        "Tally Month=7\nTally Year=2018\nUnderstory Cruise Type=3\nUnderstory plot count=1\n"
        "[Understory plot 0]\nObs variables=number, species, count, height\nObs count=1\n"
        "Obs 0=1, ACRU, 3, 1\n");
    // Without month and year there is no date to keep, and the copy gets today's, which SetUp()
    // fixed at 2024-03-05.
    const QString undated = WriteTestFile(
        dir, "undated.nek7",
        "[Header]\nFile type=\"VARNEK NEK7\"\nVersion=7.0.12\nStand=Flat\n"
        "Understory Cruise Type=3\nUnderstory plot count=1\n");
    openAddTab();
    auto* date = qobject_cast<QDateEdit*>(item(1178));

    // The document's only stand is chosen at once, so Create copies it with no double-click
    // between the two clicks.
    click(1037);
    click(1039);
    EXPECT_EQ(data()->stands.back()->tallyDate, "06/14/2019");
    EXPECT_EQ(date->date(), QDate(2019, 6, 14));

    const struct
    {
        QString path;
        const char* tallyDate;
    } files[] = {{document, "09/30/2021"}, {nek, "07/01/2018"}, {undated, "03/05/2024"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        // Create moves the view to the tab of the stand it made, so each round has to return to
        // the last tab, whose index has grown by one.
        clickTab(standTabs(), standTabs()->count() - 1);
        fileDialogs.answers = {f.path};
        click(1038);
        // Each file holds one stand, which is therefore chosen on its own; with two or more, the
        // next click would only bring up a message.
        ASSERT_EQ(listed().size(), 1);
        click(1039);
        EXPECT_EQ(data()->stands.back()->tallyDate, f.tallyDate);
        EXPECT_EQ(date->date(), QDate::fromString(f.tallyDate, "MM/dd/yyyy"));
    }
    // The original, its copy and one copy from each of the three files: 1 + 1 + 3 = 5.
    EXPECT_EQ(data()->stands.size(), 5u);
}

TEST_F(StandCreate, DoubleClickingTheChosenStandAgainClearsTheChoice)
{
    addStand({1});
    addStand({1});
    openAddTab();
    click(1037);
    // With two stands listed none is chosen in advance, unlike the case of a single stand.
    EXPECT_EQ(images(), (QList<int>{-1, -1}));
    dblClickSourceRow(2);
    EXPECT_EQ(images(), (QList<int>{-1, 0}));
    EXPECT_EQ(view->GetSourceStand(), data()->stands[1].get());
    // The second double-click on the same row works as a toggle: the mark goes back from 0 to -1,
    // and Create then finds no source.
    dblClickSourceRow(2);
    EXPECT_EQ(images(), (QList<int>{-1, -1}));
    click(1039);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "Select a stand to copy from the table below by double-clicking a row");
    // A refused Create leaves the document as it was: no stand added and no modified flag set.
    EXPECT_EQ(data()->stands.size(), 2u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(StandCreate, AChosenStandThatWasDeletedIsNeverCopied)
{
    addStand({1});
    addStand({1});
    openAddTab();
    click(1037);
    // Row 1 is the first stand, the one whose tab has index 0 and is opened next to delete it.
    dblClickSourceRow(1);
    // Delete the chosen stand from its own tab, then come back.
    clickTab(standTabs(), 0);
    // The answer has to be in place before the click, because the delete button asks for
    // confirmation while the click is being handled.
    messages.answers = {Msg::IdYes};
    click(1043);
    clickTab(standTabs(), standTabs()->count() - 1);
    // Drops the confirmation from the record. The choice made before the deletion must not survive
    // in the refilled list.
    messages.shown.clear();
    EXPECT_EQ(listed().size(), 1);
    // The one stand left is now the only one, and so the chosen one.
    EXPECT_EQ(view->GetSourceStand(), data()->stands.front().get());
    click(1039);
    // One stand was left after the deletion and its copy makes two.
    EXPECT_EQ(data()->stands.size(), 2u);
}

// The source grid's cells hold row keys, not stands; a listed stand that goes
// (the grid not yet filled again) is never chosen, nor a stand made after it.
TEST_F(StandCreate, AListedStandThatGoesIsNeverChosenFromItsRow)
{
    addStand({1});
    addStand({1});
    openAddTab();
    click(1037);
    ASSERT_EQ(listed().size(), 2);
    // Row 0 is included here, unlike in the list helpers: not even the header may carry a stand's
    // address.
    for (int r = 0; r < source()->GetRowCount(); ++r)
        for (const auto& stand : data()->stands)
            EXPECT_NE(source()->GetItemData(r, 0), quintptr(stand.get())) << r;
    // The new stand is made right after the deletion because the allocator may give it the address
    // just freed. A row that held a pointer could then match the new stand by accident; a row key
    // cannot be mistaken in that way.
    CTAVRO3DataStructs::DeleteStand(data()->stands.front().get(), true);
    TAVRO3_StandStruct* fresh = CTAVRO3DataStructs::NewStand(data());
    ASSERT_EQ(listed().size(), 2);  // still shown
    // Row 1 still shows the deleted stand, since nothing has refilled the grid; the double-click
    // must find no stand for it and leave it unmarked.
    dblClickSourceRow(1);
    EXPECT_NE(view->GetSourceStand(), fresh);
    EXPECT_EQ(images()[0], -1);
}

TEST_F(StandCreate, StandsOfADocumentFileAreListedAndTheChosenOneIsCopied)
{
    const QString path = writeStands("three.tavro3", {"A", "B", "C"});
    addStand({1});
    openAddTab();
    fileDialogs.answers = {path};
    click(1038);
    ASSERT_EQ(fileDialogs.requests.size(), 1);
    // With no extension remembered yet, the dialog starts with the program's own format, which
    // also leads the filter.
    EXPECT_EQ(fileDialogs.requests[0].start, "*.Tavro3");
    EXPECT_EQ(fileDialogs.requests[0].filter,
              "TAVRO-3 files(*.tavro3)|*.tavro3|TAVRO-2 XML files(*.xml)|*.xml|"
              "ZOL-3 files(*.zol3)|*.zol3|VARNEK files(*.nek7)|*.nek7||");
    EXPECT_EQ(view->GetCreateChoice(), 2);
    EXPECT_EQ(view->GetDlgItemText(1040), path);
    EXPECT_TRUE(item(1040)->isEnabled());
    EXPECT_EQ(listed(), (QStringList{"A", "B", "C"}));
    // Three stands were read, so the user has to choose one; the rule for a single stand does not
    // apply.
    EXPECT_EQ(images(), (QList<int>{-1, -1, -1}));
    // The extension of the picked file is remembered for the next import. Reading a file only
    // fills the list, so the document stays unmodified until Create.
    EXPECT_EQ(GetProfileString("settings", "import stand data extension"), "tavro3");
    EXPECT_FALSE(doc.IsModified());

    // Row 2 is the second stand below the header, "B".
    dblClickSourceRow(2);
    click(1039);
    ASSERT_EQ(data()->stands.size(), 2u);
    const TAVRO3_StandStruct* copy = data()->stands.back().get();
    EXPECT_EQ(copy->name, "B");
    EXPECT_EQ(copy->siteClass, 3);
    ASSERT_EQ(copy->plots.size(), 1u);
    ASSERT_EQ(copy->plots[0]->observations.size(), 2u);
    // The rows point at the document's own species.
    EXPECT_EQ(copy->plots[0]->observations[0]->species, species("ABBA"));
    // The file's stands stay listed for a further copy.
    clickTab(standTabs(), standTabs()->count() - 1);
    EXPECT_EQ(listed(), (QStringList{"A", "B", "C"}));
    // The list outlives the copy but the choice does not, so a second click on Create cannot
    // repeat the copy by mistake.
    EXPECT_EQ(view->GetSourceStand(), nullptr);
}

TEST_F(StandCreate, CancelledOrUnreadableFilesGiveTheirMessageOnCreate)
{
    openAddTab();
    // No answer was queued for the file dialog, which counts as cancelling it: no data, no path,
    // and a message only when Create is clicked.
    click(1038);  // cancelled
    EXPECT_EQ(view->GetImportData(), nullptr);
    EXPECT_EQ(view->GetDlgItemText(1040), "");
    click(1039);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "A file was not opened- click 'Import stand from file' again to select a file");

    const QString broken = WriteTestFile(dir, "broken.tavro3", "no document\n");
    const QString other = WriteTestFile(dir, "stands.csv", "a,b\n");
    // Two ways to end up without stands: a known extension with unusable contents, and an
    // extension that is not among the offered formats. Both lead to the same message on Create.
    for (const QString& path : {broken, other}) {
        messages.shown.clear();
        fileDialogs.answers = {path};
        click(1038);
        click(1039);
        ASSERT_FALSE(messages.shown.isEmpty());
        // Only the last message is compared, because the import may already have shown one of its
        // own before Create was clicked.
        EXPECT_EQ(messages.shown.last().text,
                  "There was no stand data in the file- click 'Import stand from file' again to "
                  "select a file");
    }
    EXPECT_TRUE(data()->stands.empty());
    EXPECT_FALSE(doc.IsModified());
}

// An older stand file cut off in the middle: the reader says why, and the
// path box names no file beside the empty list.
TEST_F(StandCreate, AnXmlFileThatDoesNotParseLeavesNoPathBehind)
{
    // The program's readers replace the fakes. viewReaders must be set before openAddTab(), since
    // open() hands the readers to the view when it builds it.
    std::unique_ptr<IFileReaders> program = MakeProgramFileReaders();
    viewReaders = program.get();
    const QString broken = WriteTestFile(dir, "cut.xml", "<TAVRO_STAND_DEFINITION><STAND NAME=\"A\"");
    openAddTab();
    fileDialogs.answers = {broken};
    click(1038);
    EXPECT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(view->GetDlgItemText(1040), "");
    // Only the header row is left: nothing of stand "A", whose opening had already been read, gets
    // into the list.
    EXPECT_EQ(source()->GetRowCount(), 1);
    messages.shown.clear();
    click(1039);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "There was no stand data in the file- click 'Import stand from file' again to "
              "select a file");
    // The view was built on the readers in program, a local that ends with this body. TearDown()
    // would release the view only after that, so it is released here first.
    view.reset();
}

TEST_F(StandCreate, AFormatNotWiredInYetSaysSoAndTheNextImportOffersItFirst)
{
    const QString xml = WriteTestFile(dir, "old.xml", "<TAVRO_STAND_DEFINITION/>");
    openAddTab();
    // No reader is set for xml in the fakes, so the import ends with a message instead of a list.
    fileDialogs.answers = {xml};
    click(1038);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("TAVRO-2 XML files cannot be read"));
    // The extension is stored although the file could not be read. That is why the second dialog
    // starts at "*.xml" and has the XML entry moved ahead of the TAVRO-3 one.
    EXPECT_EQ(GetProfileString("settings", "import stand data extension"), "xml");
    click(1038);  // the same button again opens the dialog again
    ASSERT_EQ(fileDialogs.requests.size(), 2);
    EXPECT_EQ(fileDialogs.requests[1].start, "*.xml");
    EXPECT_TRUE(fileDialogs.requests[1].filter.startsWith("TAVRO-2 XML files(*.xml)|*.xml|TAVRO-3"));
    EXPECT_TRUE(data()->stands.empty());
}

TEST_F(StandCreate, TheReaderKnowsTheDocumentsNumericAndMnemonicCodes)
{
    // The codes are changed in the open document only. The reader fills another document, so it
    // can find 777 and QQZ there only if they were carried over before it runs.
    CTAVRO3DataStructs::SetNumericCode(species("ABBA"), 777);
    CTAVRO3DataStructs::SetMnemonic(species("ABBA"), "QQZ");
    QString seenByNumber;
    QString seenByMnemonic;
    // Stands in for an XML reader: it looks the species up by both codes in the document it is
    // given, then adds one stand with one row of that species.
    readers.stands["xml"] = [&](const QString&, CTAVRO3DataStructs* d) {
        const TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpecies(d, "777");
        seenByNumber = s ? s->symbol : QString();
        const TAVRO3_SpeciesStruct* m = CTAVRO3DataStructs::FindSpecies(d, "QQZ");
        seenByMnemonic = m ? m->symbol : QString();
        TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(d);
        stand->name = "From xml";
        CTAVRO3DataStructs::NewObservation(CTAVRO3DataStructs::NewPlot(stand))->species =
            const_cast<TAVRO3_SpeciesStruct*>(s);
        return true;
    };
    const QString xml = WriteTestFile(dir, "old.xml", "<x/>");
    openAddTab();
    fileDialogs.answers = {xml};
    click(1038);
    EXPECT_EQ(seenByNumber, "ABBA");
    EXPECT_EQ(seenByMnemonic, "ABBA");
    EXPECT_EQ(images(), QList<int>{0});
    click(1039);
    ASSERT_EQ(data()->stands.size(), 1u);
    EXPECT_EQ(data()->stands[0]->name, "From xml");
    // The reader's row pointed at a species of the import document; after the copy it must point
    // at the same species of the open document, or it would depend on data that can go away.
    EXPECT_EQ(data()->stands[0]->plots[0]->observations[0]->species, species("ABBA"));
}

TEST_F(StandCreate, WorkbookImportIsOfferedOnlyOnceItIsWiredIn)
{
    openAddTab();
    click(1080);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "Excel workbook and Access database files cannot be read"));
    EXPECT_EQ(view->GetImportData(), nullptr);

    // Once a reader is set, the same button calls it with the view as parent and the open
    // document, and gets the result back through take.
    readers.excelAccess = [this](QWidget* parent, CTAVRO3DataStructs* document,
                                 const auto& take) {
        EXPECT_EQ(parent, view.get());
        EXPECT_EQ(document, data());
        // This document is deleted when the lambda returns, while the listing and the copy come
        // later, so they cannot rely on it.
        std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> read(
            CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
        CTAVRO3DataStructs::NewStand(read.get())->name = "Sheet 1";
        CTAVRO3DataStructs::NewStand(read.get())->name = "Sheet 2";
        take(read.get(), QStringLiteral("/data/stands.xlsx"));
    };
    click(1080);
    // From here on a workbook is handled like a stand file: the same choice, path box and list,
    // with two stands and hence a double-click before Create.
    EXPECT_EQ(view->GetCreateChoice(), 2);
    EXPECT_EQ(view->GetDlgItemText(1040), "/data/stands.xlsx");
    EXPECT_EQ(listed(), (QStringList{"Sheet 1", "Sheet 2"}));
    dblClickSourceRow(1);
    click(1039);
    ASSERT_EQ(data()->stands.size(), 1u);
    EXPECT_EQ(data()->stands[0]->name, "Sheet 1");
}

}  // namespace
