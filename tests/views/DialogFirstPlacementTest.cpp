// The knowledgebase dialogs, the submission dialog and the registry dialog
// open, while the profile keeps no rectangle for them, at a size that shows
// their whole layout, centred on the window they open over; they can be
// widened, and their texts show whole.

#include "KbViewFixture.h"

#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbStumps.h"
#include "views/kb/DialogKbSubmit.h"
#include "views/settings/DialogRegistry.h"
#include "resources/KbForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <functional>

namespace {

// The dialog comes back as a bare pointer that the caller has to own. The parent is passed in
// because the placement is measured against it.
struct Case
{
    const char* name;
    std::function<CResizableDialog*(QWidget* parent, KbView* fixture)> make;
    bool widens;
};

class FirstPlacement : public KbView
{
protected:
    TAVRO3_KnowledgebaseStruct* kb() const { return Kb(0); }
};

TEST_F(FirstPlacement, OpensAtItsSizeCentredOnItsParentAndWidens)
{
    QWidget frame;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    frame.setGeometry(QRect(work.topLeft() + QPoint(50, 50), QSize(700, 500)));
    frame.show();
    QApplication::processEvents();

    // The lambdas capture this pointer by value; the row belongs to the fixture's document, which
    // outlives the dialogs.
    TAVRO3_KbSpeciesStruct* row = Kb(0)->rows.front().get();
    const Case cases[] = {
        {"species", [row](QWidget* p, KbView*) {
             auto* d = new CDialogKbSpecies(p);
             d->m_row.owner = row->owner;
             CTAVRO3DataStructs::CopyKbSpecies(&d->m_row, row);
             return d;
         }, true},
        {"rankings", [row](QWidget* p, KbView*) {
             auto* d = new CDialogKbRankings(p);
             d->SetKnowledgebase(row->owner);
             return d;
         }, true},
        {"stumps", [](QWidget* p, KbView*) { return new CDialogKbStumps(p); }, true},
        {"submit", [row](QWidget* p, KbView*) {
             auto* d = new CDialogKbSubmit(p);
             d->SetKnowledgebase(row->owner);
             return d;
         }, true},
        {"registry", [](QWidget* p, KbView*) { return new CDialogRegistry(p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is destroyed at the end of each pass, before its parent frame, and a child
        // destroyed first leaves its parent's list, so it is not deleted twice.
        std::unique_ptr<CResizableDialog> dlg(c.make(&frame, this));
        dlg->Create();
        dlg->show();
        QApplication::processEvents();
        // Taken after the events have run, so that the layout has settled; the widening below is
        // measured from this size.
        const QSize first = dlg->size();
        EXPECT_GE(first.width(), dlg->sizeHint().width());
        EXPECT_GE(first.height(), dlg->sizeHint().height());
        EXPECT_GT(first.width(), dlg->minimumWidth() - 1);
        const QPoint offset = dlg->frameGeometry().center() - frame.frameGeometry().center();
        // The horizontal and vertical distances are added: an offset of 2,2 gives 4 and passes,
        // 3,2 gives 5 and fails. The small allowance leaves room for rounding when a centre is
        // halved.
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();

        // Every one-line text shows whole.
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(dlg.get()))
                continue;
            QString text;
            // A label that wraps may be narrower than its hint and still show everything, so it is
            // left out.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            if (text.isEmpty() || text.contains(u'\n'))
                continue;
            EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString();
        }

        // The height stays the same, so only the width is put to the test.
        dlg->resize(first.width() + 150, first.height());
        QApplication::processEvents();
        if (c.widens)
            EXPECT_EQ(dlg->width(), first.width() + 150);
        else
            EXPECT_EQ(dlg->width(), first.width());
        // Ends the dialog as Cancel does before the pointer destroys it.
        dlg->done(IDCANCEL);
    }
}

}  // namespace

namespace {

// The stump-sprout formula picture keeps a white margin left and right: the
// formula is drawn whole.
TEST(StumpFormulaImage, DrawsTheWholeFormula)
{
    const QImage image = Res::StumpFormulaImage().toImage();
    ASSERT_FALSE(image.isNull());
    // Without this a blank picture would pass, since its margins are white too.
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison includes alpha, so a transparent pixel counts as ink and not as
            // white.
            const bool white = image.pixelColor(x, y) == QColor(Qt::white);
            inked |= !white;
            // Two pixel columns on each side: for a width of 100 these are 0, 1, 98 and 99.
            if (x < 2 || x >= image.width() - 2) {
                EXPECT_TRUE(white) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(inked);
}

}  // namespace
