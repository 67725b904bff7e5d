// Layout trees built into Qt layouts: sizes follow the texts at any font,
// labels name their fields, group boxes and tab pages own their controls,
// focus keeps the table's order, a split keeps its first pane's width.

#include "platform/ui/DialogResource.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/Notify.h"
#include "platform/ui/SplitterCtrl.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace {

using namespace Lay;
using K = CtlKind;

enum : int { Intro = 10, NameLabel, Name, BoxId, Check, TabsId, PageEdit, OtherButton, Long };

const DlgItem kItems[] = {
    {Intro, K::Static, "An intro text long enough to wrap onto several lines when the window is narrow.", Style::WordWrap},
    {1, K::DefButton, "OK"},
    {2, K::Button, "Cancel"},
    {NameLabel, K::Static, "Name:"},
    {Name, K::Edit, ""},
    {BoxId, K::GroupBox, "Settings of the stand"},
    {Check, K::CheckBox, "Apply to every stand of the document"},
    {TabsId, K::Custom, "", 0, "CTabCtrlPlus"},
    {PageEdit, K::Edit, ""},
    {OtherButton, K::Button, "A button on the second page"},
    {Long, K::Static, "A one-line label whose text is rather long"},
};

Node Tree()
{
    return Column({Head(Intro), Form({Pair(NameLabel, Ctl(Name))}), Group(BoxId, Column({Ctl(Check)})),
                   Tabs(TabsId, {Column({Ctl(PageEdit), Stretch()}), Row({Ctl(OtherButton), Stretch()})}),
                   Ctl(Long)});
}

const DlgResource kResource = {1, "Test", kItems, int(std::size(kItems)), &Tree};

struct Window
{
    Window()
    {
        Lay::CreateLaidOutControls(&owner, kResource);
        auto* tabs = qobject_cast<CTabCtrlPlus*>(item(TabsId));
        tabs->InsertItem(0, "First");
        tabs->InsertItem(1, "Second");
        owner.resize(owner.sizeHint());
        owner.show();
        QApplication::processEvents();
    }
    QWidget* item(int id) { return FindControl(&owner, id); }
    QWidget owner;
};

class LayoutTree : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_font = QApplication::font();
        QFont f = m_font;
        f.setPointSizeF(m_font.pointSizeF() * GetParam() / 100.0);
        QApplication::setFont(f);
    }
    void TearDown() override { QApplication::setFont(m_font); }
    QFont m_font;
};

