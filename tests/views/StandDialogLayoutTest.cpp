// The stand module's dialogs open at a size where all their text shows,
// centred on their parent, and can be widened.

#include "StandFixture.h"

#include "platform/Profile.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/StandForms.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/DialogPlots.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/DialogStandTreatment.h"
#include "views/stand/DialogStandTreatmentImport.h"

#include <QAbstractButton>
#include <QLabel>
#include <cstdlib>
#include <functional>
#include <memory>

using StandDialogLayout = StandFixture;

namespace {

// Text controls whose text does not fit them.
QStringList CutOff(QWidget* dialog)
{
    // Collects the texts and not just a flag, so that a failing test can print which ones are cut;
    // an empty list means that everything fits.
    QStringList cut;
    // Tab captions are painted by the tab bar and are no widgets of their own, so the loop over
    // child widgets below would miss them.
    for (auto* tabs : dialog->findChildren<CTabCtrlPlus*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
                cut << tabs->tabText(i);
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // isVisibleTo() tells whether a control would show together with the dialog, so text in
        // controls that are hidden on purpose is not counted as cut.
        if (!w->isVisibleTo(dialog))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            // A wrapped label trades width for height, so it fits if it is as tall as its text
            // needs at the present width. An unwrapped label has one width that it needs.
            const bool fits = label->wordWrap()
                                  ? label->height() >= label->heightForWidth(label->width())
                                  : label->width() >= label->sizeHint().width();
            if (!fits)
                cut << label->text().left(40);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button && !button->text().isEmpty()) {
            // Buttons are checked both ways, since a caption can be cut at the side as well as at
            // the top or bottom.
            if (button->width() < button->sizeHint().width()
                || button->height() < button->sizeHint().height())
                cut << button->text();
        }
    }
    return cut;
}

// Pairs a name for the failure trace with a function that makes the dialog. Dialogs of different
// classes can thus share one loop, and each is made only when its turn comes, with the parent at
// hand.
struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<CDialogEx>(QWidget* parent)> make;
};

}  // namespace

TEST_F(StandDialogLayout, OpensShowingItsTextCentredOnItsParentAndWidens)
{
    const DialogCase cases[] = {
        {"New Seedlings",
         [](QWidget* parent) { return std::make_unique<CDialogStandNewSeed>(parent); }},
        {"Manage Plots",
         [](QWidget* parent) {
             auto dialog = std::make_unique<CDialogPlots>(parent);
             // The row and the intro are set before Create(), so the opening size already has to
             // make room for the long text.
             dialog->AddRow(nullptr);
             dialog->m_introText = QStringLiteral(
                 "Drag a plot to move it.  Use Insert to put a new plot before or after the "
                 "selected one.");
             return dialog;
         }},
        {"Import Treatments",
         [](QWidget* parent) {
             auto dialog = std::make_unique<CDialogStandTreatmentImport>(parent);
             dialog->m_introText = QStringLiteral(
                 "Choose the stand whose treatments are copied to the current stand: another "
                 "stand of this file or a stand of another file.");
             return dialog;
         }},
        {"Stand Treatment",
         [](QWidget* parent) { return std::make_unique<CDialogStandTreatment>(parent); }},
        {"Import Excel/Access Data",
         [](QWidget* parent) { return std::make_unique<CDialogExcelAccessStand>(parent); }},
    };
    QWidget parent;
    // Within the offscreen screen (800 x 800), where the centred dialog stays.
    parent.setGeometry(40, 60, 720, 640);
    parent.show();
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is declared inside the loop and so is deleted before its parent. It then
        // takes itself off the parent's list of children, and the parent does not delete it a
        // second time.
        std::unique_ptr<CDialogEx> dialog = c.make(&parent);
        dialog->Create();
        dialog->show();
        // Layout and placement are finished by queued events; sizes read before these have run
        // could be those of an unfinished layout.
        QApplication::processEvents();
        const QSize first = dialog->size();
        EXPECT_GE(first.width(), dialog->sizeHint().width());
        EXPECT_GE(first.height(), dialog->sizeHint().height());
        EXPECT_TRUE(CutOff(dialog.get()).isEmpty()) << CutOff(dialog.get()).join(" | ").toStdString();
        const QPoint offset = dialog->frameGeometry().center() - parent.frameGeometry().center();
        // Centres are whole pixels, so an odd difference in size shifts them by one; two pixels of
        // tolerance keep that from failing the test.
        EXPECT_LE(std::abs(offset.x()), 2);
        EXPECT_LE(std::abs(offset.y()), 2);

        // Only the width grows, so the second check also covers labels that wrap anew at the
        // greater width.
        dialog->resize(first.width() + 300, first.height());
        QApplication::processEvents();
        EXPECT_EQ(dialog->width(), first.width() + 300);
        EXPECT_TRUE(CutOff(dialog.get()).isEmpty());
        dialog->EndDialog(IDCANCEL);
    }
}

// A rectangle kept from a smaller layout still opens where every text shows.
TEST_F(StandDialogLayout, AKeptRectangleTooSmallForTheTextGrows)
{
    // Stored before the dialog is made, so that it is found whenever the dialog looks for its last
    // place.
    WriteProfileString("screen", "Manage Plots", "100,100,250,180");
    QWidget parent;
    parent.setGeometry(40, 60, 720, 640);
    parent.show();
    CDialogPlots dialog(&parent);
    dialog.AddRow(nullptr);
    dialog.m_introText = QStringLiteral("Drag a plot to move it to another place in the list.");
    dialog.Create();
    dialog.show();
    QApplication::processEvents();
    // The kept corner is respected and takes precedence over centring on the parent; only the size
    // is raised to what the text needs.
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());
    EXPECT_GE(dialog.height(), dialog.sizeHint().height());
    EXPECT_TRUE(CutOff(&dialog).isEmpty()) << CutOff(&dialog).join(" | ").toStdString();
    dialog.EndDialog(IDCANCEL);
}

// "Species list" opens New Seedlings over the stand view's window, centred.
TEST_F(StandDialogLayout, NewSeedlingsOpensCentredOnTheView)
{
    addStand({1});
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data());
    CTAVRO3DataStructs::NewKbSpecies(kb, species("ACRU"))->seedProb = 0.5;
    open();
    view->window()->move(30, 40);
    view->UpdateData(false);
    bool seen = false;
    // Must be queued before the click: the click opens a modal dialog and returns only once that
    // has closed, so the timer fires inside the dialog's own event loop. The captured locals are
    // still alive then.
    OnNextDialog([&](QWidget* w) {
        seen = true;
        auto* dialog = qobject_cast<CDialogStandNewSeed*>(w);
        ASSERT_NE(dialog, nullptr);
        const QPoint offset =
            dialog->frameGeometry().center() - view->window()->frameGeometry().center();
        EXPECT_LE(std::abs(offset.x()), 2);
        EXPECT_LE(std::abs(offset.y()), 2);
        EXPECT_GE(dialog->width(), dialog->sizeHint().width());
        EXPECT_TRUE(CutOff(dialog).isEmpty()) << CutOff(dialog).join(" | ").toStdString();
        // Ends the modal loop; without it the click below would not return.
        dialog->EndDialog(IDCANCEL);
    });
    click(Res::StandForm::NewSeedlingSpecies);
    // The checks inside the lambda run only if a dialog came up, so this one fails the test when
    // none did.
    EXPECT_TRUE(seen);
}
