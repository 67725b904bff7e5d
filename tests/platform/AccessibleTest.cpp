// The platform's controls as a screen reader meets them: the painted tab
// control's page tabs and the events a tab bar raises, check boxes and radio
// buttons with their roles and an assistive press that clicks, fields named
// by the labels the layout tree pairs with them, spin arrows that are no
// Tab stops.

#include "AccessEvents.h"
#include "platform/ui/DialogResource.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/Notify.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Asks Qt's accessibility interfaces what an assistive client would get from the platform's
// controls, and compares it with the widgets' own state. Tabs builds a shown window with a tab
// control, and Form builds one with controls laid out from a small resource, in which the layout
// tree ties labels to fields. The tests read roles, names and states from these, or act through
// keys and accessible actions and then count the events and signals that follow. Both windows are
// shown before anything is read, since focus and screen positions depend on it.
QAccessibleInterface* Iface(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

struct Tabs
{
    Tabs()
    {
        window.resize(500, 300);
        tabs = new CTabCtrlPlus(&window);
        tabs->setGeometry(5, 5, 490, 290);
        // Inserting at the current count appends, so the tabs keep the order of this list.
        for (const char* name : {"Oak flat", "Pine ridge", "+Add+"})
            tabs->InsertItem(tabs->count(), name);
        window.show();
        // EXPECT rather than ASSERT, because ASSERT returns from the function with a value
        // expression that a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        tabs->setFocus();
    }
    QWidget window;
    // A child of window, which deletes it.
    CTabCtrlPlus* tabs = nullptr;
};

TEST(Accessible, TabControlReadsAsPageTabsEachWithItsNamePlaceAndSelection)
{
    Tabs t;
    // Disabled before the loop, so that the state of tab 1 can be told from that of the selected
    // tab 0 and the plain tab 2.
    t.tabs->SetTabDisabled(1, true);
    QAccessibleInterface* list = Iface(t.tabs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tab = list->child(i);
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(tab->role(), QAccessible::PageTab) << i;
        EXPECT_EQ(tab->text(QAccessible::Name), t.tabs->tabText(i));
        EXPECT_EQ(list->indexOfChild(tab), i);  // "i + 1 of 3"
        // Child and parent must agree in both directions, or a reader could go down to a tab and
        // not find its way back.
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(bool(tab->state().selected), i == 0) << i;
        EXPECT_EQ(bool(tab->state().disabled), i == 1) << i;
        // Accessible rectangles are in screen coordinates, whereas tabRect is relative to the
        // control.
        EXPECT_EQ(tab->rect().center(), t.tabs->mapToGlobal(t.tabs->tabRect(i).center()));
    }
    // With the focus on the control, the current tab is reported as the focused child.
    EXPECT_EQ(list->focusChild(), list->child(0));
    // The page under the tabs stays reachable after them.
    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    t.tabs->AddPage(page);
    // Three tabs and one container for the pages make four children, with the container at index
    // 3.
    ASSERT_EQ(list->childCount(), 4);
    QAccessibleInterface* pages = list->child(3);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(list->indexOfChild(pages), 3);
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(field);
    // Climbs from the field to the ancestor just below the tab list. If the chain never reaches
    // the list, up ends as null and the comparison fails.
    while (up && up->parent() != list)
        up = up->parent();
    EXPECT_EQ(up, pages);
}

TEST(Accessible, SwitchingTabsRaisesTheFocusAndSelectionEventsOfATabBar)
{
    Tabs t;
    // Made after the tabs are shown and focused, so the events of the set-up are not counted.
    AccessEvents events;
    QTest::keyClick(t.tabs, Qt::Key_Right);
    ASSERT_EQ(t.tabs->currentIndex(), 1);
    const auto focus = events.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1);
    // The event names the tab control as its object and gives the tab as a child index.
    EXPECT_EQ(focus[0].object, t.tabs);
    EXPECT_EQ(focus[0].child, 1);
    EXPECT_EQ(focus[0].name, "Pine ridge");
    EXPECT_EQ(focus[0].role, QAccessible::PageTab);
    const auto selection = events.of(QAccessible::Selection);
    // One event for one switch; a second would announce the same tab twice.
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0].child, 1);
    // Set by the program while another control has the focus: the selection
    // only; a renamed tab tells its new name.
    QLineEdit elsewhere(&t.window);
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden field cannot take the focus.
    elsewhere.show();
    elsewhere.setFocus();
    // Moving the focus to the field raises events too, so they are cleared before the part under
    // test.
    events.clear();
    t.tabs->setCurrentIndex(2);
    // Tab 0 is not the current one here, so a name change is told for unselected tabs as well.
    t.tabs->setTabText(0, "Oak bottom");
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty());
    ASSERT_EQ(events.of(QAccessible::Selection).size(), 1);
    EXPECT_EQ(events.of(QAccessible::Selection)[0].child, 2);
    ASSERT_EQ(events.of(QAccessible::NameChanged).size(), 1);
    EXPECT_EQ(events.of(QAccessible::NameChanged)[0].name, "Oak bottom");
}

