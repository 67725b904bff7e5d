// The main frame with the real module views: its message pane after a switch
// of module, its first size and its maximised state.

#include "tests/app/ShellFixture.h"
#include "grid/GridCtrlPlus.h"
#include "platform/Profile.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"
#include "views/modelrun/FormViewTavro.h"
#include "views/stand/FormViewStand.h"

#include <QGuiApplication>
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
