/*
 * Compares what the dialog layout helpers do with rectangles worked out by hand. A small dialog is
 * built from a resource table and its controls are put at known places, then one helper is called
 * and the control's new geometry is read back. The first test runs a table of such calls, the
 * later ones take a nested control, text height, the tab page, the drop-down width of a combo box
 * and the painted size grip. Expected numbers depend on the 400 by 300 client area and on kRects,
 * so a change to either means working them out again.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Item 1003 has no text on purpose, for the text height test. The tests use id 999 as a missing
// control, so it must not be added here.
const DlgItem kItems[] = {
    {1001, CtlKind::Edit, "Name"},
    {1002, CtlKind::Static, "Label"},
    {1003, CtlKind::Static, ""},
    {1162, CtlKind::ComboBox, ""},
    {1010, CtlKind::Custom, "", 0, "CTabCtrlPlus"},
    {1100, CtlKind::GroupBox, "Group"},
    {IDOK, CtlKind::DefButton, "OK"},
};
const DlgResource kDialog{900, "Layout", kItems, int(std::size(kItems))};
// Where the helpers find the controls before they move them.
const std::pair<int, QRect> kRects[] = {
    {1001, {10, 10, 100, 20}},  {1002, {10, 40, 80, 16}},   {1003, {200, 100, 50, 30}},
    {1162, {10, 200, 150, 22}}, {1010, {10, 60, 300, 150}}, {1100, {0, 0, 10, 10}},
    {IDOK, {300, 260, 60, 24}},
};

class LayoutDialog : public CDialogEx
{
public:
    // The rectangles are set after Create and after the size is fixed, so they replace whatever
    // places the controls had before.
    LayoutDialog() : CDialogEx(&kDialog)
    {
        Create();
        setFixedSize(400, 300);
        for (const auto& [id, rect] : kRects)
            GetDlgItem(id)->setGeometry(rect);
    }
    // The geometry is relative to the control's parent, which equals dialog coordinates only for
    // direct children.
    QRect rectOf(int id) const { return GetDlgItem(id)->geometry(); }
};

}  // namespace

TEST(DialogLayout, HelpersMoveTheControlAsTheRulesSay)
{
    using F = std::function<bool(QWidget*)>;
    // One helper call and the state it must leave behind.
    struct Case
    {
        const char* name;
        F call;
        bool result;
        // Differs from the control named in the call when that one is missing: 1001 is then
        // checked to be untouched.
        int id;  // control to look at
        QRect expected;
    };
    // Beside, 15 right of 1001: 10 + 100 + 15 = 125; -5 puts 1003 on the other side, 10 - 5 - 50 =
    // -45. Stretch between 1002 and the OK button: from 10 + 80 + 5 = 95 to 300 - 10 = 290, so 195
    // wide. A right margin of -1 repeats the left one: 400 - 5 - 5 = 390. Without room the control
    // still moves, to 360 + 50 = 410. The group ends its list at id 0, so 1003 does not count: the
    // union 10,10 to 110,56 grows by 5, and by 20 at the top.
    const Case cases[] = {
        {"move", [](QWidget* d) { return MoveDlgItem(d, 1001, 20, 30, 50, 40); }, true, 1001,
         {20, 30, 50, 40}},
        {"move, size below 1 kept", [](QWidget* d) { return MoveDlgItem(d, 1001, 20, 30, 0, -5); },
         true, 1001, {20, 30, 100, 20}},
        {"move a missing control", [](QWidget* d) { return MoveDlgItem(d, 999, 1, 1, 1, 1); },
         false, 1001, {10, 10, 100, 20}},
        {"width", [](QWidget* d) { return SetDlgItemWidth(d, 1001, 150); }, true, 1001,
         {10, 10, 150, 20}},
        {"width 0 kept", [](QWidget* d) { return SetDlgItemWidth(d, 1001, 0); }, true, 1001,
         {10, 10, 100, 20}},
        {"height", [](QWidget* d) { return SetDlgItemHeight(d, 1001, 44); }, true, 1001,
         {10, 10, 100, 44}},
        {"top left", [](QWidget* d) { return PlaceDlgItemTopLeft(d, 1003); }, true, 1003,
         {5, 5, 50, 30}},
        {"top right", [](QWidget* d) { return PlaceDlgItemTopRight(d, 1003); }, true, 1003,
         {345, 5, 50, 30}},
        {"beside, right", [](QWidget* d) { return PlaceDlgItemBeside(d, 1003, 1001, 15, 0); },
         true, 1003, {125, 10, 50, 30}},
        {"beside, below", [](QWidget* d) { return PlaceDlgItemBeside(d, 1003, 1001, 0, 5); },
         true, 1003, {10, 35, 50, 30}},
        {"beside, left and above",
         [](QWidget* d) { return PlaceDlgItemBeside(d, 1003, 1001, -5, -5); }, true, 1003,
         {-45, -25, 50, 30}},
        {"beside the client corner", [](QWidget* d) { return PlaceDlgItemBeside(d, 1003, 0, 0, 0); },
         true, 1003, {0, 0, 50, 30}},
        {"beside a missing reference: the client area",
         [](QWidget* d) { return PlaceDlgItemBeside(d, 1003, 999, 15, 0); }, true, 1003,
         {415, 0, 50, 30}},
        {"stretch across the client",
         [](QWidget* d) { return StretchDlgItemWidth(d, 1001, 0, 0, 5); }, true, 1001,
         {5, 10, 390, 20}},
        {"stretch between references",
         [](QWidget* d) { return StretchDlgItemWidth(d, 1001, 1002, IDOK, 5, 10); }, true, 1001,
         {95, 10, 195, 20}},
        {"stretch, missing left reference adds nothing",
         [](QWidget* d) { return StretchDlgItemWidth(d, 1001, 999, 0, 5, -1); }, true, 1001,
         {5, 10, 390, 20}},
        {"stretch, right reference too far left: the client's edge",
         [](QWidget* d) { return StretchDlgItemWidth(d, 1001, 0, 1002, 5, 20); }, true, 1001,
         {5, 10, 375, 20}},
        {"stretch without room keeps the width",
         [](QWidget* d) { return StretchDlgItemWidth(d, 1001, IDOK, 0, 50, 5); }, true, 1001,
         {410, 10, 100, 20}},
        {"stretch down between references",
         [](QWidget* d) { return StretchDlgItemHeight(d, 1001, 1002, IDOK, 5); }, true, 1001,
         {10, 61, 100, 194}},
        {"stretch down the client",
         [](QWidget* d) { return StretchDlgItemHeight(d, 1001, 0, 0, 5, 20); }, true, 1001,
         {10, 5, 100, 275}},
        {"group around the listed controls",
         [](QWidget* d) { return LayoutDlgItemGroup(d, 1100, {1001, 1002, 999, 0, 1003}, 5, 20); },
         true, 1100, {5, -10, 110, 71}},
        {"no owner", [](QWidget*) { return MoveDlgItem(nullptr, 1001, 1, 1, 1, 1); }, false, 1001,
         {10, 10, 100, 20}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that one move cannot shift the starting point of the
        // next.
        LayoutDialog dialog;
        EXPECT_EQ(c.call(&dialog), c.result) << c.name;
        EXPECT_EQ(dialog.rectOf(c.id), c.expected) << c.name;
    }
}

TEST(DialogLayout, ControlsInsideAnotherWidgetUseTheOwnersCoordinates)
{
    LayoutDialog dialog;
    auto* panel = new QWidget(&dialog);
    // The panel's offset makes parent and dialog coordinates differ: the inner control is at 10,10
    // in the panel but at 60,50 in the dialog.
    panel->setGeometry(50, 40, 200, 200);
    auto* inner = new QWidget(panel);
    SetControlId(inner, 1200);
    inner->setGeometry(10, 10, 30, 30);
    EXPECT_TRUE(PlaceDlgItemBeside(&dialog, 1001, 1200, 0, 5));  // below the inner control
    // Left edge 50 + 10 = 60, top 40 + 10 + 30 + 5 = 85.
    EXPECT_EQ(dialog.rectOf(1001), QRect(60, 85, 100, 20));
    EXPECT_TRUE(PlaceDlgItemTopLeft(&dialog, 1200));
    // The target is 5,5 in the dialog, which in the panel's coordinates is 5 - 50 = -45 and 5 - 40
    // = -35.
    EXPECT_EQ(inner->geometry(), QRect(-45, -35, 30, 30));
}

TEST(DialogLayout, TextHeightTabPageAndDroppedWidth)
{
    LayoutDialog dialog;
    // The height depends on the font of the machine, so it serves as the measure for the next
    // check instead of a fixed number.
    const int full = GetDlgItemTextHeight(&dialog, 1002);
    EXPECT_GT(full, 0);
    EXPECT_EQ(GetDlgItemTextHeight(&dialog, 1003), full / 2);  // no text
    EXPECT_EQ(GetDlgItemTextHeight(&dialog, 999), 0);
    EXPECT_EQ(GetDlgItemTextHeight(nullptr, 1002), 0);

    auto* tabs = qobject_cast<CTabCtrlPlus*>(dialog.GetDlgItem(1010));
    ASSERT_TRUE(tabs);
    tabs->InsertItem(0, "Plot Data");
    tabs->InsertItem(1, "Treatments");
    // The band height comes from the style and is read from the control; the page starts 2 pixels
    // past it.
    const int band = tabs->tabRect(0).height();
    EXPECT_GT(band, 0);
    // The bottom edge stays at 60 + 150 = 210, whatever the band height is.
    EXPECT_EQ(GetTabCtrlDisplayRect(&dialog, 1010), QRect(10, 60 + band + 2, 300, 150 - band - 2));
    // With the tabs at the bottom the page keeps the control's top and loses the same height
    // below.
    tabs->setShape(QTabBar::RoundedSouth);
    EXPECT_EQ(GetTabCtrlDisplayRect(&dialog, 1010), QRect(10, 60, 300, 150 - band - 2));
    EXPECT_EQ(GetTabCtrlDisplayRect(&dialog, 999), QRect(0, 0, 0, 0));

    auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(1162));
    const QString longest = QStringLiteral("Southern Appalachian hardwoods and mixed stands");
    combo->addItems({"QV", longest, "QX"});
    SetComboDroppedWidth(&dialog, 1162);
    const int width = combo->view()->minimumWidth();
    // Strictly wider than the text alone, because the list needs room around it.
    EXPECT_GT(width, QFontMetrics(combo->font()).horizontalAdvance(longest));
    EXPECT_GT(width, combo->width());
    dialog.show();
    // The real popup is measured as well, as a minimum width alone does not show how wide the list
    // opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    combo->showPopup();
    EXPECT_GE(combo->view()->width(), width);
    combo->hidePopup();
    SetComboDroppedWidth(&dialog, 1001);  // not a combo box: nothing happens
}

TEST(DialogLayout, SizeGripIsDrawnInTheBottomRightCorner)
{
    class GripDialog : public LayoutDialog
    {
    protected:
        // Qt lets a widget be painted only from its paint event, so the helper is called here.
        void paintEvent(QPaintEvent*) override { OnPaintSizeGrip(this); }
    };
    GripDialog dialog;
    // With the controls hidden, a pixel that differs from the background can only come from the
    // grip.
    for (int id : {1001, 1002, 1003, 1162, 1010, 1100, int(IDOK)})
        dialog.GetDlgItem(id)->hide();
    const QImage image = dialog.grab().toImage();
    // The middle of the dialog lies far from the corner and gives the plain background.
    const QColor background = image.pixelColor(200, 150);
    const int extent = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto drawnIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(QRect(400 - extent, 300 - extent, extent, extent)));
    // This rectangle and the next together cover everything outside the corner square.
    EXPECT_FALSE(drawnIn(QRect(0, 0, 400 - extent, 300)));
    EXPECT_FALSE(drawnIn(QRect(0, 0, 400, 300 - extent)));
}
