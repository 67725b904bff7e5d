#include "ShellFixture.h"

#include "app/AboutDlg.h"
#include "app/AppLooks.h"
#include "resources/AppForms.h"
#include "platform/Profile.h"
#include "platform/ui/QtMessages.h"

#include <QAbstractButton>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {
using Hints = QList<std::pair<int, int>>;
}

TEST(Switcher, CreatesModuleViewsOnFirstUseAndRemembersTheModule)
{
    ShellFixture f;
    f.start();
    // First start: module 0 only.
    EXPECT_EQ(f.switcher()->GetModule(), 0);
    EXPECT_EQ(f.switcher()->GetCreatedViews().size(), 1);
    ASSERT_NE(f.module(0), nullptr);
    EXPECT_EQ(f.switcher()->GetCurrentView(), f.module(0));
    EXPECT_FALSE(f.module(0)->isHidden());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(f.switcher()->GetDlgItem(1005))->isChecked());
    // The view sits below the buttons, 5 pixels in.
    const QRect child = f.module(0)->geometry();
    EXPECT_EQ(child.left(), 5);
    EXPECT_EQ(child.top(), f.switcher()->GetDlgItem(1005)->geometry().bottom() + 1 + 5);
    EXPECT_EQ(child.right() + 1, f.switcher()->width() - 5);

    f.module(0)->hints.clear();
    QTest::mouseClick(f.switcher()->GetDlgItem(1007), Qt::LeftButton);
    ASSERT_NE(f.module(2), nullptr);
    EXPECT_EQ(f.module(1), nullptr);
    EXPECT_EQ(f.module(0)->hints, (Hints{{2, 2}, {3, 2}}));
    EXPECT_EQ(f.module(2)->hints, (Hints{{0, 0}, {3, 2}}));  // initial update, then the change
    EXPECT_TRUE(f.module(0)->isHidden());
    EXPECT_FALSE(f.module(2)->isHidden());
    EXPECT_EQ(f.switcher()->GetCurrentView(), f.module(2));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(f.switcher()->GetDlgItem(1007))->isChecked());

    // The button of the module on show sends nothing.
    f.module(2)->hints.clear();
    QTest::mouseClick(f.switcher()->GetDlgItem(1007), Qt::LeftButton);
    EXPECT_TRUE(f.module(2)->hints.isEmpty());
    EXPECT_EQ(RecordingModuleView::created[2], 1);

    f.stop();
    EXPECT_EQ(GetProfileInt("settings", "module", -1), 2);
    f.start();
    EXPECT_EQ(f.switcher()->GetModule(), 2);
    EXPECT_EQ(f.switcher()->GetCreatedViews().size(), 1);
}

// The program's parts reach the switcher and the document the program makes:
// without module views the switcher shows placeholders, and "Registry Entries"
// runs the dialog it was given over the main frame.
TEST(Switcher, ThePartsTheProgramHandsOverReachTheShell)
{
    ShellFixture f;
    f.parts.moduleViews = nullptr;
    QList<QWidget*> parents;
    f.parts.registryDialog = [&parents](QWidget* parent) { parents.append(parent); };
    f.start();
    EXPECT_NE(dynamic_cast<CPlaceholderModuleView*>(f.switcher()->GetCurrentView()), nullptr);
    f.frame()->CommandAction(Res::ID_DEBUG_REGISTRY)->trigger();
    EXPECT_EQ(parents, QList<QWidget*>{f.frame()});
}

TEST(Switcher, ModuleOutOfRangeStartsAtZero)
{
    ShellFixture f;
    WriteProfileInt("settings", "module", 7);
    f.start();
    EXPECT_EQ(f.switcher()->GetModule(), 0);
    f.stop();
    EXPECT_EQ(GetProfileInt("settings", "module", -1), 0);
}

TEST(Switcher, VersionTextClearsTheButtonsAtTheSmallestWindow)
{
    ShellFixture f;
    WriteProfileString("settings", "debug features", "TRUE");
    f.start();
    f.frame()->resize(f.frame()->minimumSize());
    f.frame()->show();
    QApplication::processEvents();
    QWidget* version = f.switcher()->GetDlgItem(1003);
    ASSERT_TRUE(version->isVisible());
    // The text ends 5 pixels from the right edge and covers no module button.
    EXPECT_EQ(version->geometry().right() + 1, f.switcher()->width() - 5);
    EXPECT_GE(version->width(), version->fontMetrics().horizontalAdvance(version->property("text").toString()));
    EXPECT_GT(version->x(), f.switcher()->GetDlgItem(1008)->geometry().right());
}

