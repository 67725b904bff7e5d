#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Owner : public QWidget, public CNotifyReceiver
{
public:
    intptr_t OnNotify(int, NMHDR* h) override
    {
        const auto* n = reinterpret_cast<const GRIDNOTIFY*>(h);
        log << QStringLiteral("%1 %2,%3").arg(h->code).arg(n->row).arg(n->col);
        return 0;
    }
    QStringList log;
};

struct StayCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

void PrintTo(const StayCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorKeepsKey : public ::testing::TestWithParam<StayCase> {};

// An edit opened by the mouse keeps the keys it does not act on: the grid
// behind it neither moves its focus cell nor opens a second editor.
TEST_P(EditorKeepsKey, GridBehindDoesNotSeeIt)
{
    const StayCase& c = GetParam();
    Owner owner;
    auto* grid = new CGridCtrlPlus(8, 4, 1, &owner);
    grid->SetFixedColumnCount(1);
    grid->setGeometry(0, 0, 400, 240);
    owner.resize(400, 240);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    grid->SetItemText(2, 2, "old");
    grid->SelectCell(2, 2);
    grid->OnEditCell(2, 2, 1);
    CInPlaceEdit* editor = grid->GetInPlaceEdit();
    ASSERT_NE(editor, nullptr);
    owner.log.clear();

    QTest::keyClick(editor, c.key, c.mods);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(grid->GetInPlaceEdit(), editor);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), "old");
    EXPECT_TRUE(owner.log.isEmpty()) << owner.log.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorKeepsKey,
    ::testing::Values(StayCase{"Down", Qt::Key_Down, Qt::NoModifier},
                      StayCase{"Up", Qt::Key_Up, Qt::NoModifier},
                      StayCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier},
                      StayCase{"PageUp", Qt::Key_PageUp, Qt::NoModifier},
                      StayCase{"Insert", Qt::Key_Insert, Qt::NoModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// A popup menu over the editor (its own context menu) takes the focus for a
// while; the edit stays open, so a Paste chosen from it reaches the cell.
TEST(InPlaceEdit, PopupMenuLeavesTheEditOpen)
{
    Owner owner;
    auto* grid = new CGridCtrlPlus(4, 4, 1, &owner);
    grid->setGeometry(0, 0, 300, 200);
    owner.resize(300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    grid->SetItemText(2, 2, "old");
    grid->SelectCell(2, 2);
    grid->OnEditCell(2, 2, 1);
    QPointer<CInPlaceEdit> editor = grid->GetInPlaceEdit();
    ASSERT_NE(editor, nullptr);

    QMenu menu;
    menu.addAction("Paste");
    menu.popup(editor->mapToGlobal(QPoint(2, 2)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::qWait(1);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(grid->GetInPlaceEdit(), editor.data());
    menu.close();
    QTest::qWait(1);
    ASSERT_FALSE(editor.isNull());
    editor->insert("x");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->GetItemText(2, 2), "oldx");
}

}  // namespace
