/*
 * Drives dialogs, form views and single controls with simulated mouse and keyboard input and
 * checks what reaches the program. SettingsDialog is the main subject: its DoDataExchange carries
 * member values into the controls and, on OK, back again, while its overrides record commands and
 * count DestroyWindow calls. Further tests check the order of command and signal for static and
 * combo controls, the access keys given to a form view's buttons, and the width of a dropped combo
 * list. Shortcut and popup checks wait for the window first, since they depend on its being active
 * or exposed.
 */
#include "platform/Messages.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocView.h"

#include "NotifyRecorder.h"
#include "TestUtil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Style::Group starts a run of radio buttons: 1004 to 1006 form one choice and 1010 begins
// another. Style::Notify makes the static 1009 report clicks.
const DlgItem kItems[] = {
    {1009, CtlKind::Static, "Intro", Style::Notify},
    {1001, CtlKind::Edit, ""},
    {1003, CtlKind::CheckBox, "Apply"},
    {1004, CtlKind::Radio, "Low", Style::Group},
    {1005, CtlKind::Radio, "Medium"},
    {1006, CtlKind::Radio, "High"},
    {1010, CtlKind::Radio, "Other group", Style::Group},
    {1007, CtlKind::ComboBox, ""},
    {IDOK, CtlKind::DefButton, "OK"},
    {IDCANCEL, CtlKind::Button, "Cancel"},
};
const DlgResource kDialog{500, "Settings", kItems, int(std::size(kItems))};

// Keeps its values in public members so that a test can set them before an exchange and read them
// afterwards.
class SettingsDialog : public CDialogEx
{
public:
    SettingsDialog() : CDialogEx(&kDialog) {}
    // Runs in both directions: m_bSaveAndValidate is false when the members go to the controls and
    // true when they are read back.
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The combo box must have its items before DDX_CBIndex selects one by index. The count
        // check keeps a second load from adding them twice.
        if (!pDX->m_bSaveAndValidate) {
            auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1007));
            if (combo->count() == 0)
                combo->addItems({"QV", "QW", "QX"});
        }
        DDX_Text(pDX, 1009, intro);
        DDX_Text(pDX, 1001, name);
        // No control is bound to count, so a test makes validation fail or pass just by setting
        // the member.
        DDV_MinMaxInt(pDX, count, 0, 100);
        DDX_Check(pDX, 1003, apply);
        DDX_Radio(pDX, 1004, site);
        DDX_CBIndex(pDX, 1007, variant);
    }
    bool OnCommand(int id, int code) override
    {
        // Recorded before the base class acts, so a command that closes the dialog is in the list
        // too.
        commands.append(id);
        return CDialogEx::OnCommand(id, code);
    }
    bool DestroyWindow() override
    {
        ++destroyed;
        return CDialogEx::DestroyWindow();
    }

    QString intro = "Choose";
    QString name = "North";
    int count = 7;
    int apply = 1;
    // A position within the group that starts at 1004: 0 is 1004, 1 is 1005, 2 is 1006.
    int site = 1;
    int variant = 2;
    QList<int> commands;
    int destroyed = 0;
};

// Replaces the text of an edit by typing. The selection makes the first key overwrite the old
// content; w must be a line edit.
void typeInto(QWidget* w, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(w);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(Dialog, LoadsControlsByIdAndReadsThemBackOnOk)
{
    // Takes the message that would otherwise wait for a user.
    RecordingMessages messages;
    CommaLocale comma;  // numbers never follow the user's locale
    SettingsDialog dlg;
    dlg.Create();
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Settings");
    EXPECT_EQ(dlg.GetDlgItemText(1009), "Choose");
    EXPECT_EQ(dlg.GetDlgItemText(1001), "North");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dlg.GetDlgItem(1005))->isChecked());
    EXPECT_EQ(qobject_cast<QComboBox*>(dlg.GetDlgItem(1007))->currentText(), "QX");

    // A failed check keeps the dialog open with the framework's message.
    dlg.count = 101;
    QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Please enter an integer between 0 and 100.");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.destroyed, 0);

    // Back within 0 to 100, so the same OK button now passes validation.
    dlg.count = 42;
    // The blanks at both ends show that the text comes back untrimmed.
    typeInto(dlg.GetDlgItem(1001), " South ");
    // The box was loaded as checked, so one click clears it and apply becomes 0.
    QTest::mouseClick(dlg.GetDlgItem(1003), Qt::LeftButton);
    QTest::mouseClick(dlg.GetDlgItem(1006), Qt::LeftButton);
    // Must leave 1006 checked; otherwise site would not come back as 2.
    QTest::mouseClick(dlg.GetDlgItem(1010), Qt::LeftButton);  // another group
    QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    // The failed attempt before did not count, so one close means one call.
    EXPECT_EQ(dlg.destroyed, 1);
    EXPECT_EQ(dlg.name, " South ");
    EXPECT_EQ(dlg.apply, 0);
    EXPECT_EQ(dlg.site, 2);
    EXPECT_EQ(dlg.commands.count(1003), 1);
}

TEST(Dialog, EscapeCancelsAndClickableStaticReports)
{
    SettingsDialog dlg;
    dlg.Create();
    dlg.show();
    dlg.commands.clear();  // loading the edits reported their changes
    QTest::mouseClick(dlg.GetDlgItem(1009), Qt::LeftButton);
    EXPECT_EQ(dlg.commands, QList<int>({1009}));
    // Typed text stays in the control on cancel, so name keeps its loaded value.
    typeInto(dlg.GetDlgItem(1001), "99");
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(dlg.destroyed, 1);
    EXPECT_EQ(dlg.name, "North");
}

