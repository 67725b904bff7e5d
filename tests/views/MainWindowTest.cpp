// The main frame with the real module views: its message pane after a switch
// of module, its first size and its maximised state.

#include "FitCheck.h"
#include "ProgramFixture.h"
#include "tests/app/ShellFixture.h"
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "platform/ui/TabCtrlPlus.h"
#include "platform/Profile.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"
#include "views/modelrun/FormViewTavro.h"
#include "views/stand/FormViewStand.h"

#include "app/AboutDlg.h"
#include "platform/Messages.h"
#include "platform/ui/DialogResource.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMultiMap>
#include <QScreen>
#include <QTest>

TEST(StatusPane, ASwitchOfModuleLeavesNoTextOfTheModuleBefore)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    f.frame()->show();
    ASSERT_GT(f.doc()->GetData()->stands.size(), 0u);
    for (int other : {0, 1, 3}) {
        QTest::mouseClick(f.switcher()->GetDlgItem(1007), Qt::LeftButton);  // Stand Data
        QApplication::processEvents();
        ASSERT_EQ(f.frame()->GetPaneText(0), "Species");  // the tally grid's species column
        QTest::mouseClick(f.switcher()->GetDlgItem(1005 + other), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(f.frame()->GetPaneText(0), "") << "module " << other;
    }
}

// A refused mortality shows its reason in the message pane until a value of
// the grid is taken.
TEST(StatusPane, ATreatmentRefusalsReasonGoesOnceAValueIsTaken)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    f.frame()->show();
    QTest::mouseClick(f.switcher()->GetDlgItem(1007), Qt::LeftButton);  // Stand Data
    QApplication::processEvents();
    auto* stand = dynamic_cast<CFormViewStand*>(f.switcher()->FindModuleView(2));
    ASSERT_NE(stand, nullptr);
    qobject_cast<CTabCtrlPlus*>(stand->GetDlgItem(1011))->SelectTab(1);  // Treatments
    QApplication::processEvents();
    CGridCtrlPlus* grid = stand->GetTreatmentGrid();
    ASSERT_GT(grid->GetRowCount(), 1);
    grid->setFocus();
    const auto type = [&](const char* text) {
        grid->SelectCell(1, 1);
        QTest::keyClick(grid, text[0]);
        ASSERT_NE(grid->GetInPlaceEdit(), nullptr);
        QTest::keyClicks(grid->GetInPlaceEdit(), QString::fromLatin1(text + 1));
        QTest::keyClick(grid->GetInPlaceEdit(), Qt::Key_Return);
    };
    type("150");
    EXPECT_NE(f.frame()->GetPaneText(0), "");
    type("25");
    EXPECT_EQ(grid->GetItemText(1, 1), "0.25");
    EXPECT_EQ(f.frame()->GetPaneText(0), "");
}

// A message longer than the bar is wide shows whole, on more lines.
TEST(StatusPane, ALongMessageShowsWhole)
{
    ProgramOnExample p;
    ShellFixture& f = p.f;
    QLabel* pane = f.frame()->GetPane(0);
    ASSERT_NE(pane, nullptr);
    const int oneLine = pane->height();
    const QString text = QStringLiteral("The value in row 12 is not a count: give a whole number of "
                                        "stems of 0 or more for every species of the plot");
    f.frame()->SetMessageText(text + QStringLiteral("; ") + text);
    QApplication::processEvents();
    EXPECT_EQ(f.frame()->GetPaneText(0), text + QStringLiteral("; ") + text);
    EXPECT_GT(pane->fontMetrics().horizontalAdvance(pane->text()), pane->width());
    EXPECT_GE(pane->height(), pane->heightForWidth(pane->width()));
    EXPECT_GT(pane->height(), oneLine);
    EXPECT_TRUE(f.frame()->rect().contains(pane->mapTo(f.frame(), pane->rect().bottomRight())));
    // A short one takes one line again.
    f.frame()->SetMessageText(QStringLiteral("Ready"));
    QApplication::processEvents();
    EXPECT_EQ(pane->height(), oneLine);
}

