/*
 * Saves and restores live Qt windows by way of a profile entry, where the placement rules meet
 * real widgets, layouts and screens. The entry is written by SaveWindowPosition or directly as
 * text, and RestoreWindowPosition then returns the rectangle that the window should have taken.
 * Each test creates a TemporaryProfile before its first entry is written or read. The last test
 * repeats itself in a child process, because a different set of screens needs a fresh application.
 */
#include "platform/ui/WindowPlacement.h"
#include "platform/Profile.h"
#include "platform/ui/Dialog.h"

#include "TestUtil.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window that counts the resizes its layout code sees.
class LayoutWindow : public QWidget
{
public:
    int resizes = 0;
    QSize lastSize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ++resizes;
        lastSize = event->size();
    }
};

const QString kSection = QStringLiteral("screen");
const QString kEntry = QStringLiteral("Registry entries");

}  // namespace

TEST(WindowRestore, SavedRectangleComesBackShownOrNot)
{
    TemporaryProfile profile;
    for (bool shown : {false, true}) {
        LayoutWindow first;
        first.setGeometry(40, 50, 300, 200);
        if (shown) {
            first.show();
            // The window system may place a shown window elsewhere, so its rectangle is read only
            // once it is exposed.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        }
        // The expected text starts from the rectangle read back, not from 40,50, for the same
        // reason. A window left at 40,50 would be stored as "40,50,340,250", the last two being
        // the edges just past its pixels.
        const QRect saved = StoredWindowRect(&first);
        ASSERT_TRUE(SaveWindowPosition(&first, kSection, kEntry));
        EXPECT_EQ(GetProfileString(kSection, kEntry),
                  QStringLiteral("%1,%2,%3,%4")
                      .arg(saved.x())
                      .arg(saved.y())
                      .arg(saved.x() + 300)
                      .arg(saved.y() + 200));

        LayoutWindow second;
        // Another size than the saved one, so 300 x 200 below can only come from the entry.
        second.resize(120, 90);
        if (shown) {
            second.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
        }
        EXPECT_EQ(RestoreWindowPosition(&second, kSection, kEntry, true), saved) << shown;
        EXPECT_EQ(StoredWindowRect(&second), saved) << shown;
        EXPECT_EQ(second.size(), QSize(300, 200));
    }
}

TEST(WindowRestore, DialogLaysOutItsControlsEvenWhenTheSizeIsUnchanged)
{
    // Static, because a local class such as PlotsDialog cannot use automatic variables of the
    // function around it.
    static const DlgItem items[] = {
        {1001, CtlKind::Edit, ""},
        {IDOK, CtlKind::DefButton, "OK"},
    };
    static const DlgResource resource{901, "Manage Plots", items, 2};
    class PlotsDialog : public CDialogEx
    {
    public:
        PlotsDialog() : CDialogEx(&resource) {}
        bool OnInitDialog() override
        {
            // These two rectangles fit no single width: by the sums in OnSize the button would
            // need 265 and the edit field 275. The checks below therefore pass only if OnSize has
            // run after this.
            GetDlgItem(1001)->setGeometry(5, 10, 200, 20);
            GetDlgItem(IDOK)->setGeometry(200, 5, 60, 24);
            RestoreWindowPosition(this, kSection, QStringLiteral("Manage Plots"), true);
            return CDialogEx::OnInitDialog();
        }
        // At a width of 300 the button starts at 235 and the field is 225 wide, ending at 230,
        // five pixels short of the button.
        void OnSize(int cx, int) override
        {
            GetDlgItem(IDOK)->setGeometry(cx - 65, 5, 60, 24);
            GetDlgItem(1001)->setGeometry(5, 10, cx - 75, 20);
        }
    };
    TemporaryProfile profile;
    // An empty entry, then 300 x 200, then 400 x 300. The layout has to be right whether or not
    // restoring changes the size.
    for (const char* stored : {"", "100,100,400,300", "100,100,500,400"}) {
        WriteProfileString(kSection, QStringLiteral("Manage Plots"), QString::fromLatin1(stored));
        PlotsDialog dialog;
        dialog.Create();
        const int width = dialog.width();
        EXPECT_EQ(dialog.GetDlgItem(IDOK)->geometry(), QRect(width - 65, 5, 60, 24)) << stored;
        EXPECT_EQ(dialog.GetDlgItem(1001)->geometry(), QRect(5, 10, width - 75, 20)) << stored;
    }
}

TEST(WindowRestore, UnsavedWindowTakesItsSmallestSize)
{
    TemporaryProfile profile;
    LayoutWindow window;
    window.setMinimumSize(400, 300);
    window.setGeometry(20, 30, 700, 500);
    // With nothing stored the window keeps its place and shrinks from 700 x 500 to its minimum.
    EXPECT_EQ(RestoreWindowPosition(&window, kSection, QStringLiteral("never saved"), true),
              QRect(20, 30, 400, 300));
    EXPECT_EQ(window.size(), QSize(400, 300));
    // An empty entry name reads nothing either.
    window.resize(500, 400);
    // With resizing not allowed, 500 x 400 stays and does not shrink to the minimum of 400 x 300.
    EXPECT_EQ(RestoreWindowPosition(&window, kSection, QString(), false).size(), QSize(500, 400));
}

TEST(WindowRestore, MinimisedOrMaximisedWindowSavesNothing)
{
    TemporaryProfile profile;
    // Written first, so that a refused save which still touched the entry would be noticed.
    WriteProfileString(kSection, kEntry, QStringLiteral("1,2,303,204"));
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        QWidget window;
        window.setGeometry(40, 50, 300, 200);
        window.setWindowState(state);
        EXPECT_FALSE(SaveWindowPosition(&window, kSection, kEntry));
    }
    EXPECT_EQ(GetProfileString(kSection, kEntry), QStringLiteral("1,2,303,204"));
    EXPECT_FALSE(SaveWindowPosition(nullptr, kSection, kEntry));
    EXPECT_EQ(RestoreWindowPosition(nullptr, kSection, kEntry), QRect(0, 0, 0, 0));
}

