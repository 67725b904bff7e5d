// The settings dialog over the profile: the tree of groups, the values of
// the selected one, deleting a group or a value with the Delete key (checked
// in the profile file on disk), and the splitter's limits.

#include "grid/GridCtrlPlus.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/SplitterCtrl.h"
#include "views/settings/DialogRegistry.h"

#include "TestUtil.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests work the dialog with clicks and key presses and compare what the tree and grid show,
// what was asked and what the profile file then holds. SetUp fills a temporary profile, but each
// test calls open() itself, so it can change the file before the dialog reads it. Questions are
// not shown to a user: messages records them and gives the reply put in its answers beforehand. A
// deletion acts on what is selected, so select() or SetFocusCell() comes before the Delete key.
struct RegistryDialog : ::testing::Test
{
    TemporaryProfile profile;
    RecordingMessages messages;
    std::unique_ptr<CDialogRegistry> dlg;

    void SetUp() override
    {
        WriteProfileInt("settings", "module", 2);
        WriteProfileString("settings", "debug features", "FALSE");
        // A semicolon and a line break inside one value: both must come back from the profile and
        // stay in one grid row.
        WriteProfileString("settings", "Report list", "a;b\nc");
        WriteProfileString("screen", "window position", "10,20,800,600");
        // The backslash nests the group: "grids" becomes a child of "screen" in the tree.
        WriteProfileString("screen\\grids", "tally", "wide");
        WriteProfileString("screen\\grids", "plots", "narrow");
        // A group without values or sub-groups, needed for the question that finds nothing to
        // lose.
        Profile().CreateSection("empty");
    }
    void TearDown() override
    {
        // A test that ends before open() has no dialog. Otherwise the window is destroyed first
        // and the object after it, while the profile and the recorder still exist.
        if (dlg)
            dlg->DestroyWindow();
        dlg.reset();
    }
    void open()
    {
        dlg = std::make_unique<CDialogRegistry>();
        dlg->Create();
        dlg->resize(700, 450);
        dlg->show();
        QApplication::processEvents();
    }
    QTreeWidget* tree() const { return dlg->GetTree(); }
    CGridCtrlPlus* grid() const { return dlg->GetGrid(); }
    // The item of a path of names below the root, "" for the root.
    QTreeWidgetItem* itemOf(const QStringList& names) const
    {
        QTreeWidgetItem* item = tree()->topLevelItem(0);
        for (const QString& n : names) {
            // Starts as null on each level, so a name that is not found makes the item null. The
            // loop condition then skips the remaining levels and the result is null, which the
            // deletion test relies on for a group that is gone.
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount(); ++i)
                if (item->child(i)->text(0) == n)
                    next = item->child(i);
            item = next;
        }
        return item;
    }
    void select(const QStringList& names)
    {
        QTreeWidgetItem* item = itemOf(names);
        ASSERT_NE(item, nullptr) << names.join('/').toStdString();
        // Scrolling also expands the parents of the item. A child of a closed group has no
        // rectangle to click on.
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(item).center());
        ASSERT_TRUE(item->isSelected());
    }
    QStringList rows() const
    {
        QStringList out;
        // Row 0 holds the headings, so the values start at row 1.
        for (int r = 1; r < grid()->GetRowCount(); ++r)
            out << grid()->GetItemText(r, 0) + "=" + grid()->GetItemText(r, 1);
        return out;
    }
    QByteArray fileText() const
    {
        // Read from the disk and not through Profile(), so that a deletion counts only once it is
        // written. A file that cannot be opened gives an empty text.
        QFile f(Profile().Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryDialog, TreeShowsTheGroupsAndGridOneTextPerValue)
{
    open();
    EXPECT_EQ(dlg->windowTitle(), "Registry Settings");
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "TAVRO-3");
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{"settings", "screen", "empty"}));
    ASSERT_NE(itemOf({"screen", "grids"}), nullptr);
    // Nothing selected yet: the headings only.
    EXPECT_EQ(grid()->GetRowCount(), 1);
    EXPECT_EQ(grid()->GetItemText(0, 0), "Name");
    EXPECT_EQ(grid()->GetItemText(0, 1), "Value");

    select({"settings"});
    EXPECT_EQ(rows(), (QStringList{"module=2", "debug features=FALSE", "Report list=a;b\nc"}));
    EXPECT_EQ(dlg->GetStatus(), Profile().Path() + " [settings]");
    EXPECT_EQ(dlg->GetDlgItemText(1019), dlg->GetStatus());
    select({"screen", "grids"});
    EXPECT_EQ(rows(), (QStringList{"tally=wide", "plots=narrow"}));
    EXPECT_EQ(dlg->GetStatus(), Profile().Path() + " [screen\\grids]");
    select({});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(dlg->GetStatus(), Profile().Path());
}