namespace {

// How many rows of the heading's height fit whole below the heading.
int WholeRowsShown(const CGridCtrl* grid)
{
    return (grid->viewport()->height() - grid->GetFixedRowHeight()) / grid->GetRowHeight(0);
}

}  // namespace

TEST(MainWindow, FirstRunShowsTheStandFormWithItsTallyRowsWithinTheScreen)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(f.frame()->geometry()));
    EXPECT_GT(f.frame()->width(), 640);
    EXPECT_GT(f.frame()->height(), 500);
    QTest::mouseClick(f.switcher()->GetDlgItem(1007), Qt::LeftButton);
    QApplication::processEvents();
    auto* stand = dynamic_cast<CFormViewStand*>(f.switcher()->FindModuleView(2));
    ASSERT_NE(stand, nullptr);
    const CGridCtrlPlus* grid = stand->GetTallyGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_GE(WholeRowsShown(grid), 4) << grid->viewport()->height();
}

TEST(MainWindow, AMaximisedWindowIsRememberedWithItsNormalRectangle)
{
    ShellFixture f;
    f.start();
    f.frame()->setGeometry(40, 50, 700, 560);
    QApplication::processEvents();
    f.stop();
    const QString stored = GetProfileString("screen", "window position");
    EXPECT_EQ(GetProfileInt("screen", "window maximized", -1), 0);

    f.start();
    EXPECT_FALSE(f.frame()->isMaximized());
    EXPECT_EQ(f.frame()->size(), QSize(700, 560));
    f.frame()->showMaximized();
    QApplication::processEvents();
    f.stop();
    EXPECT_EQ(GetProfileInt("screen", "window maximized", -1), 1);
    EXPECT_EQ(GetProfileString("screen", "window position"), stored);

    f.start();
    EXPECT_TRUE(f.frame()->isMaximized());
    f.frame()->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(f.frame()->size(), QSize(700, 560));
    f.stop();
    EXPECT_EQ(GetProfileInt("screen", "window maximized", -1), 0);
}

// A hidden module view is not refilled by the updates of a switch between
// other modules; it refills as it is shown, with what changed meanwhile.
TEST(ModuleSwitch, AHiddenViewRefillsWhenItIsShown)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    f.frame()->show();
    QTest::mouseClick(f.switcher()->GetDlgItem(1008), Qt::LeftButton);  // Run TAVRO
    QApplication::processEvents();
    auto* run = dynamic_cast<CFormViewTavro*>(f.switcher()->FindModuleView(3));
    ASSERT_NE(run, nullptr);
    const CGridCtrlPlus* grid = run->AssignGrid();
    const int before = grid->GetRowCount() + grid->GetColumnCount();

    QTest::mouseClick(f.switcher()->GetDlgItem(1005), Qt::LeftButton);
    CTAVRO3DataStructs::NewStand(f.doc()->GetData())->name = "Added";
    QTest::mouseClick(f.switcher()->GetDlgItem(1006), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(run->isHidden());
    EXPECT_EQ(grid->GetRowCount() + grid->GetColumnCount(), before);

    QTest::mouseClick(f.switcher()->GetDlgItem(1008), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(run->isHidden());
    EXPECT_EQ(grid->GetRowCount() + grid->GetColumnCount(), before + 1);
}

// A module view hidden while the window changed size shows at the window's
// new size when chosen, its texts whole.
TEST(ModuleSwitch, AViewHiddenWhileTheWindowResizedShowsAtTheNewSize)
{
    ProgramOnExample p;
    for (int module : {3, 2, 1, 0})
        ASSERT_NE(p.Module(module), nullptr);
    const QSize sizes[] = {QSize(900, 700), QSize(1200, 820), QSize(780, 640), QSize(1000, 760)};
    for (int i = 0; i < 4; ++i) {
        const int hidden = (i + 1) % 4;
        p.f.frame()->resize(sizes[i]);
        QApplication::processEvents();
        const QRect area = p.f.switcher()->GetCurrentView()->geometry();
        QWidget* shown = p.Module(hidden);
        SCOPED_TRACE(hidden);
        EXPECT_EQ(shown->geometry(), area);
        EXPECT_EQ(LayoutProblems(p.f.frame()), QStringList());
    }
}

namespace {

// The access keys the user meets in the main window: the menu bar's and
// those of every control shown, each with what holds it.
QMultiMap<QChar, QString> KeysShown(QWidget* window)
{
    QMultiMap<QChar, QString> keys;
    if (auto* bar = window->findChild<QMenuBar*>())
        for (const QAction* menu : bar->actions())
            if (const QChar key = AccessKeyOf(menu->text()); !key.isNull())
                keys.insert(key, QStringLiteral("menu ") + menu->text());
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->window() != window)
            continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(control))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(control); l && l->buddy())
            text = l->text();
        if (const QChar key = AccessKeyOf(text); !key.isNull())
            keys.insert(key, text);
    }
    return keys;
}

}  // namespace

