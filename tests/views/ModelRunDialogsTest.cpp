// The model-run dialogs as the user meets them: where and how large they
// first open, that they widen, and their controls' signals reaching their
// handlers.

#include "ModelRunFixture.h"

#include "resources/ModelRunDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

namespace {

// Every one-line text of the dialog shows whole, and word-wrapped texts get
// the height they need at their width.
void ExpectTextsWhole(QWidget* dialog)
{
    // findChildren walks the whole widget tree, so controls nested in panes or group boxes are
    // measured too.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show if the dialog did, so a control hidden on
        // purpose is not held to the rule.
        if (!w->isVisibleTo(dialog))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
                continue;
            }
            text = GetWindowText(label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = GetWindowText(button);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Each entry is measured, not just the current one, because the user may pick any of
            // them and it must then fit the closed combo.
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i)))
                    << combo->itemText(i).toStdString();
            continue;
        }
        // Widgets of other kinds leave the text empty and drop out here. A text with line breaks
        // is left out because horizontalAdvance measures it as a single line.
        if (text.isEmpty() || text.contains(u'\n'))
            continue;
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
}

// Adds a shown parent window to the ModelRunView fixture, so that a dialog's first place can be
// compared with its parent's.
class ModelRunDialogs : public ModelRunView
{
protected:
    void SetUp() override
    {
        ModelRunView::SetUp();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // Set off from the corner of the work area, so a dialog left at the screen's origin would
        // not pass as centred on this window.
        frame.setGeometry(QRect(work.topLeft() + QPoint(60, 40), QSize(760, 560)));
        frame.show();
        // Lets the window take its final geometry before a dialog is placed by it.
        QApplication::processEvents();
    }
    // Opens the dialog, checks its first size and place, widens it.
    void ExpectFirstPlacement(CResizableDialog& dialog)
    {
        dialog.Create();
        dialog.show();
        QApplication::processEvents();
        const QSize first = dialog.size();
        EXPECT_GE(first.width(), dialog.sizeHint().width());
        EXPECT_GE(first.height(), dialog.sizeHint().height());
        const QPoint offset = dialog.frameGeometry().center() - frame.frameGeometry().center();
        // The distance is |x| + |y| between the centres of the two outer frames: an offset of (2,
        // -1) gives 3 and passes, (3, 2) gives 5 and fails. The slack covers rounding and frame
        // sizes.
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        ExpectTextsWhole(&dialog);

        dialog.resize(first.width() + 150, first.height());
        QApplication::processEvents();
        // The width must follow exactly: a dialog of fixed width, or one that snaps back to its
        // hint, fails here.
        EXPECT_EQ(dialog.width(), first.width() + 150);
        ExpectTextsWhole(&dialog);
        // At its least size too, nothing is cut off.
        dialog.resize(dialog.minimumSize());
        QApplication::processEvents();
        ExpectTextsWhole(&dialog);
        dialog.done(IDCANCEL);
    }

    // Outlives the dialogs, which are locals of the test bodies and are destroyed before the
    // fixture.
    QWidget frame;
};

TEST_F(ModelRunDialogs, ModelDialogOpensWholeCentredOnItsParentAndWidens)
{
    // A long knowledgebase name widens the combo, and so the dialog.
    Kb(0)->name = "Upland oak on the dry ridges of the northern plateau, second survey";
    CDialogModel dialog(&frame);
    dialog.Open(data(), Stand(0));
    ExpectFirstPlacement(dialog);
    EXPECT_GE(dialog.minimumWidth(), 300);
    EXPECT_GE(dialog.minimumHeight(), 300);
}

TEST_F(ModelRunDialogs, ModelDialogKeepsItsStoredRectangle)
{
    // The entry holds left, top, right and bottom, not a width and height: 620 - 100 = 520 wide
    // and 600 - 120 = 480 high. It must be in the profile before Create, and it wins over centring
    // on the parent.
    WriteProfileString("screen", "Model settings", "100,120,620,600");
    CDialogModel dialog(&frame);
    dialog.Open(data(), Stand(0));
    dialog.Create();
    EXPECT_EQ(dialog.size(), QSize(520, 480));
    EXPECT_EQ(dialog.pos(), QPoint(100, 120));
    dialog.done(IDCANCEL);
}