TEST_P(LayoutTree, TextsShowWholeAtFirstAndMinimumSize)
{
    Window w;
    for (bool minimum : {false, true}) {
        if (minimum) {
            w.owner.resize(w.owner.minimumSizeHint());
            QApplication::processEvents();
        }
        for (int id : {int(NameLabel), int(Long)}) {
            QWidget* label = w.item(id);
            EXPECT_GE(label->width(), label->sizeHint().width()) << id << " minimum " << minimum;
        }
        for (int id : {1, 2, int(Check)}) {
            QWidget* b = w.item(id);
            EXPECT_GE(b->width(), b->sizeHint().width()) << id << " minimum " << minimum;
            EXPECT_GE(b->height(), b->sizeHint().height()) << id << " minimum " << minimum;
        }
        auto* intro = qobject_cast<QLabel*>(w.item(Intro));
        EXPECT_TRUE(intro->wordWrap());
        EXPECT_GE(intro->height(), intro->heightForWidth(intro->width())) << "minimum " << minimum;
        // OK and Cancel stand at the right of the intro, Cancel under OK.
        EXPECT_GT(w.item(1)->x(), intro->geometry().right());
        EXPECT_GT(w.item(2)->y(), w.item(1)->geometry().bottom());
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, LayoutTree, ::testing::Values(100, 125, 150));

TEST(LayoutTreeBuild, PairLabelNamesItsFieldAndGroupAndPagesOwnTheirControls)
{
    Window w;
    EXPECT_EQ(qobject_cast<QLabel*>(w.item(NameLabel))->buddy(), w.item(Name));
    EXPECT_EQ(w.item(Check)->parentWidget(), w.item(BoxId));
    auto* tabs = qobject_cast<CTabCtrlPlus*>(w.item(TabsId));
    ASSERT_EQ(tabs->PageCount(), 2);
    EXPECT_TRUE(tabs->Page(0)->isAncestorOf(w.item(PageEdit)));
    EXPECT_TRUE(tabs->Page(1)->isAncestorOf(w.item(OtherButton)));
    EXPECT_TRUE(w.item(PageEdit)->isVisible());
    EXPECT_FALSE(w.item(OtherButton)->isVisible());
    // The row's arrow key switches the page with the tab.
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(w.item(OtherButton)->isVisible());
    EXPECT_FALSE(w.item(PageEdit)->isVisible());
    // Ctrl+Tab from a control of a page goes round the row.
    w.item(OtherButton)->setFocus();
    QTest::keyClick(w.item(OtherButton), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(w.item(PageEdit), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // A page control's plain arrow keys never switch tabs.
    QTest::keyClick(w.item(OtherButton), Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST(LayoutTreeBuild, FocusFollowsTheTableOrderAcrossBoxesAndPages)
{
    Window w;
    w.owner.activateWindow();
    QList<int> order;
    w.item(Name)->setFocus();
    QWidget* at = w.item(Name);
    for (int i = 0; i < 4; ++i) {
        at = at->nextInFocusChain();
        while (at && (at->focusPolicy() == Qt::NoFocus || GetControlId(at) == 0))
            at = at->nextInFocusChain();
        order.append(at ? GetControlId(at) : -1);
    }
    EXPECT_EQ(order, (QList<int>{Check, TabsId, PageEdit, OtherButton}));
}

// A tree that says what its controls are: it alone makes them, in its order
// (a split's bar between its panes) but where a node takes the focus after
// another control.
enum : int { DLabel = 1, DEdit, DLast, DBox, DCheck, DTabs, DLeft, DBar, DRight };
Node DescribedTree()
{
    return Column({Form({Pair({DLabel, K::Static, "Name:"}, Ctl({DEdit, K::Edit}))}),
                   FocusAfter(DRight, Ctl({DLast, K::Button, "Last"})),
                   Group({DBox, K::GroupBox, "Box"}, Ctl({DCheck, K::CheckBox, "Check"})),
                   Tabs({DTabs, K::Custom, "", 0, "CTabCtrlPlus"},
                        {Split({DBar, K::Custom, "", 0, "CSplitterCtrl"}, Ctl({DLeft, K::Edit}),
                               Ctl({DRight, K::Edit}))})});
}

TEST(LayoutTreeBuild, ATreeThatDescribesItsControlsMakesThemInItsFocusOrder)
{
    const DlgResource resource = Resource(3, "Described", &DescribedTree);
    QList<int> ids;
    for (int i = 0; i < resource.count; ++i)
        ids.append(resource.items[i].id);
    EXPECT_EQ(ids, (QList<int>{DLabel, DEdit, DBox, DCheck, DTabs, DLeft, DBar, DRight, DLast}));
    EXPECT_EQ(std::string_view(resource.items[3].text), "Check");

    QWidget owner;
    EXPECT_EQ(CreateLaidOutControls(&owner, resource), 9);
    auto* check = qobject_cast<QAbstractButton*>(FindControl(&owner, DCheck));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isCheckable());
    EXPECT_EQ(check->parentWidget(), FindControl(&owner, DBox));
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&owner, DLabel))->buddy(), FindControl(&owner, DEdit));
    // Focus: the edit, the box's check, the tabs, the panes, and the button last.
    QList<int> order;
    for (QWidget* at = FindControl(&owner, DEdit); at && order.size() < 6; at = at->nextInFocusChain())
        if (at->focusPolicy() != Qt::NoFocus && GetControlId(at) != 0 && !order.contains(GetControlId(at)))
            order.append(GetControlId(at));
    order.removeAll(DBar);
    EXPECT_EQ(order, (QList<int>{DEdit, DCheck, DTabs, DLeft, DRight, DLast}));
}

// Fixed tab titles sit in the tree, on a tab control at any depth; a tab
// bar may switch one page.
Node TitledTabsTree()
{
    const DlgItem tabs{DTabs, K::Custom, "", 0, "CTabCtrlPlus"};
    return Column({Tabs({DBox, K::Custom, "", 0, "CTabCtrlPlus"}, {Ctl({DEdit, K::Edit})}),
                   Group({DLast, K::GroupBox, "Box"},
                         Tabs(tabs, {Ctl({DCheck, K::CheckBox, "Check"})}, {"One", "Two \u00e9", "Three"}))});
}

TEST(LayoutTreeBuild, TabTitlesAreReadFromTheTreeOfTheResource)
{
    const DlgResource resource = Resource(4, "Titled", &TitledTabsTree);
    EXPECT_EQ(TabTitles(resource, DTabs), (QStringList{"One", "Two \u00e9", "Three"}));
    EXPECT_TRUE(TabTitles(resource, DBox).isEmpty());
    EXPECT_TRUE(TabTitles(resource, DEdit).isEmpty());
    EXPECT_TRUE(TabTitles(DlgResource{}, DTabs).isEmpty());
}

enum : int { SplitLeft = 1, SplitBar, SplitRight };
const DlgItem kSplitItems[] = {
    {SplitLeft, K::Edit, ""},
    {SplitBar, K::Custom, "", 0, "CSplitterCtrl"},
    {SplitRight, K::Edit, ""},
};
Node SplitTree()
{
    return Split(SplitBar, Ctl(SplitLeft), Ctl(SplitRight));
}
const DlgResource kSplit = {2, "Split", kSplitItems, int(std::size(kSplitItems)), &SplitTree};

TEST(LayoutTreeBuild, SplitKeepsItsFirstPaneWidthWithinWhatBothPanesNeed)
{
    RegisterControlClass("CSplitterCtrl", [](QWidget* p) -> QWidget* { return new CSplitterCtrl(p); });
    QWidget owner;
    Lay::CreateLaidOutControls(&owner, kSplit);
    owner.resize(600, 200);
    owner.show();
    QApplication::processEvents();
    // At once, before the window lays itself out again: the panes stay
    // within the margins, the bar keeps its width.
    SetSplitPosition(&owner, SplitBar, 250);
    EXPECT_EQ(FindControl(&owner, SplitLeft)->x(), 5);
    EXPECT_EQ(FindControl(&owner, SplitLeft)->width(), 250);
    EXPECT_EQ(FindControl(&owner, SplitBar)->geometry(), QRect(255, 5, 5, 190));
    QApplication::processEvents();
    EXPECT_EQ(SplitPosition(&owner, SplitBar), 250);
    owner.resize(800, 200);
    QApplication::processEvents();
    EXPECT_EQ(FindControl(&owner, SplitLeft)->width(), 250);
    EXPECT_EQ(FindControl(&owner, SplitBar)->x(), FindControl(&owner, SplitLeft)->geometry().right() + 1);
    SetSplitPosition(&owner, SplitBar, 5000);
    QApplication::processEvents();
    EXPECT_GE(FindControl(&owner, SplitRight)->width(), FindControl(&owner, SplitRight)->minimumSizeHint().width());
    EXPECT_LE(FindControl(&owner, SplitRight)->geometry().right(), owner.width());
}

}  // namespace

