// The workbook and database import wizard: writing an empty data-entry file,
// reading a filled one through the stand view's Excel/Access button, and the
// failures that leave the document as it was.

#include "StandFixture.h"
#include "tests/exchange/DataEntryFixture.h"

#include "exchange/access/Database.h"
#include "platform/Profile.h"
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/StandImport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>

namespace {

struct ExcelAccessWizard : StandFixture
{
    // The view reads with the program's own readers.
    std::unique_ptr<IFileReaders> programReaders = MakeProgramFileReaders();

    void SetUp() override
    {
        StandFixture::SetUp();
        viewReaders = programReaders.get();
    }
    void TearDown() override
    {
        closeDialog();
        StandFixture::TearDown();
    }

    std::unique_ptr<CDialogExcelAccessStand> own;
    // The wizard being driven: one of its own, or the one the view opened.
    CDialogExcelAccessStand* dlg = nullptr;

    // The wizard on its own, opened as the view opens it.
    void openDialog()
    {
        own = std::make_unique<CDialogExcelAccessStand>();
        dlg = own.get();
        dlg->m_pDocData = data();
        dlg->Create();
        dlg->show();
        QApplication::processEvents();
    }
    void closeDialog()
    {
        if (own && own->isVisible())
            own->reject();
        own.reset();
        dlg = nullptr;
    }
    QWidget* ctl(int id) const { return dlg->GetDlgItem(id); }
    void clickCtl(int id) { QTest::mouseClick(ctl(id), Qt::LeftButton); }
    void clickStep(int step)
    {
        auto* tabs = qobject_cast<CTabCtrlPlus*>(ctl(1084));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(step).center());
    }
    QString previewText(int row = 0, int col = 0) const
    {
        return qobject_cast<CGridCtrlPlus*>(ctl(1093))->GetItemText(row, col);
    }
    QStringList standList() const
    {
        QStringList names;
        auto* list = qobject_cast<QListWidget*>(ctl(1092));
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    // Step 1 with a file chosen and OK pressed; true when the dialog closed.
    bool writeTemplate(const QString& path, bool multiple)
    {
        openDialog();
        fileDialogs.answers = QStringList{path};
        clickCtl(1081);
        if (multiple)
            clickCtl(1088);
        clickCtl(IDOK);
        const bool closed = !dlg->isVisible();
        closeDialog();
        return closed;
    }
    // A written multiple-stand database with one stand of two plots, one of
    // them empty (a warning on import).
    QString filledDatabase()
    {
        const QString path = dir.filePath("stands.sqlite");
        EXPECT_TRUE(writeTemplate(path, true));
        CDatabase db;
        EXPECT_TRUE(db.Open(path));
        EXPECT_TRUE(db.ExecuteSQL("INSERT INTO [Stand] VALUES (4, 'Ridge', 'r', 0.01, 2)"));
        EXPECT_TRUE(db.ExecuteSQL("INSERT INTO [Plots] VALUES (4, 1, 'ACRU', 1, 0, 3, '5')"));
        return path;
    }
    // Runs f on the wizard the view opens; cancels it if f left it open.
    void onWizard(std::function<void(CDialogExcelAccessStand*)> f)
    {
        OnNextDialog([f](QWidget* w) {
            auto* wizard = qobject_cast<CDialogExcelAccessStand*>(w);
            ASSERT_NE(wizard, nullptr);
            f(wizard);
            if (wizard->isVisible())
                wizard->reject();
        });
    }
};

TEST_F(ExcelAccessWizard, FileFilterStartsWithTheCurrentTypeAndRotates)
{
    openDialog();
    const QString xlsx = "Excel spreadsheet files (*.xlsx)|*.xlsx|";
    const QString mdb = "Access database files (*.mdb)|*.mdb|";
    const QString sqlite = "SQLite database files (*.sqlite)|*.sqlite|";
    const struct
    {
        const char* type;
        QString filter;
    } cases[] = {
        {"xlsx", xlsx + mdb + sqlite + "|"},
        {"MDB", mdb + sqlite + xlsx + "|"},
        {"sqlite", sqlite + xlsx + mdb + "|"},
        {"txt", xlsx + mdb + sqlite + "|"},
    };
    for (const auto& c : cases) {
        dlg->m_fileType = c.type;
        EXPECT_EQ(dlg->FileFilter(), c.filter) << c.type;
    }
}

TEST_F(ExcelAccessWizard, StepOneWritesADatabaseAndRemembersTheChoices)
{
    WriteProfileString("screen", "Excel/Access Stand Dialog file extension", "sqlite");
    openDialog();
    EXPECT_EQ(dlg->windowTitle(), "Import Excel/Access Data");
    EXPECT_EQ(dlg->GetDlgItemText(1081), "Empty File");
    EXPECT_EQ(dlg->GetDlgItemText(1082), "<--- press to select a file");
    EXPECT_FALSE(ctl(1087)->isEnabled());
    EXPECT_FALSE(ctl(1090)->isEnabled());
    EXPECT_TRUE(ctl(1096)->isVisible());
    EXPECT_FALSE(ctl(1092)->isVisible());
    EXPECT_FALSE(dlg->GetDlgItemText(1096).contains("You are creating"));

    // OK without a file asks for one.
    clickCtl(IDOK);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Use the 'Empty File' button to select a file");
    EXPECT_TRUE(dlg->isVisible());

    const QString path = dir.filePath("new.sqlite");
    fileDialogs.answers = QStringList{path};
    clickCtl(1081);
    ASSERT_EQ(fileDialogs.requests.size(), 1);
    EXPECT_EQ(fileDialogs.requests[0].kind, "save");
    EXPECT_TRUE(fileDialogs.requests[0].filter.startsWith("SQLite database files"));
    EXPECT_EQ(dlg->GetDlgItemText(1082), path);
    EXPECT_TRUE(ctl(1087)->isEnabled());
    EXPECT_TRUE(dlg->GetDlgItemText(1096).contains("You are creating a file for a single stand."));

    clickCtl(1088);
    EXPECT_EQ(dlg->m_standMode, 1);
    EXPECT_TRUE(dlg->GetDlgItemText(1096).contains("You are creating a file for multiple stands."));
    ChooseItem(ctl(1090), "hectares");
    EXPECT_EQ(GetProfileString("screen", "plot size units"), "hectares");
    EXPECT_TRUE(dlg->GetDlgItemText(1096).contains("(in hectares) in the 'Stand' worksheet."));

    clickCtl(IDOK);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(shell.opened, QStringList{path});
    EXPECT_EQ(GetProfileInt("screen", "Excel/Access Stand Dialog mode", -1), 0);
    EXPECT_EQ(GetProfileString("screen", "Excel/Access Stand Dialog file extension"), "sqlite");
    EXPECT_EQ(GetProfileInt("screen", "Excel/Access Stand Dialog multi stands", -1), 1);
}

TEST_F(ExcelAccessWizard, StepOneWritesAWorkbookByDefault)
{
    const QString path = dir.filePath("new.xlsx");
    ASSERT_TRUE(writeTemplate(path, false)) << messages.shown.value(0).text.toStdString();
    EXPECT_TRUE(fileDialogs.requests[0].filter.startsWith("Excel spreadsheet files"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(shell.opened, QStringList{path});
}

TEST_F(ExcelAccessWizard, AnAccessFileCannotBeCreatedAndTheDialogStaysOpen)
{
    openDialog();
    const QString path = dir.filePath("new.mdb");
    fileDialogs.answers = QStringList{path};
    clickCtl(1081);
    clickCtl(IDOK);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Could not create new Access file"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Remembered values the dialog cannot use open it on the first tab with a workbook.
TEST_F(ExcelAccessWizard, UnusableProfileValuesFallBackToTheDefaults)
{
    WriteProfileInt("screen", "Excel/Access Stand Dialog mode", 7);
    WriteProfileString("screen", "Excel/Access Stand Dialog file extension", "txt");
    WriteProfileInt("screen", "Excel/Access Stand Dialog multi stands", 5);
    openDialog();
    EXPECT_EQ(dlg->m_step, 0);
    EXPECT_EQ(qobject_cast<CTabCtrlPlus*>(ctl(1084))->currentIndex(), 0);
    EXPECT_EQ(dlg->m_fileType, "xlsx");
    EXPECT_EQ(dlg->m_standMode, 0);
}

TEST_F(ExcelAccessWizard, StepTwoOnlyExplains)
{
    openDialog();
    clickStep(1);
    EXPECT_EQ(dlg->m_step, 1);
    EXPECT_FALSE(ctl(IDOK)->isEnabled());
    EXPECT_FALSE(ctl(1081)->isVisible());
    EXPECT_TRUE(ctl(1171)->isVisible());
    EXPECT_TRUE(dlg->GetDlgItemText(1171).startsWith(
        "There are many ways for you to enter data into the empty file.  "));
    QTest::keyClick(dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
}

// The empty file chosen in step 1 stays chosen while the user reads step 2
// or looks at step 3; OK without a file names the button as it reads.
TEST_F(ExcelAccessWizard, TheEmptyFileStaysChosenOverTheOtherTabs)
{
    openDialog();
    const QString path = dir.filePath("plots.sqlite");
    fileDialogs.answers = QStringList{path};
    clickCtl(1081);
    ASSERT_EQ(dlg->GetDlgItemText(1082), path);
    for (int step : {1, 2}) {
        clickStep(step);
        clickStep(0);
        EXPECT_EQ(dlg->GetDlgItemText(1082), path) << step;
    }
    clickStep(2);
    EXPECT_EQ(dlg->GetDlgItemText(1082), "<--- press to select a file");
    clickStep(0);
    clickCtl(IDOK);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(QFile::exists(path));

    openDialog();
    messages.shown.clear();
    clickCtl(IDOK);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Use the 'Empty File' button to select a file");
    clickStep(2);
    messages.shown.clear();
    clickCtl(IDOK);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Use the 'Input File' button to select a file");
}

TEST_F(ExcelAccessWizard, AFilledDatabaseReachesTheDocumentThroughTheStandView)
{
    const QString path = filledDatabase();
    WriteProfileInt("screen", "Excel/Access Stand Dialog mode", 2);
    open();
    clickTab(standTabs(), standTabs()->count() - 1);
    messages.shown.clear();
    onWizard([&](CDialogExcelAccessStand* w) {
        EXPECT_EQ(w->m_step, 2);
        EXPECT_EQ(w->GetDlgItemText(1081), "Input File");
        dlg = w;
        EXPECT_EQ(standList(), QStringList{"no file"});
        EXPECT_EQ(previewText(), "Use the 'Input File' button to open a file.");
        fileDialogs.answers = QStringList{path};
        clickCtl(1081);
        EXPECT_EQ(fileDialogs.requests.back().kind, "open");
        EXPECT_EQ(w->GetDlgItemText(1082), path);
        // The import's warning box, then the warnings entry selected.
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(standList(), (QStringList{"~~~ WARNINGS ~~~", "Ridge"}));
        EXPECT_TRUE(previewText().startsWith("WARNINGS: \n   - The number of plots"));
        ClickRow(qobject_cast<QListWidget*>(ctl(1092)), 1);
        EXPECT_EQ(previewText(0, 0), "PLOT");
        EXPECT_EQ(previewText(1, 2), "1");
        EXPECT_EQ(previewText(1, 3), "");
        EXPECT_EQ(previewText(1, 4), "3");
        EXPECT_EQ(previewText(1, 5), "5");
        clickCtl(IDOK);
    });
    click(1080);
    EXPECT_EQ(view->GetCreateChoice(), 2);
    EXPECT_EQ(view->GetDlgItemText(1040), path);
    ASSERT_NE(view->GetImportData(), nullptr);
    ASSERT_EQ(view->GetImportData()->stands.size(), 1u);
    EXPECT_EQ(view->GetImportData()->stands[0]->name, "Ridge");
    EXPECT_TRUE(data()->stands.empty());
}

// The wizard's unit choice is the stand form's: a stand shown afterwards has
// its plot size in that unit, not the number of the unit used before.
TEST_F(ExcelAccessWizard, TheStandFormFollowsTheUnitChosenInTheWizard)
{
    addStand({1})->plotSize = 0.005;
    open();
    EXPECT_EQ(GetWindowText(item(1016)), "0.0050");
    clickTab(standTabs(), standTabs()->count() - 1);
    onWizard([&](CDialogExcelAccessStand* w) {
        dlg = w;
        clickStep(0);
        ChooseItem(ctl(1090), "meter radius");
    });
    click(1080);
    EXPECT_EQ(GetProfileString("screen", "plot size units"), "meter radius");
    click(1039);  // a new stand of 0.01 acre
    ASSERT_EQ(data()->stands.size(), 2u);
    EXPECT_EQ(qobject_cast<QComboBox*>(item(1090))->currentText(), "meter radius");
    EXPECT_EQ(GetWindowText(item(1016)), "3.59");
    clickTab(standTabs(), 0);
    EXPECT_EQ(GetWindowText(item(1016)), "2.54");
}

// Bands of rows with text ink (pixels darker than mid grey) inside a rect.
int TextBands(const QImage& image, const QRect& rect)
{
    int bands = 0;
    bool inked = false;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        bool any = false;
        for (int x = rect.left(); x <= rect.right() && !any; ++x)
            any = qGray(image.pixel(x, y)) < 128;
        if (any && !inked)
            ++bands;
        inked = any;
    }
    return bands;
}

// At the wizard's first size a warning longer than the preview is wrapped
// onto further lines, not cut at the right edge.
TEST_F(ExcelAccessWizard, LongWarningsWrapInThePreview)
{
    const QString path = dir.filePath("long.xlsx");
    const QString code = QStringLiteral("NOPE") + QString(120, QLatin1Char('X'));
    ASSERT_TRUE(WriteWorkbookRows(
        path, {{"Instructions", {{"text"}}},
               {"Stand", {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}}},
               {"Plots", {{"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                           "Sprout DBHs"},
                          {"1", code}}},
               {"SPECIES", {{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}}},
               {"SETTINGS", {{"banner"}, {"Version", "1.1.0"}, {"Single stand", "single"},
                             {"Plot size units", "acres"}}}}));
    openDialog();
    clickStep(2);
    fileDialogs.answers = QStringList{path};
    clickCtl(1081);
    ASSERT_TRUE(previewText().contains(code));
    auto* preview = qobject_cast<CGridCtrlPlus*>(ctl(1093));
    QRect cell;
    ASSERT_TRUE(preview->GetCellRect(0, 0, &cell));
    const QImage image = preview->viewport()->grab().toImage();
    // "WARNINGS:" and the warning, itself on more than one line.
    EXPECT_GE(TextBands(image, cell.intersected(image.rect()).adjusted(3, 3, -3, -3)), 3);
}

// Opens a workbook whose 60 unknown species codes (<code>0 to <code>59)
// make a warning list taller than the preview pane; the preview grid.
CGridCtrlPlus* OpenManyWarnings(ExcelAccessWizard& t, const QString& code)
{
    const QString path = t.dir.filePath("many.xlsx");
    QList<QStringList> plots{{"PLOT", "Species", "Small seedling", "Medium seedling",
                              "Large seedling", "Sprout DBHs"}};
    for (int i = 0; i < 60; ++i)
        plots.append({"1", code + QString::number(i)});
    EXPECT_TRUE(WriteWorkbookRows(
        path, {{"Instructions", {{"text"}}},
               {"Stand", {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}}},
               {"Plots", plots},
               {"SPECIES", {{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}}},
               {"SETTINGS", {{"banner"}, {"Version", "1.1.0"}, {"Single stand", "single"},
                             {"Plot size units", "acres"}}}}));
    t.openDialog();
    t.clickStep(2);
    t.fileDialogs.answers = QStringList{path};
    t.clickCtl(1081);
    return qobject_cast<CGridCtrlPlus*>(t.ctl(1093));
}

// A message taller than the preview pane: its row grows to the wrapped
// height, so the grid scrolls to its last line.
TEST_F(ExcelAccessWizard, AMessageTallerThanThePaneScrollsToItsEnd)
{
    auto* preview = OpenManyWarnings(*this, QStringLiteral("NOPE"));
    ASSERT_TRUE(previewText().contains("NOPE59")) << previewText().left(200).toStdString();
    EXPECT_GT(preview->GetRowHeight(0), preview->viewport()->height());
}

// A message taller than the pane brings the vertical scroll bar: the
// message still fits the narrower pane, none of it past the right edge.
TEST_F(ExcelAccessWizard, AMessageTallerThanThePaneStaysWithinItsWidth)
{
    auto* preview = OpenManyWarnings(*this, QStringLiteral("UNKNOWN"));
    ASSERT_TRUE(previewText().contains("UNKNOWN59")) << previewText().left(200).toStdString();
    ASSERT_GT(preview->GetRowHeight(0), preview->viewport()->height());
    EXPECT_LE(preview->GetColumnWidth(0), preview->viewport()->width());
}

// A workbook whose Plots sheet is no well-formed XML (made by
// tests/data/workbook/make_broken_plots.py): the error is said, and neither
// the path box nor the list names a file that was not read.
TEST_F(ExcelAccessWizard, AWorkbookThatDoesNotParseLeavesNoPathBehind)
{
    openDialog();
    clickStep(2);
    messages.shown.clear();
    fileDialogs.answers = QStringList{TestDataPath("workbook/broken-plots.xlsx")};
    clickCtl(1081);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(dlg->m_filePath.isEmpty());
    EXPECT_EQ(dlg->GetDlgItemText(1082), "<--- press to select a file");
    EXPECT_TRUE(previewText().startsWith("ERROR:\n")) << previewText().toStdString();
    clickCtl(IDOK);
    EXPECT_EQ(messages.shown.back().text, "Use the 'Input File' button to select a file");
}

TEST_F(ExcelAccessWizard, FailedImportsLeaveTheDocumentUntouched)
{
    const QString good = filledDatabase();
    const QString broken = dir.filePath("broken.sqlite");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    WriteProfileInt("screen", "Excel/Access Stand Dialog mode", 2);
    open();
    clickTab(standTabs(), standTabs()->count() - 1);
    messages.shown.clear();
    onWizard([&](CDialogExcelAccessStand* w) {
        dlg = w;
        fileDialogs.answers = QStringList{broken};
        clickCtl(1081);
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(w->m_filePath.isEmpty());
        EXPECT_TRUE(previewText().startsWith("ERROR:\n"));
        clickCtl(IDOK);
        EXPECT_EQ(messages.shown.back().text, "Use the 'Input File' button to select a file");
        EXPECT_TRUE(w->isVisible());

        // A good import dropped by leaving the tab, then cancelled.
        fileDialogs.answers = QStringList{good};
        clickCtl(1081);
        ASSERT_NE(w->GetImportData(), nullptr);
        clickStep(0);
        EXPECT_EQ(w->GetImportData(), nullptr);
        EXPECT_TRUE(w->m_filePath.isEmpty());
        clickStep(2);
        EXPECT_EQ(standList(), QStringList{"no file"});
        fileDialogs.answers = QStringList{good};
        clickCtl(1081);
        clickCtl(IDCANCEL);
    });
    click(1080);
    EXPECT_EQ(view->GetImportData(), nullptr);
    EXPECT_TRUE(view->GetDlgItemText(1040).isEmpty());
    EXPECT_TRUE(data()->stands.empty());
    EXPECT_FALSE(doc.IsModified());
}

// The import's problems come from the reader; the wizard shows them: at most
// 25 warnings and the count of the rest, or the error alone.
TEST_F(ExcelAccessWizard, TheImportsWarningsAndErrorAreShownInTheirBoxes)
{
    const QString path = dir.filePath("tally.xlsx");
    QList<QStringList> plots{{"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                              "Sprout DBHs"}};
    for (int i = 0; i < 30; ++i)
        plots.append({"1", QStringLiteral("NOPE%1").arg(i)});
    ASSERT_TRUE(WriteWorkbookRows(
        path, {{"Instructions", {{"text"}}},
               {"Stand", {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}}},
               {"Plots", plots},
               {"SPECIES", {{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}}},
               {"SETTINGS", {{"banner"}, {"Version", "1.1.0"}, {"Single stand", "single"},
                             {"Plot size units", "acres"}}}}));
    openDialog();
    clickStep(2);
    messages.shown.clear();
    fileDialogs.answers = QStringList{path};
    clickCtl(1081);
    ASSERT_EQ(messages.shown.size(), 1);
    const QString text = messages.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("WARNINGS: \n     - unknown species code 'NOPE0' in Plots table line 2")));
    EXPECT_EQ(text.count(QStringLiteral("     - ")), 25);
    EXPECT_TRUE(text.endsWith(QStringLiteral("NOPE24' in Plots table line 26- record ignored.\n... plus 5 more\n")));
    EXPECT_EQ(messages.shown[0].flags, Msg::Ok);

    const QString broken = WriteTestFile(dir, QStringLiteral("broken.xlsx"), "STAND,PLOT\r\n");
    fileDialogs.answers = QStringList{broken};
    clickCtl(1081);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, dlg->ErrorText());
    EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("Can not open tables in '") + broken));
    EXPECT_EQ(messages.shown[1].flags, Msg::Ok);
    EXPECT_TRUE(previewText().startsWith(QStringLiteral("ERROR:\nCan not open tables in '")));
}

}  // namespace
