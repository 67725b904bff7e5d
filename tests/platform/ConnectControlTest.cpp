#include "platform/ui/ConnectControl.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A control with a signal of three arguments.
class Sender : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void Fire(int row, int col, const QString& text) { emit cell(row, col, text); }
signals:
    void cell(int row, int col, const QString& text);
};

// A window whose slots write into its own members, and into a count kept
// outside it that shows whether a slot ran after the window's destructor.
class Window : public QWidget, public CNotifyReceiver
{
public:
    explicit Window(int* lateCalls) : m_lateCalls(lateCalls) {}
    ~Window() override { m_gone = true; }
    void OnCell(int row, int col)
    {
        if (m_gone) {
            ++*m_lateCalls;
            return;
        }
        heard << QStringLiteral("%1,%2").arg(row).arg(col);
    }
    void OnText(int row, int col, const QString& text)
    {
        heard << QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(text);
    }
    QStringList heard;

private:
    int* m_lateCalls;
    bool m_gone = false;
};

}  // namespace

TEST(ConnectControl, SlotsTakeTheFirstArgumentsOfTheSignal)
{
    int late = 0;
    Window window(&late);
    auto* sender = new Sender(&window);
    ConnectControl(sender, &Sender::cell, &window, &Window::OnCell);
    ConnectControl(sender, &Sender::cell, &window, &Window::OnText);
    int rows = 0;
    ConnectControl(sender, &Sender::cell, &window, [&rows](int row) { rows += row; });
    ConnectControl(sender, &Sender::cell, &window, [&rows] { ++rows; });
    sender->Fire(2, 3, "x");
    EXPECT_EQ(window.heard, QStringList({"2,3", "2,3 x"}));
    EXPECT_EQ(rows, 3);
}

TEST(ConnectControl, NothingReachesAWindowPastItsDestructor)
{
    // A combo box in a shown window closes up when the window goes: a plain
    // connection hears it after the window's destructor, a guarded one not.
    int late = 0;
    int plainCalls = 0;
    auto window = std::make_unique<Window>(&late);
    auto* combo = new CComboBoxCtrl(window.get());
    Sender sender;  // outlives the window
    QObject::connect(combo, &CComboBoxCtrl::closedUp, combo, [&plainCalls, &sender] {
        ++plainCalls;
        sender.Fire(4, 4, {});
    });
    ConnectControl(combo, &CComboBoxCtrl::closedUp, window.get(),
                   [w = window.get()] { w->OnCell(-1, -1); });
    ConnectControl(&sender, &Sender::cell, window.get(), &Window::OnCell);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    sender.Fire(1, 1, {});
    EXPECT_EQ(window->heard, QStringList({"1,1"}));
    const int before = plainCalls;
    window.reset();
    EXPECT_GT(plainCalls, before);
    EXPECT_EQ(late, 0);
}

#include "ConnectControlTest.moc"