TEST_F(RegistryDialog, TheQuestionForAKeyTellsItsValuesAndSubKeys)
{
    const struct
    {
        // Only counts above zero are mentioned: "grids" has 2 values and no sub-key sentence,
        // while "screen" has the window position and the sub-key "grids" and gets both. The empty
        // path is the root, which has a text of its own.
        QStringList key;
        const char* question;
    } cases[] = {
        {{"screen", "grids"},
         "This key has 2 values.  If you delete this all the values will be deleted.  "},
        {{"screen"},
         "This key has 1 values.  If you delete this all the values will be deleted.  \n\n"
         "This key has 1 sub-keys.  If you delete this all the sub-keys will also be deleted.  "},
        {{"empty"},
         "Well, I don't see much trouble here.  There aren't any sub-keys and there aren't any "
         "values under this key.  So this shouldn't be any problem.  "},
        {{},
         "Are you sure you want to delete everything?  This means that you'll go back to all "
         "default settings.  Actually, this is one of the safest things you can do here.  It "
         "will be just as if you just installed TAVRO-3 for the first time.  "},
    };
    open();
    const QByteArray before = fileText();
    for (const auto& c : cases) {
        messages.shown.clear();
        // The answer is set again for each case. Because it is No, the file stays the same byte
        // for byte and the next case finds the full profile.
        messages.answers = {Msg::IdNo};
        select(c.key);
        QTest::keyClick(tree(), Qt::Key_Delete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
                  QString::fromUtf8(c.question) + "\n\nAre you sure you want to continue?");
        EXPECT_EQ(fileText(), before);
    }
}

TEST_F(RegistryDialog, DeletingAKeyRemovesItAndEverythingBelowFromTheFile)
{
    open();
    select({"screen"});
    messages.answers = {Msg::IdYes};
    QTest::keyClick(tree(), Qt::Key_Delete);
    const QByteArray text = fileText();
    EXPECT_FALSE(text.contains("[screen]"));
    // The sub-group has a section of its own in the file, so it is looked for separately from
    // "[screen]".
    EXPECT_FALSE(text.contains("grids"));
    EXPECT_FALSE(text.contains("window position"));
    EXPECT_TRUE(text.contains("\"debug features\"=\"FALSE\""));
    // The tree is built again without it.
    EXPECT_EQ(itemOf({"screen"}), nullptr);
    ASSERT_NE(itemOf({"settings"}), nullptr);
    EXPECT_EQ(grid()->GetRowCount(), 1);
}

TEST_F(RegistryDialog, DeletingEverythingRemovesTheFileAndTheTreeSaysSo)
{
    open();
    select({});
    messages.answers = {Msg::IdYes};
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(Profile().Path()));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "could not find registry entry");
    EXPECT_EQ(grid()->GetRowCount(), 1);
    // Nothing can be deleted any more, and nothing is asked.
    messages.shown.clear();
    tree()->topLevelItem(0)->setSelected(true);
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RegistryDialog, DeletingAValueRemovesExactlyThatValue)
{
    open();
    select({"settings"});
    // Row 2 is the second value, 'debug features', as row 0 holds the headings.
    grid()->SetFocusCell(2, 1);
    // Edits typed into the grid change only the grid.
    grid()->SetItemText(2, 0, "module");
    messages.answers = {Msg::IdNo};
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1);
    // The cell now reads "module", yet the question names 'debug features': the value to delete is
    // not taken from the cell's text. Otherwise the wrong value would be lost, as "module" exists
    // too.
    EXPECT_EQ(messages.shown[0].text,
              "Are you sure you want to delete 'debug features' with the value 'FALSE'?");
    EXPECT_TRUE(fileText().contains("debug features"));

    messages.answers = {Msg::IdYes};
    QTest::keyClick(grid(), Qt::Key_Delete);
    const QByteArray text = fileText();
    EXPECT_FALSE(text.contains("debug features"));
    EXPECT_TRUE(text.contains("\"module\"=dword:2"));
    EXPECT_TRUE(text.contains("Report list"));
    EXPECT_EQ(rows(), (QStringList{"module=2", "Report list=a;b\nc"}));
}