TEST(WindowRestore, StoredRectangleIsClampedToTheScreen)
{
    TemporaryProfile profile;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored rectangle is 200 wide and 50 high and lies wholly to the right of the work area.
    // On one 800 wide at x 0, right() is 799, so 1299 to 1499 is stored and the window must end at
    // left 600. Top 10 is expected back unchanged, so the work area must begin at 10 or higher up.
    WriteProfileString(kSection, kEntry,
                       QStringLiteral("%1,10,%2,60").arg(work.right() + 500).arg(work.right() + 700));
    QWidget window;
    EXPECT_EQ(RestoreWindowPosition(&window, kSection, kEntry),
              QRect(work.x() + work.width() - 200, 10, 200, 50));
}

// The screens come from the offscreen platform's configuration, which is read
// when the application starts: the test runs itself again with two screens.
TEST(WindowRestore, TwoScreens)
{
    // The variable marks the child. Without it the child would take this branch too and start
    // another copy of itself.
    if (!qEnvironmentVariableIsSet("TAVRO_TWO_SCREENS")) {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("screens.json"));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768},
            {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024}]})");
        // Closing writes out what is buffered, so the child finds the whole file. The temporary
        // directory lives to the end of this block, past the child's run.
        f.close();
        QProcess child;
        // setProcessEnvironment replaces the whole environment, so the marker is added to a copy
        // of this process's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRO_TWO_SCREENS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WindowRestore.TwoScreens"),
                     QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config});
        // Waits at most 60 seconds, so a child that hangs fails the test instead of blocking the
        // run.
        ASSERT_TRUE(child.waitForFinished(60000));
        // The child's checks reach the parent as its exit code; its merged output is shown when
        // that is not 0.
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    TemporaryProfile profile;
    // The screens cover x 0 to 1024 and 1024 to 2304. In the second row a 600 x 400 window is
    // moved to 2304 - 600 = 1704 and 1024 - 400 = 624. In the third, 124 pixels lie on the left
    // and 276 on the right, so the right screen wins.
    const struct
    {
        const char* stored;
        QRect expected;
    } cases[] = {
        {"1200,100,1800,500", QRect(1200, 100, 600, 400)},    // on the right screen
        {"2900,900,3500,1300", QRect(1704, 624, 600, 400)},   // right of it: moved in
        {"900,100,1300,400", QRect(1024, 100, 400, 300)},     // mostly right: onto it
        {"800,100,1100,400", QRect(724, 100, 300, 300)},      // mostly left: onto it
        {"-700,100,-100,500", QRect(0, 100, 600, 400)},       // left of the left one
        {"1100,0,3000,2000", QRect(1024, 0, 1280, 1024)},     // too big for the right one
    };
    for (const auto& c : cases) {
        WriteProfileString(kSection, kEntry, QString::fromLatin1(c.stored));
        QWidget window;
        window.resize(50, 50);
        EXPECT_EQ(RestoreWindowPosition(&window, kSection, kEntry), c.expected) << c.stored;
    }
}