TEST_F(ModelRunDialogs, ModelDialogControlsReachTheirHandlers)
{
    // The document's two stands and these two make four. The dialog leaves its own stand out of
    // the list, so "select all" gives three.
    for (int i = 0; i < 2; ++i)
        CTAVRO3DataStructs::NewStand(data());
    CDialogModel dialog(&frame);
    dialog.Open(data(), Stand(0));
    dialog.Create();
    dialog.show();
    namespace Id = Res::ModelDlg;
    auto* apply = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(Id::Apply));
    auto* options = qobject_cast<QComboBox*>(dialog.GetDlgItem(Id::Options));
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(Id::StandList));
    auto* variants = qobject_cast<QComboBox*>(dialog.GetDlgItem(Id::Variant));
    // qobject_cast gives null for a missing control and for one of another class, so this checks
    // both the ids and the kinds of control.
    ASSERT_TRUE(apply && options && list && variants);

    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(dialog.m_bApply);
    EXPECT_TRUE(list->isEnabled());
    // Dropping the options down lists them; closing up on one acts on the list.
    options->showPopup();
    ASSERT_EQ(options->count(), 5);
    // The choice is made while the list is down, since closing it is what acts on the current
    // entry; afterwards the combo shows its prompt again.
    options->setCurrentIndex(2);  // "select all stands"
    options->hidePopup();
    EXPECT_EQ(dialog.m_stands.size(), 3);
    EXPECT_EQ(options->currentText(), "Click here for options");
    // A check mark changed by the user takes its stand out of the set, once.
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.m_stands.size(), 2);
    EXPECT_FALSE(dialog.m_stands.contains(Stand(2)));
    // A variant chosen with the keys.
    const int before = variants->currentIndex();
    // Up is used unless the first entry is current, where only Down can move. Either way the key
    // changes the variant by one place.
    QTest::keyClick(variants, before > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(dialog.m_pVariant, Variant("QV"));
    // Each entry carries its variant's address as an integer, so the record chosen is compared and
    // not just its name.
    EXPECT_EQ(quintptr(dialog.m_pVariant), variants->currentData().value<quintptr>());
    dialog.done(IDCANCEL);
}

TEST_F(ModelRunDialogs, ExportDialogOpensWholeCentredOnItsParentAndWidens)
{
    CDialogResultsExport dialog(&frame);
    // The variants and the stand are set before Create, after which the dialog already shows its
    // preview.
    dialog.m_pVariants = &doc.GetVariantTable();
    dialog.m_pStand = Stand(0);
    ExpectFirstPlacement(dialog);
    EXPECT_GE(dialog.minimumWidth(), 500);
    EXPECT_GE(dialog.minimumHeight(), 500);
}

TEST_F(ModelRunDialogs, ExportDialogControlsReachTheirHandlers)
{
    CDialogResultsExport dialog(&frame);
    dialog.m_pVariants = &doc.GetVariantTable();
    dialog.m_pStand = Stand(0);
    dialog.Create();
    dialog.show();
    namespace Id = Res::ResultsExportDlg;
    auto* open = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(Id::OpenFolder));
    auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(Id::Variant));
    auto* preview = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(Id::Preview));
    ASSERT_TRUE(open && combo && preview);

    // The folder "out" is not made by this test: picking a file only records its path, and the
    // shell only records what it was asked to open.
    const QString kcp = dir.filePath("out/north.kcp");
    dialogs.answers = {kcp};
    QTest::mouseClick(dialog.GetDlgItem(Id::File), Qt::LeftButton);
    EXPECT_EQ(dialog.m_strOutputFile, kcp);
    EXPECT_EQ(dialog.GetDlgItemText(Id::OutputFile), kcp);
    // A click on a disabled button would do nothing, so the test stops here if the picked file did
    // not enable it.
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    // The button opens the folder that holds the file, not the file itself.
    EXPECT_EQ(shell.opened.last(), dir.filePath("out"));
    // A variant chosen with the keys rebuilds the preview in its codes.
    const int before = combo->currentIndex();
    QTest::keyClick(combo, before > 0 ? Qt::Key_Up : Qt::Key_Down);
    // Without a real move the checks below would only look at the variant the dialog opened with.
    ASSERT_NE(combo->currentIndex(), before);
    EXPECT_EQ(quintptr(dialog.m_pVariant), combo->currentData().value<quintptr>());
    EXPECT_TRUE(preview->toPlainText().contains("JYR variant: " + combo->currentText()));
    dialog.done(IDCANCEL);
}

}  // namespace