// Each module view's controls take letters that no module button, menu or
// other control shown with them holds, so Alt and a letter presses the one
// control that shows it; a label's letter moves the focus to its field.
TEST(AccessKeys, EveryLetterShownInTheMainWindowIsOnlyOnes)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    f.frame()->show();
    f.frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame()));
    for (int module : {0, 1, 2, 3, 2}) {
        QTest::mouseClick(f.switcher()->GetDlgItem(1005 + module), Qt::LeftButton);
        QApplication::processEvents();
        const QMultiMap<QChar, QString> keys = KeysShown(f.frame());
        EXPECT_GE(keys.size(), 7) << module;
        for (const QChar key : keys.uniqueKeys())
            EXPECT_EQ(keys.count(key), 1) << "module " << module << " key " << QString(key).toStdString()
                                          << ": " << keys.values(key).join(" | ").toStdString();
    }
    // The Stand view: Alt and the letter of "Delete Stand" asks to delete
    // it, the one of "Species list" opens the species list.
    auto* stand = dynamic_cast<CFormViewStand*>(f.switcher()->FindModuleView(2));
    ASSERT_NE(stand, nullptr);
    auto* deleteStand = qobject_cast<QAbstractButton*>(stand->GetDlgItem(1043));
    ASSERT_NE(deleteStand, nullptr);
    const QChar key = AccessKeyOf(deleteStand->text());
    ASSERT_FALSE(key.isNull()) << QStringList(KeysShown(f.frame()).values()).join(" | ").toStdString();
    const size_t stands = f.doc()->GetData()->stands.size();
    f.messages.answers = {Msg::IdNo};
    f.messages.shown.clear();
    stand->GetTallyGrid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key.unicode()), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.messages.shown.isEmpty(); }));
    EXPECT_TRUE(f.messages.shown.value(0).text.contains("delete this stand"))
        << f.messages.shown.value(0).text.toStdString();
    EXPECT_EQ(f.doc()->GetData()->stands.size(), stands);
    EXPECT_EQ(f.switcher()->GetModule(), 2);

    // The name label takes the focus to the name.
    QLabel* nameLabel = nullptr;
    for (auto* l : stand->findChildren<QLabel*>())
        if (l->buddy() && l->buddy() == stand->GetDlgItem(1012))
            nameLabel = l;
    ASSERT_NE(nameLabel, nullptr);
    const QChar nameKey = AccessKeyOf(nameLabel->text());
    ASSERT_FALSE(nameKey.isNull()) << nameLabel->text().toStdString();
    stand->GetTallyGrid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(nameKey.unicode()), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stand->GetDlgItem(1012)->hasFocus(); }));
}

// A dialog's controls take access keys too, and its texts read as written.
TEST(AccessKeys, DialogsHaveAccessKeys)
{
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.start();
    CAboutDlg about(f.frame());
    about.Create();
    for (int id : {3, 4, int(IDOK)}) {
        auto* button = qobject_cast<QAbstractButton*>(about.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(AccessKeyOf(button->text()).isNull()) << button->text().toStdString();
    }
    EXPECT_EQ(about.GetDlgItemText(3), "Release notes");
}