TEST(Accessible, PressingAPageTabSelectsItAsAClickDoes)
{
    Tabs t;
    // Listens through the whole test: the single signal counted at the end shows that the two
    // refused presses emitted nothing.
    QSignalSpy selected(t.tabs, &CTabCtrlPlus::tabSelected);
    t.tabs->SetTabDisabled(1, true);
    QAccessibleInterface* list = Iface(t.tabs);
    QAccessibleActionInterface* disabled = list->child(1)->actionInterface();
    ASSERT_NE(disabled, nullptr);
    // A disabled tab still has an action interface but offers no action, and a press sent
    // regardless leaves tab 0 current.
    EXPECT_TRUE(disabled->actionNames().isEmpty());
    disabled->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(t.tabs->currentIndex(), 0);
    // A filter refuses as an owner's reply would.
    t.tabs->SetSelChangingFilter([](int, int index) { return index != 2; });
    // The filter gets the new index as its second argument and turns down index 2 only.
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(t.tabs->currentIndex(), 0);
    // A null filter lifts the refusal, so the same press now goes through.
    t.tabs->SetSelChangingFilter(nullptr);
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(t.tabs->currentIndex(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
}

// A form of every kind of label pairing, as the layout tree builds it.
enum : int { kCheck = 100, kCheckEdit, kTextLabel, kList, kOverLabel, kTree, kUnits, kRadio1, kRadio2,
             kFlowLabel, kFlowCombo, kSpin, kAfter, kPushCheck };

// The ampersand marks the shortcut letter and is not part of the accessible name. The units combo
// box has no label control here; its name comes from the layout tree. Every id in this table is
// placed once in Tree.
const DlgItem kItems[] = {
    {kCheck, CtlKind::CheckBox, "&Small Seedlings"},
    {kCheckEdit, CtlKind::Edit, ""},
    {kTextLabel, CtlKind::Static, "Species:"},
    {kList, CtlKind::ListBox, ""},
    {kOverLabel, CtlKind::Static, "Pick Stand"},
    {kTree, CtlKind::Tree, ""},
    {kUnits, CtlKind::ComboBox, ""},
    {kRadio1, CtlKind::Radio, "Before", Style::Group},
    {kRadio2, CtlKind::Radio, "After"},
    {kFlowLabel, CtlKind::Static, "Output as"},
    {kFlowCombo, CtlKind::ComboBox, ""},
    {kSpin, CtlKind::Custom, "", 0, "CSpinButtonCtrl"},
    {kAfter, CtlKind::Edit, ""},
    {kPushCheck, CtlKind::CheckBox, "Insert", Style::PushLike},
};

// Pair, LabelOver and Named are the ways in which a field gets its name. The field kAfter is left
// without one on purpose of comparison.
Lay::Node Tree()
{
    using namespace Lay;
    return Column({Grid({Cell(0, 0, Pair(kCheck, Ctl(kCheckEdit))), Cell(0, 2, Ctl(kSpin))}),
                   Pair(kTextLabel, Ctl(kList)), LabelOver(kOverLabel, Ctl(kTree)),
                   Named("Plot size units", Ctl(kUnits)), Row({Ctl(kRadio1), Ctl(kRadio2)}),
                   Flow({Pair(kFlowLabel, Ctl(kFlowCombo))}), Ctl(kAfter), Ctl(kPushCheck)});
}

struct Form
{
    Form()
    {
        // Registration is shared by the whole process while each test builds its own Form, so the
        // static runs it just once.
        static bool spinRegistered = [] {
            RegisterControlClass("CSpinButtonCtrl", [](QWidget* p) -> QWidget* { return new CSpinButtonCtrl(p); });
            return true;
        }();
        (void)spinRegistered;
        // The spin control is found by its class name, so the registration above has to come
        // before the controls are created.
        const DlgResource resource{1, "Form", kItems, int(std::size(kItems)), Tree};
        Lay::CreateLaidOutControls(&window, resource);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget* at(int id) { return FindControl(&window, id); }
    // Asks for the name anew on each call, so a changed label shows up. The id must be one of the
    // form's controls.
    QString name(int id) { return Iface(at(id))->text(QAccessible::Name); }
    QWidget window;
};

TEST(Accessible, EveryKindOfFieldIsNamedByTheLabelTheTreePairsWithIt)
{
    Form f;
    // Names come without shortcut mark and closing colon: "&Small Seedlings" gives "Small
    // Seedlings" and "Species:" gives "Species".
    const struct
    {
        int id;
        const char* name;
    } kCases[] = {
        {kCheckEdit, "Small Seedlings"},  // a check box names the field it switches
        {kList, "Species"},
        {kTree, "Pick Stand"},
        {kUnits, "Plot size units"},
        {kFlowCombo, "Output as"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(f.name(c.id), c.name) << c.id;
    // A label's new text names its field anew.
    SetWindowText(f.at(kTextLabel), "Trees:");
    EXPECT_EQ(f.name(kList), "Trees");
    // Two check boxes naming two fields give two names (not their group's).
    EXPECT_NE(f.name(kCheckEdit), f.name(kAfter));
}

TEST(Accessible, RadioButtonsAreRadiosAndCheckBoxesCheckBoxes)
{
    Form f;
    EXPECT_EQ(Iface(f.at(kRadio1))->role(), QAccessible::RadioButton);
    EXPECT_EQ(Iface(f.at(kRadio2))->role(), QAccessible::RadioButton);
    EXPECT_EQ(Iface(f.at(kCheck))->role(), QAccessible::CheckBox);
    // The push-like style changes the look to a button, but the control can still be checked and
    // keeps its role.
    EXPECT_EQ(Iface(f.at(kPushCheck))->role(), QAccessible::CheckBox);
    EXPECT_EQ(f.name(kCheck), "Small Seedlings");
    // The ampersand before S makes the shortcut Alt+S; the native text form is used because its
    // spelling differs between platforms.
    EXPECT_EQ(Iface(f.at(kCheck))->text(QAccessible::Accelerator),
              QKeySequence(Qt::ALT | Qt::Key_S).toString(QKeySequence::NativeText));
}

TEST(Accessible, AnAssistiveToggleOrPressClicksAsTheMouseDoes)
{
    Form f;
    // The first radio comes last, so it is the one left chosen for the group check after the loop.
    for (int id : {kCheck, kPushCheck, kRadio2, kRadio1}) {
        for (const QString& action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            auto* button = qobject_cast<QAbstractButton*>(f.at(id));
            // A new spy for each action, so the count of 1 belongs to that action alone.
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            const bool wasChecked = button->isChecked();
            QAccessibleActionInterface* actions = Iface(button)->actionInterface();
            ASSERT_NE(actions, nullptr);
            EXPECT_TRUE(actions->actionNames().contains(action)) << id;
            actions->doAction(action);
            // The second action on a radio meets one that is already chosen, and must still click.
            EXPECT_EQ(clicked.count(), 1) << id << " " << action.toStdString();
            // A radio stays chosen; a check box turns over.
            const bool radio = id == kRadio1 || id == kRadio2;
            // A check box is turned over by both actions and so ends each pass of the outer loop
            // as it began.
            EXPECT_EQ(button->isChecked(), radio ? true : !wasChecked) << id;
            EXPECT_EQ(bool(Iface(button)->state().checked), button->isChecked());
        }
    }
    // The group keeps one radio chosen.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(f.at(kRadio1))->isChecked());
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(f.at(kRadio2))->isChecked());
    // A disabled box does nothing.
    auto* box = qobject_cast<QAbstractButton*>(f.at(kCheck));
    box->setEnabled(false);
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    Iface(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicked.count(), 0);
}

TEST(Accessible, SpinArrowsAreNoTabStops)
{
    Form f;
    f.window.activateWindow();
    // Keyboard focus exists only in an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.at(kCheckEdit)->setFocus();
    QTest::keyClick(f.at(kCheckEdit), Qt::Key_Tab);
    // The arrows are children of the spin control, so a focused arrow would have it as its parent.
    EXPECT_NE(QApplication::focusWidget()->parentWidget(), f.at(kSpin));
    // The search takes in nested children too, and NoFocus rules out focus by mouse as well as by
    // Tab.
    for (QWidget* arrow : f.at(kSpin)->findChildren<QWidget*>())
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
}

}  // namespace
