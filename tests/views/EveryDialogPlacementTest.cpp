// Every dialog the program opens, opened over a window with the profile
// keeping no rectangle for it: at least at its size hint, centred on that
// window, and (but for the coefficients dialog) wider when widened.

#include "KbViewFixture.h"

#include "app/AboutDlg.h"
#include "resources/KbForms.h"
#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbStumps.h"
#include "views/kb/DialogKbSubmit.h"
#include "views/modelrun/DialogModel.h"
#include "views/modelrun/DialogResultsExport.h"
#include "views/settings/DialogRegistry.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/DialogPlots.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/DialogStandTreatment.h"
#include "views/stand/DialogStandTreatmentImport.h"

#include <QApplication>
#include <QScreen>
#include <functional>
#include <memory>

namespace {

// An entry that gives no third value expects its dialog to widen. The unique_ptr in the return
// type hands the dialog over to the test loop.
struct Case
{
    const char* name;
    std::function<std::unique_ptr<CDialogEx>(QWidget* parent)> make;
    bool widens = true;
};

using EveryDialog = KbView;

TEST_F(EveryDialog, OpensAtItsHintCentredOnItsParentAndWidens)
{
    // front() on an empty list is undefined, so the test stops here if the example holds no stand.
    ASSERT_FALSE(data()->stands.empty());
    TAVRO3_KbSpeciesStruct* row = Kb(0)->rows.front().get();
    TAVRO3_StandStruct* stand = data()->stands.front().get();
    CTAVRO3DataStructs* document = data();
    const JYR_VariantTable* variants = &doc->GetVariantTable();
    // Each entry fills its dialog as far as needed before Create() is called on it in the loop
    // below. The lambdas keep bare pointers into the document, which the fixture holds for the
    // whole test.
    const Case cases[] = {
        {"About", [](QWidget* p) { return std::make_unique<CAboutDlg>(p); }},
        {"Species Parameters", [row](QWidget* p) {
             auto d = std::make_unique<CDialogKbSpecies>(p);
             d->m_row.owner = row->owner;
             CTAVRO3DataStructs::CopyKbSpecies(&d->m_row, row);
             return d;
         }},
        {"Rankings", [row](QWidget* p) {
             auto d = std::make_unique<CDialogKbRankings>(p);
             d->SetKnowledgebase(row->owner);
             return d;
         }},
        {"Stumps", [](QWidget* p) { return std::make_unique<CDialogKbStumps>(p); }, false},
        {"Submit", [row](QWidget* p) {
             auto d = std::make_unique<CDialogKbSubmit>(p);
             d->SetKnowledgebase(row->owner);
             return d;
         }},
        {"Registry", [](QWidget* p) { return std::make_unique<CDialogRegistry>(p); }},
        {"Model Settings", [document, stand](QWidget* p) {
             auto d = std::make_unique<CDialogModel>(p);
             d->Open(document, stand);
             return d;
         }},
        {"Results Export", [variants, stand](QWidget* p) {
             auto d = std::make_unique<CDialogResultsExport>(p);
             // Both members are bare pointers to data of the document and have to be set before
             // the dialog is created.
             d->m_pVariants = variants;
             d->m_pStand = stand;
             return d;
         }},
        {"New Seedlings", [](QWidget* p) { return std::make_unique<CDialogStandNewSeed>(p); }},
        {"Manage Plots", [](QWidget* p) {
             auto d = std::make_unique<CDialogPlots>(p);
             d->AddRow(nullptr);
             return d;
         }},
        {"Import Treatments",
         [](QWidget* p) { return std::make_unique<CDialogStandTreatmentImport>(p); }},
        {"Stand Treatment", [](QWidget* p) { return std::make_unique<CDialogStandTreatment>(p); }},
        {"Import Excel/Access Data",
         [](QWidget* p) { return std::make_unique<CDialogExcelAccessStand>(p); }},
    };

    QWidget parent;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's place is counted from the corner of the available area, which leaves out
    // taskbars and need not begin at 0,0.
    parent.setGeometry(QRect(work.topLeft() + QPoint(40, 60), QSize(720, 640)));
    // The parent has to be on screen before a dialog opens, because its frame geometry is what the
    // dialog's centre is compared with.
    parent.show();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owned by the loop, so each dialog is gone before the next opens and before the parent is
        // destroyed.
        std::unique_ptr<CDialogEx> dialog = c.make(&parent);
        dialog->Create();
        dialog->show();
        QApplication::processEvents();
        const QSize first = dialog->size();
        // The hint is a lower bound only; a dialog may open larger, but not so small that its
        // layout is cut.
        EXPECT_GE(first.width(), dialog->sizeHint().width());
        EXPECT_GE(first.height(), dialog->sizeHint().height());
        EXPECT_GE(first.width(), dialog->minimumWidth());
        EXPECT_GE(first.height(), dialog->minimumHeight());
        // Frame geometry includes the title bar and borders, so the windows are compared as they
        // appear on screen.
        const QPoint offset = dialog->frameGeometry().center() - parent.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();

        dialog->resize(first.width() + 120, first.height());
        QApplication::processEvents();
        // The match is exact on both sides: a dialog that widens must take all 120 pixels, and a
        // fixed one must keep its first width, for example 400 to 520 or 400 to 400.
        EXPECT_EQ(dialog->width(), c.widens ? first.width() + 120 : first.width());
        dialog->done(IDCANCEL);
    }
}

// The rankings dialog, made hidden by the view's button and then shown,
// opens over the view's window, not at the screen's corner.
TEST_F(EveryDialog, RankingsFromTheViewOpenCentredOnItsWindow)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The view is moved before the click, so the dialog has to follow the window's present place
    // and not an earlier one.
    view->setGeometry(QRect(work.topLeft() + QPoint(40, 50), QSize(720, 600)));
    QApplication::processEvents();
    Click(Res::KnbForm::Rankings);
    // The view keeps this dialog and hands out a pointer to it, so the test neither makes nor
    // deletes it. A null pointer has to end the test, since the lines below use it.
    CDialogKbRankings* rankings = view->GetRankingsDialog();
    ASSERT_NE(rankings, nullptr);
    ASSERT_TRUE(rankings->isVisible());
    // Lets the pending show and layout events run, so that size and position are final when they
    // are read.
    QApplication::processEvents();
    EXPECT_GE(rankings->width(), rankings->sizeHint().width());
    EXPECT_GE(rankings->height(), rankings->sizeHint().height());
    const QPoint offset = rankings->frameGeometry().center() - view->frameGeometry().center();
    // The same allowance as in the test above, with horizontal and vertical distance added: a
    // dialog left at the screen's corner would be off by hundreds of pixels.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

}  // namespace