TEST(Dialog, StaticAndComboSignalsFollowTheirCommands)
{
    // Collects commands as "c" and their code in the same trail the signal handlers write to,
    // which makes the order between the two visible.
    NotifyRecorder owner;
    owner.resize(300, 200);
    auto* label = new CStaticCtrl(&owner);
    label->setText("Version");
    label->setGeometry(5, 5, 100, 20);
    auto* combo = new CComboBoxCtrl(&owner);
    combo->addItems({"QV", "QW"});
    combo->setGeometry(5, 40, 100, 22);
    // A combo box is hidden, and so closes up, when its window goes.
    ConnectControl(label, &CStaticCtrl::clicked, &owner, [&owner] { owner.trail << "clicked"; });
    ConnectControl(combo, &CComboBoxCtrl::droppedDown, &owner, [&owner] { owner.trail << "down"; });
    ConnectControl(combo, &CComboBoxCtrl::closedUp, &owner, [&owner] { owner.trail << "up"; });
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    QTest::mouseClick(label, Qt::LeftButton);  // a static that does not notify
    EXPECT_TRUE(owner.trail.isEmpty());
    label->notify = true;
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    // One entry pair for two clicks: the right button adds nothing.
    EXPECT_EQ(owner.trail, QStringList({"c0", "clicked"}));

    owner.trail.clear();
    combo->showPopup();
    combo->hidePopup();
    // Both times the command comes before the signal of the same event.
    EXPECT_EQ(owner.trail, QStringList({"c7", "down", "c8", "up"}));
}

// A view's buttons take access keys when it is first shown in its window:
// word starts first, never a letter the menu bar or another button holds.
TEST(AccessKeys, AViewsButtonsTakeLettersNoMenuOrButtonHolds)
{
    const DlgItem items[] = {
        {2001, CtlKind::Button, "Find"},
        {2002, CtlKind::Button, "Fill"},
        {2003, CtlKind::Button, "Add"},
        {2004, CtlKind::Button, "Apply"},
        {2005, CtlKind::Button, "&Keep"},
        {2006, CtlKind::Button, "Open Folder"},
        {2007, CtlKind::CheckBox, "&Show all"},
        {2008, CtlKind::Button, "Save && Close"},
        {2009, CtlKind::Button, "..."},
    };
    const DlgResource form{600, "", items, int(std::size(items))};
    QMainWindow frame;
    frame.menuBar()->addMenu(QStringLiteral("&File"));
    frame.menuBar()->addMenu(QStringLiteral("Edit"));
    frame.menuBar()->addMenu(QStringLiteral("&View"));
    // The controls exist as soon as the view is constructed, but their texts are still plain until
    // the window is shown.
    auto* view = new CFormView(&form);
    frame.setCentralWidget(view);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(view->GetDlgItem(2001))->text(), QStringLiteral("Find"));
    frame.show();
    frame.activateWindow();
    // Qt delivers shortcuts only in an active window, so the key press further down depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const std::pair<int, const char*> keys[] = {
        {2001, "F&ind"}, {2002, "Fi&ll"},     {2003, "&Add"},          {2004, "A&pply"},
        {2005, "&Keep"}, {2006, "&Open Folder"}, {2008, "Save && &Close"}, {2009, "..."},
    };
    for (const auto& [id, expected] : keys)
        EXPECT_EQ(qobject_cast<QAbstractButton*>(view->GetDlgItem(id))->text(), QString::fromUtf8(expected)) << id;
    // The text the program reads is the one the user sees.
    EXPECT_EQ(view->GetDlgItemText(2004), QStringLiteral("Apply"));
    // The doubled ampersand is an escape for a literal one, and the access key mark is left out.
    EXPECT_EQ(view->GetDlgItemText(2008), QStringLiteral("Save & Close"));
    // Alt and the letter clicks the button.
    bool clicked = false;
    QObject::connect(qobject_cast<QAbstractButton*>(view->GetDlgItem(2006)), &QAbstractButton::clicked,
                     [&] { clicked = true; });
    // The focus is on a different button, so the key can reach 2006 only as a shortcut.
    view->GetDlgItem(2001)->setFocus();
    QTest::keyClick(view->GetDlgItem(2001), Qt::Key_O, Qt::AltModifier);
    // The click is waited for, as it need not have happened by the time keyClick returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked; }));
}

TEST(Dialog, ComboDropsDownAsWideAsItsWidestItem)
{
    SettingsDialog dialog;
    dialog.Create();
    auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(1007));
    ASSERT_NE(combo, nullptr);
    // A fixed width stops the layout from widening the combo box, so the comparisons below keep
    // their meaning.
    combo->setFixedWidth(150);
    const QString longest = QStringLiteral("Southern Appalachian hardwoods and mixed stands");
    combo->addItems({"QV", longest, "QX"});
    SetComboDroppedWidth(&dialog, 1007);
    const int width = combo->view()->minimumWidth();
    EXPECT_GT(width, QFontMetrics(combo->font()).horizontalAdvance(longest));
    EXPECT_GT(width, combo->width());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    combo->showPopup();
    EXPECT_GE(combo->view()->width(), width);
    combo->hidePopup();
    SetComboDroppedWidth(&dialog, 1001);  // not a combo box: nothing happens
    // Without an owner there is nothing to look up, and the call must simply return.
    SetComboDroppedWidth(nullptr, 1007);
}