TEST(Switcher, EditCommandsReachTheModuleOnShow)
{
    ShellFixture f;
    f.start();
    f.frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame()));
    EXPECT_EQ(f.frame()->GetActiveView(), f.switcher());
    QTest::keyClick(f.frame(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.module(0)->copies, 1);
    f.frame()->CommandAction(ID::EDIT_SELECT_ALL)->trigger();
    EXPECT_EQ(f.module(0)->selectAlls, 1);
    f.frame()->UpdateCommandUI();
    EXPECT_TRUE(f.frame()->CommandAction(ID::EDIT_COPY)->isEnabled());

    // A click into the module view makes it the active view; its own
    // (base) handler then decides: disabled.
    QTest::mouseClick(f.module(0), Qt::LeftButton);
    EXPECT_EQ(f.frame()->GetActiveView(), f.module(0));
    f.frame()->UpdateCommandUI();
    EXPECT_FALSE(f.frame()->CommandAction(ID::EDIT_COPY)->isEnabled());
    // Commands nobody handles stay enabled.
    EXPECT_TRUE(f.frame()->CommandAction(ID::EDIT_PASTE)->isEnabled());
}

TEST(Switcher, HelpOpensOnlyTheCurrentModulesDocument)
{
    ShellFixture f;
    for (const char* name : {"Species Codes.pdf", "Knowledgebases.pdf", "Stand Data.pdf",
                             "Run Tavro.pdf"})
        f.file(QStringLiteral("prog/Documents/") + name, "%PDF");
    f.start();
    for (int id : {1006, 1007, 1008})
        QTest::mouseClick(f.switcher()->GetDlgItem(id), Qt::LeftButton);
    ASSERT_EQ(f.switcher()->GetCreatedViews().size(), 4);
    // The button bar is the active view: the document sends hint 1.
    QTest::mouseClick(f.switcher()->GetDlgItem(1008), Qt::LeftButton);
    f.frame()->RouteCommand(ID::HELP_USING);
    EXPECT_EQ(f.shell.opened, QStringList({f.programFile("Documents/Run Tavro.pdf")}));

    // The help key in a module view opens that module's document.
    f.shell.opened.clear();
    f.frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame()));
    f.module(3)->setFocusPolicy(Qt::StrongFocus);
    f.module(3)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(f.shell.opened, QStringList({f.programFile("Documents/Run Tavro.pdf")}));
}

TEST(MainFrame, MenusToolbarLooksAndSize)
{
    ShellFixture f;
    WriteProfileInt("Workspace", "ApplicationLook", 219);
    f.start();
    EXPECT_EQ(f.frame()->GetToolBarResource(), 129);
    EXPECT_EQ(f.frame()->minimumSize(), QSize(640, 500));
    EXPECT_EQ(f.app->m_nAppLook, 219);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(),
              ApplicationLookWindowColor(219));
    f.frame()->UpdateCommandUI();
    for (int id = 205; id <= 218; ++id) {
        if (QAction* a = f.frame()->FindCommandAction(id)) {
            EXPECT_FALSE(a->isChecked()) << id;
        }
    }

    // The look command marks its item and is kept in the profile.
    f.frame()->RouteCommand(216);
    f.frame()->UpdateCommandUI();
    EXPECT_TRUE(f.frame()->FindCommandAction(216)->isChecked());
    EXPECT_FALSE(f.frame()->FindCommandAction(210)->isChecked());
    EXPECT_EQ(GetProfileInt("Workspace", "ApplicationLook", 0), 216);
    // An id without an item of its own keeps the Office 2007 style last used.
    f.frame()->RouteCommand(212);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(),
              ApplicationLookWindowColor(216));

    const QList<QAction*> buttons = f.frame()->GetToolBar()->actions();
    QList<int> ids;
    for (QAction* a : buttons)
        ids.append(a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(ids, QList<int>({57600, 57601, 57603, 0, 32794, 0, 57664}));
    QStringList tips;
    for (QAction* a : buttons)
        if (!a->isSeparator())
            tips.append(a->toolTip());
    EXPECT_EQ(tips, QStringList({"New", "Open", "Save", "Display data in HTML file", "About TAVRO-3"}));
    EXPECT_EQ(f.frame()->FindCommandAction(ID::EDIT_COPY)->shortcuts().size(), 2);
}

