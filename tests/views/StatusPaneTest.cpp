// The main frame's message pane after a switch of module, with the real
// module views.

#include "tests/app/ShellFixture.h"
#include "views/ModuleViews.h"

#include <QTest>

TEST(StatusPane, ASwitchOfModuleLeavesNoTextOfTheModuleBefore)
{
    ShellFixture f(true);
    CTAVRO3View::SetModuleViewFactory(CreateModuleView);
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