TEST_F(RegistryDialog, WithoutAProfileFileTheTreeSaysSo)
{
    // SetUp has already written the file, so it must go before open() builds the tree.
    QFile::remove(Profile().Path());
    open();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "could not find registry entry");
    EXPECT_EQ(grid()->GetRowCount(), 1);
}

TEST_F(RegistryDialog, TheSplitterStartsInTheMiddleAndLeavesEachPaneAHundredPixels)
{
    open();
    auto* splitter = qobject_cast<CSplitterCtrl*>(dlg->GetDlgItem(1094));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->width(), 5);
    EXPECT_NEAR(splitter->geometry().center().x(), dlg->width() / 2, 2);
    EXPECT_EQ(dlg->GetSplitterPosition(), splitter->x());
    // From the left edge and the right edge: 5 pixels of margin and 95 of pane.
    EXPECT_EQ(splitter->m_lowerLimit, 100);
    // At the opening width of 700 the bar may go from 100 to 600.
    EXPECT_EQ(splitter->m_upperLimit, dlg->width() - 100);

    // Dragged far right on a wide dialog: the panes follow the bar.
    dlg->resize(1200, 450);
    QApplication::processEvents();
    // Moving the widget and emitting its signal stands in for a drag. The bar covers 950 to 954,
    // so the tree ends at 950, the grid starts at 955 and, with 5 pixels of margin, ends at 1195.
    splitter->move(950, splitter->y());
    emit splitter->moved(950);
    EXPECT_EQ(dlg->GetSplitterPosition(), 950);
    EXPECT_EQ(dlg->GetTree()->geometry().right() + 1, 950);
    EXPECT_EQ(grid()->geometry().left(), 955);
    EXPECT_EQ(grid()->geometry().right() + 1, 1195);
    // The dialog narrowed: the bar moves left so that the grid keeps its 95 pixels.
    dlg->resize(800, 450);
    QApplication::processEvents();
    // At a width of 800 the bar ends at 700, so it starts at 695, and the grid fills the 95 pixels
    // from there to the margin at 795.
    EXPECT_EQ(splitter->geometry().right() + 1, dlg->width() - 100);
    EXPECT_EQ(grid()->width(), 95);
    EXPECT_EQ(splitter->width(), 5);
    EXPECT_EQ(splitter->m_upperLimit, dlg->width() - 100);
}

}  // namespace

#include "app/TAVRO3Doc.h"
#include "resources/Resources.h"

namespace {

TEST(RegistryEntriesCommand, RunsTheDialogItIsGivenAndNothingWithoutOne)
{
    int runs = 0;
    CTAVRO3Doc doc([&](QWidget*) { ++runs; });
    EXPECT_TRUE(doc.OnCmdMsg(Res::ID_DEBUG_REGISTRY));
    EXPECT_EQ(runs, 1);
    // Without a function to run, the command still counts as handled, but the counter stays at 1.
    CTAVRO3Doc without;
    EXPECT_TRUE(without.OnCmdMsg(Res::ID_DEBUG_REGISTRY));
    EXPECT_EQ(runs, 1);
}

}  // namespace

TEST_F(RegistryDialog, TheMessageNamesTheSettingsFile)
{
    open();
    const QString message = dlg->GetDlgItemText(1009);
    // The path is that of the temporary profile, so the text must be put together at run time.
    EXPECT_TRUE(message.startsWith("Below are the TAVRO-3 settings, kept in the file \""
                                   + profile.path() + "\".  "))
        << message.toStdString();
    EXPECT_FALSE(message.contains("Windows")) << message.toStdString();
}