TEST(MainFrame, WindowRectangleSurvivesARestartButNotWhileMaximised)
{
    ShellFixture f;
    f.start();
    f.frame()->resize(800, 600);
    f.stop();
    const QString stored = GetProfileString("screen", "window position");
    ASSERT_FALSE(stored.isEmpty());
    f.start();
    EXPECT_EQ(f.frame()->size(), QSize(800, 600));
    f.frame()->showMaximized();
    f.stop();
    EXPECT_EQ(GetProfileString("screen", "window position"), stored);
}

TEST(AboutBox, ShowsVersionAndReleaseNotesCloseIt)
{
    ShellFixture f;
    f.start();
    CAboutDlg about(f.frame());
    about.Create();
    about.show();
    EXPECT_EQ(about.windowTitle(), "About TAVRO-3");
    EXPECT_EQ(about.GetDlgItemText(1003), "Version: 3.0.1.5");
    EXPECT_TRUE(about.GetDlgItemText(1006).startsWith("Compile date: "));
    EXPECT_FALSE(about.GetDlgItemText(1007).isEmpty());
    QTest::mouseClick(about.GetDlgItem(4), Qt::LeftButton);
    EXPECT_EQ(f.shell.opened, QStringList({Res::LoadString(Res::IDS_WEB_SITE)}));
    // No release notes beside the program: nothing opens and the box closes.
    QTest::mouseClick(about.GetDlgItem(3), Qt::LeftButton);
    EXPECT_EQ(f.shell.opened.size(), 1);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), IDOK);
}

// The box has a button that closes it, the default one, so Enter closes it too.
TEST(AboutBox, OkClosesIt)
{
    ShellFixture f;
    f.start();
    for (bool byKey : {false, true}) {
        CAboutDlg about(f.frame());
        about.Create();
        about.show();
        auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(IDOK));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        EXPECT_EQ(about.GetDlgItemText(IDOK), "OK");
        EXPECT_TRUE(ok->isDefault());
        EXPECT_LE(ok->geometry().right(), about.width() - 1);
        if (byKey)
            QTest::keyClick(&about, Qt::Key_Return);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible()) << byKey;
        EXPECT_EQ(about.result(), IDOK) << byKey;
        EXPECT_TRUE(f.shell.opened.isEmpty());
    }
}

// A module button empties the message pane; "Ready" comes back once a menu or
// toolbar hint has come and gone, as the frame does when it goes idle.
TEST(MainFrame, MessagePaneReturnsToReadyAfterAHint)
{
    ShellFixture f;
    f.start();
    EXPECT_EQ(f.frame()->GetPaneText(0), "Ready");
    QTest::mouseClick(f.switcher()->GetDlgItem(1006), Qt::LeftButton);
    EXPECT_EQ(f.frame()->GetPaneText(0), "");

    QStatusTipEvent hover(QStringLiteral("Open an existing document"));
    QApplication::sendEvent(f.frame(), &hover);
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(f.frame(), &leave);
    EXPECT_EQ(f.frame()->GetPaneText(0), "Ready");
    EXPECT_EQ(f.frame()->statusBar()->currentMessage(), "");
}

// A box without a parent of its own is centred on the main window, also when
// no window of the program is active (an error while a file opens at start-up).
TEST(MainFrame, MessageBoxesBelongToTheMainWindow)
{
    ShellFixture f;
    f.start();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // Deprecated in Qt 6.5, but the one way to set (or clear) the active
    // window at once on every Qt the program builds with.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    QT_WARNING_POP
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QtMessages real;
    QWidget* parent = nullptr;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = true;
            parent = box->parentWidget();
            box->reject();
        }
    });
    real.Show(nullptr, QStringLiteral("text"), QStringLiteral("TAVRO-3"), Msg::Ok);
    EXPECT_TRUE(seen);
    EXPECT_EQ(parent, f.frame());
}

// The switcher's icon, and its version text (shown with debug features), open
// the About box; each click opens it once.
TEST(Switcher, IconAndVersionOpenTheAboutBox)
{
    ShellFixture f;
    f.start();
    WriteProfileString("settings", "debug features", "TRUE");
    f.switcher()->UpdateData(false);
    for (int id : {Res::SwitcherForm::Icon, Res::SwitcherForm::Version}) {
        QWidget* control = f.switcher()->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isVisible()) << id;
        int opened = 0;
        std::function<void()> closeBoxes = [&] {
            if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
                ++opened;
                box->reject();
                QTimer::singleShot(0, closeBoxes);  // a second box would be closed too
            }
        };
        QTimer::singleShot(0, closeBoxes);
        QTest::mouseClick(control, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(opened, 1) << id;
    }
}
