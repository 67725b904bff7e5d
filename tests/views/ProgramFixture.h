#pragma once
// The program started with its real module views on an example document,
// its main window shown; modules and tabs chosen as a user's click would.

#include "tests/app/ShellFixture.h"

#include "platform/ui/TabCtrlPlus.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

struct ProgramOnExample
{
    static constexpr int kSpeciesButton = 1005;  // the first module button

    CFakeFileReaders readers;
    ShellFixture f{true};
    explicit ProgramOnExample(const QString& example = QStringLiteral("MixedOak1.TAVRO3"))
    {
        f.parts.moduleViews = ModuleViews(readers);
        f.start({"tavro3", QStringLiteral(TAVRO_TEST_DATA "/../../examples/") + example});
        f.frame()->show();
        QApplication::processEvents();
    }
    CTAVRO3DataStructs* data() const { return f.doc()->GetData(); }
    // Shows a module (0 species codes to 3 the model run) and returns its view.
    QWidget* Module(int module)
    {
        QTest::mouseClick(f.switcher()->GetDlgItem(kSpeciesButton + module), Qt::LeftButton);
        QApplication::processEvents();
        return f.switcher()->FindModuleView(module);
    }
    CTabCtrlPlus* Tabs(QWidget* view, int tabsId) const
    {
        return qobject_cast<CTabCtrlPlus*>(FindControl(view, tabsId));
    }
    // Selects a tab (from the end when negative) as a click would.
    void Tab(QWidget* view, int tabsId, int index)
    {
        CTabCtrlPlus* tabs = Tabs(view, tabsId);
        if (!tabs) {
            ADD_FAILURE() << "no tab control " << tabsId;
            return;
        }
        tabs->SelectTab(index < 0 ? tabs->count() + index : index);
        QApplication::processEvents();
    }
};