TEST(LayoutTreeBuild, WrappedLabelWithAnotherChildStillKeepsItsHeight)
{
    // A label that already holds some other object (a buddy helper, an
    // animation) still gets the height its wrapped text needs.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("A text long enough to wrap onto several lines when the label is "
                                            "given a narrow width in its window."),
                             &window);
    label->setWordWrap(true);
    layout->addWidget(label);
    new QObject(label);
    window.resize(120, 400);
    window.show();
    QApplication::processEvents();
    Lay::KeepWrappedHeight(label);
    label->resize(120, label->height());
    QApplication::processEvents();
    const int needed = label->heightForWidth(label->width());
    EXPECT_GT(needed, label->fontMetrics().height() * 2);
    EXPECT_EQ(label->minimumHeight(), needed);
}

TEST(LayoutTreeBuild, AWindowWithAScrollAreaOfItsOwnStillScrollsWhenLarger)
{
    // A scroll area the window holds itself is not the one that scrolls it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 12; ++i)
        layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QScrollArea(&window));
    EXPECT_TRUE(Lay::ScrollWhenLarger(&window, QSize(400, 120)));
    // Once scrolled, it is not scrolled again.
    EXPECT_FALSE(Lay::ScrollWhenLarger(&window, QSize(400, 120)));
}

TEST(LayoutTreeBuild, WrappedLabelsInPagesAndScrollAreasSettleAtTheirShownWidths)
{
    // Before the window shows, labels placed by layouts of inner widgets (a
    // page, a scroll area's body) get the heights of the widths they show at.
    const QString text = QStringLiteral("A text long enough to wrap onto several lines when the label is given "
                                        "a narrow width, and onto fewer when it is wide.");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new QWidget(&window);
    auto* inPage = new QLabel(text, page);
    (new QVBoxLayout(page))->addWidget(inPage);
    layout->addWidget(page);
    auto* area = new QScrollArea(&window);
    area->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* inArea = new QLabel(text, body);
    (new QVBoxLayout(body))->addWidget(inArea);
    area->setWidget(body);
    layout->addWidget(area);
    for (QLabel* label : {inPage, inArea}) {
        label->setWordWrap(true);
        Lay::KeepWrappedHeight(label);
    }
    window.resize(420, 500);
    Lay::SettleWrappedLabels(&window);
    const QList<QSize> settled{QSize(inPage->width(), inPage->minimumHeight()),
                               QSize(inArea->width(), inArea->minimumHeight())};
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(settled, (QList<QSize>{QSize(inPage->width(), inPage->minimumHeight()),
                                     QSize(inArea->width(), inArea->minimumHeight())}));
    EXPECT_GT(inPage->width(), 300);
    EXPECT_GT(inArea->width(), 300);
}

TEST(LayoutTreeBuild, AWrappedLabelUnderTabsSettlesAtItsShownWidth)
{
    // The pages under a row of tabs are placed by the tabs themselves, not
    // by a layout: before the window shows, they take the tabs' width too.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new CTabCtrlPlus(&window);
    auto* page = new QWidget;
    auto* label = new QLabel(QStringLiteral("A text long enough to wrap onto several lines when the label is "
                                            "given a narrow width, and onto fewer when it is wide."),
                             page);
    (new QVBoxLayout(page))->addWidget(label);
    tabs->InsertItem(0, QStringLiteral("One"));
    tabs->AddPage(page);
    layout->addWidget(tabs);
    label->setWordWrap(true);
    Lay::KeepWrappedHeight(label);
    window.resize(420, 500);
    Lay::SettleWrappedLabels(&window);
    const QSize settled(label->width(), label->minimumHeight());
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(settled, QSize(label->width(), label->minimumHeight()));
    EXPECT_GT(label->width(), 300);
}
