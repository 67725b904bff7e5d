// The exercise guide's Exercise 1 done with the keyboard alone on the real
// program: every key goes to the focus widget, an open menu or a modal
// dialog, as the user's keys do.

#include "tests/app/ShellFixture.h"

#include "grid/GridCtrlPlus.h"
#include "model/CcfTables.h"
#include "platform/ui/DialogResource.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/KbForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/StandForms.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QPointer<QWidget> g_main;

// The window manager's part that the offscreen platform leaves out: a
// closed dialog hands the activation back to the main window.
void WaitForKeyboard()
{
    if (QApplication::activePopupWidget() || QApplication::activeWindow() || !g_main)
        return;
    g_main->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
}

// A key to what has the keyboard: an open menu, else the focus widget.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    WaitForKeyboard();
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, mods);
    Settle();
}

void Type(const QString& text)
{
    WaitForKeyboard();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
    Settle();
}

QWidget* Focus()
{
    return QApplication::focusWidget();
}

QString Describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString text = QString::fromUtf8(w->metaObject()->className());
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text += QStringLiteral(" \"%1\"").arg(b->text());
    return text;
}

// The window the user works in: a modal dialog over the main window, or it.
QWidget* ActiveWindow(QWidget* main)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return main->window();
}

// The shown button or named field whose text, without its mark, is text.
QWidget* Labelled(QWidget* window, const QString& text)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        auto* b = qobject_cast<QAbstractButton*>(w);
        auto* l = qobject_cast<QLabel*>(w);
        if ((b || (l && l->buddy())) && GetWindowText(w) == text)
            return w;
    }
    return nullptr;
}

// Alt and the letter the control shows underlined.
bool AccessKey(QWidget* main, const QString& text)
{
    QWidget* control = Labelled(ActiveWindow(main), text);
    if (!control) {
        ADD_FAILURE() << "no control \"" << text.toStdString() << "\"";
        return false;
    }
    const QChar key = AccessKeyOf(qobject_cast<QAbstractButton*>(control)
                                      ? qobject_cast<QAbstractButton*>(control)->text()
                                      : qobject_cast<QLabel*>(control)->text());
    if (key.isNull()) {
        ADD_FAILURE() << "\"" << text.toStdString() << "\" has no access key";
        return false;
    }
    Key(Qt::Key(Qt::Key_A + (key.unicode() - u'A')), Qt::AltModifier);
    // A button's key presses it as a click shown for a moment does.
    if (qobject_cast<QAbstractButton*>(control))
        QTest::qWait(150);
    Settle();
    return true;
}

// Tab until the focus is on target (at most a round of the window); a grid
// keeps Tab for its cells and is left with Ctrl+Tab.
bool TabTo(const QWidget* target, bool back = false)
{
    for (int i = 0; i < 60 && Focus() != target; ++i) {
        Qt::KeyboardModifiers mods = back ? Qt::ShiftModifier : Qt::NoModifier;
        if (qobject_cast<CGridCtrl*>(Focus()))
            mods |= Qt::ControlModifier;
        Key(back ? Qt::Key_Backtab : Qt::Key_Tab, mods);
    }
    if (Focus() != target)
        ADD_FAILURE() << "Tab never reaches " << Describe(target).toStdString() << ", ends on "
                      << Describe(Focus()).toStdString();
    return Focus() == target;
}

// Keys for a modal dialog, once it runs and has the keyboard. A dialog the
// keys leave open fails the test and is closed, so that the test goes on.
void WhenModal(std::function<void(QWidget*)> keys, int tries = 200)
{
    QTimer::singleShot(10, [keys = std::move(keys), tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries > 0)
                WhenModal(keys, tries - 1);
            else
                ADD_FAILURE() << "no modal dialog came";
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }));
        QPointer<QWidget> open(modal);
        keys(modal);
        QTimer::singleShot(3000, [open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the keys left " << open->windowTitle().toStdString() << " open";
                open->close();
            }
        });
    });
}

struct Program
{
    CFakeFileReaders readers;
    ShellFixture f{true};
    Program()
    {
        QFile::copy(QStringLiteral(TAVRO_TEST_DATA "/../../examples/Exercise1.TAVRO3"),
                    f.programFile(QStringLiteral("Examples/Exercise1.TAVRO3")));
        f.parts.moduleViews = ModuleViews(readers);
        f.start({"tavro3"});
        f.frame()->show();
        g_main = f.frame();
        f.frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.frame()));
        Settle();
    }
    QWidget* frame() const { return f.frame(); }
    CTAVRO3DataStructs* data() const { return f.doc()->GetData(); }
    QWidget* view(int module) const { return f.switcher()->FindModuleView(module); }
};

TEST(ExerciseOneKeys, TheWholeExerciseWithKeysAlone)
{
    Program p;
    // Help > Load Example Data > Users Guide > Exercise 1.
    Key(Qt::Key_H, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Key(Qt::Key_E);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(p.data()->stands.size(), 1u);
    EXPECT_EQ(p.data()->stands[0]->name, QStringLiteral("Exercise 1"));

    // Step 1: the species codes sorted by common name (Ctrl+3, the Name
    // heading), then northern red oak's row, found with the arrows.
    auto* species = qobject_cast<CGridCtrlPlus*>(Focus());
    ASSERT_NE(species, nullptr) << Describe(Focus()).toStdString();
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(species->GetItemText(0, 2), QStringLiteral("Name *"));
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < species->GetRowCount()
                    && species->GetItemText(species->GetFocusCell().row, 2) != QStringLiteral("northern red oak");
         ++i)
        Key(Qt::Key_Down);
    const int oak = species->GetFocusCell().row;
    EXPECT_EQ(species->GetItemText(oak, 2), QStringLiteral("northern red oak"));
    EXPECT_EQ(species->GetItemText(oak, 3), QStringLiteral("RO"));
    EXPECT_EQ(species->GetItemText(oak, 4).trimmed(), QStringLiteral("833"));

    // Step 2: Stand Data, the +Add+ tab, Create stand.
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Stand Data")));
    QWidget* stand = p.view(2);
    ASSERT_TRUE(stand && stand->isVisible());
    auto* standTabs = qobject_cast<CTabCtrlPlus*>(FindControl(stand, Res::StandForm::StandTabs));
    ASSERT_TRUE(TabTo(standTabs));
    Key(Qt::Key_Right);
    EXPECT_EQ(standTabs->tabText(standTabs->currentIndex()), QStringLiteral("+Add+"));
    auto* createNew = qobject_cast<QAbstractButton*>(FindControl(stand, Res::StandForm::CreateNew));
    EXPECT_TRUE(createNew->isChecked());
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Create stand")));
    ASSERT_EQ(p.data()->stands.size(), 2u);
    TAVRO3_StandStruct* made = p.data()->stands[1].get();
    EXPECT_EQ(standTabs->tabText(standTabs->currentIndex()), QStringLiteral("Stand 2"));
    // The new stand's name has the focus, all selected: typing replaces it.
    auto* name = qobject_cast<QLineEdit*>(FindControl(stand, Res::StandForm::Name));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Focus(), name) << Describe(Focus()).toStdString();
    Type(QStringLiteral("Ridge"));
    EXPECT_EQ(name->text(), QStringLiteral("Ridge"));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Name:")));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("Ridge"));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Tally date:")));
    Type(QStringLiteral("05202024"));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Plot size:")));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("0.005"));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Site index")));
    Key(Qt::Key_End);
    EXPECT_EQ(made->name, QStringLiteral("Ridge"));
    EXPECT_EQ(standTabs->tabText(standTabs->currentIndex()), QStringLiteral("Ridge"));
    EXPECT_EQ(made->tallyDate, QStringLiteral("05/20/2024"));
    EXPECT_DOUBLE_EQ(made->plotSize, 0.005);
    EXPECT_EQ(made->siteClass, 3);
    EXPECT_TRUE(p.f.messages.shown.isEmpty());

    // Step 3: the tally of plot 1, then plot 2.
    auto* dataTabs = qobject_cast<CTabCtrlPlus*>(FindControl(stand, Res::StandForm::DataTabs));
    EXPECT_EQ(dataTabs->currentIndex(), 0);
    auto* tally = qobject_cast<CGridCtrlPlus*>(FindControl(stand, Res::StandForm::TallyGrid));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Add")));
    EXPECT_EQ(Focus(), tally);
    EXPECT_EQ(tally->GetFocusCell(), CCellID(1, 1));
    // Enter after each value; an Enter ending the last cell's typing stays
    // there, and a second Enter adds the next row.
    for (const char* text : {"RO", "4", "1", "1", "11.6", "WO", "5", "0", "0"}) {
        Type(QString::fromUtf8(text));
        Key(Qt::Key_Return);
        if (QByteArray(text) == "11.6") {
            EXPECT_EQ(made->plots[0]->observations.size(), 1u);
            Key(Qt::Key_Return);
        }
    }
    Type(QStringLiteral("15.8, 19.3"));
    Key(Qt::Key_Tab);
    ASSERT_EQ(made->plots.size(), 1u);
    ASSERT_EQ(made->plots[0]->observations.size(), 2u);
    const auto& ro = *made->plots[0]->observations[0];
    const auto& wo = *made->plots[0]->observations[1];
    ASSERT_TRUE(ro.species && wo.species);
    EXPECT_EQ(ro.species->commonName, QStringLiteral("northern red oak"));
    EXPECT_EQ(QList<int>({ro.smSeed, ro.mdSeed, ro.lgSeed}), QList<int>({4, 1, 1}));
    EXPECT_EQ(ro.dbhList.size(), 1u);
    EXPECT_EQ(wo.species->commonName, QStringLiteral("white oak"));
    EXPECT_EQ(QList<int>({wo.smSeed, wo.mdSeed, wo.lgSeed}), QList<int>({5, 0, 0}));
    EXPECT_EQ(wo.dbhList.size(), 2u);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(made->plots.size(), 2u);
    EXPECT_EQ(made->plots[1]->observations.size(), 1u);
    EXPECT_EQ(Focus(), tally);
    EXPECT_EQ(tally->GetFocusCell().col, 1);
    // Ctrl+PgDown in the grid switches the data tabs, as from any other
    // control of the page, and brings the focus to the new page's first
    // control; Ctrl+PgUp comes back.
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(dataTabs->tabText(dataTabs->currentIndex()), QStringLiteral("Treatments"));
    EXPECT_TRUE(dataTabs->Page(dataTabs->CurrentPage())->isAncestorOf(Focus())) << Describe(Focus()).toStdString();
    ASSERT_TRUE(TabTo(FindControl(stand, Res::StandForm::TreatmentGrid)));
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(dataTabs->currentIndex(), 0);
    EXPECT_TRUE(dataTabs->Page(dataTabs->CurrentPage())->isAncestorOf(Focus())) << Describe(Focus()).toStdString();
    // The made stand goes with Delete Stand, after the question.
    p.f.messages.answers = {Msg::IdYes};
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Delete Stand")));
    ASSERT_EQ(p.data()->stands.size(), 1u);
    EXPECT_EQ(p.f.messages.shown.size(), 1);

    // Step 4: the example stand, its new seedlings and its empty treatments.
    EXPECT_EQ(standTabs->tabText(standTabs->currentIndex()), QStringLiteral("Exercise 1"));
    auto* seedlings = qobject_cast<QLabel*>(FindControl(stand, Res::StandForm::NewSeedlingSummary));
    EXPECT_TRUE(seedlings->text().contains(QStringLiteral("yellow-poplar"))) << seedlings->text().toStdString();
    EXPECT_TRUE(seedlings->text().contains(QStringLiteral("red maple"))) << seedlings->text().toStdString();
    ASSERT_TRUE(TabTo(dataTabs));
    Key(Qt::Key_Right);
    EXPECT_EQ(dataTabs->tabText(dataTabs->currentIndex()), QStringLiteral("Treatments"));
    auto* treatments = qobject_cast<CGridCtrlPlus*>(FindControl(stand, Res::StandForm::TreatmentGrid));
    EXPECT_TRUE(treatments->isVisible());
    for (const auto& t : p.data()->stands[0]->treatments)
        EXPECT_EQ(QList<double>({t->smSeed, t->mdSeed, t->lgSeed, t->stump}), QList<double>({0, 0, 0, 0}));

    // Step 5: the knowledgebase.
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Knowledgebases")));
    QWidget* kbView = p.view(1);
    ASSERT_TRUE(kbView && kbView->isVisible());
    auto* kbGrid = qobject_cast<CGridCtrlPlus*>(FindControl(kbView, Res::KnbForm::ParameterGrid));
    EXPECT_EQ(kbGrid->GetRowCount() - kbGrid->GetFixedRowCount(), 15);
    ASSERT_TRUE(TabTo(kbGrid));
    Key(Qt::Key_Down);
    for (int i = 0; i < kbGrid->GetRowCount()
                    && kbGrid->GetItemText(kbGrid->GetFocusCell().row, 0) != QStringLiteral("northern red oak");
         ++i)
        Key(Qt::Key_Down);
    ASSERT_EQ(kbGrid->GetItemText(kbGrid->GetFocusCell().row, kbGrid->GetFocusCell().col),
              QStringLiteral("northern red oak"));
    // Enter on the species, as its double-click, opens its parameters;
    // Escape cancels.
    QString dialogTitle;
    WhenModal([&](QWidget* dialog) {
        dialogTitle = dialog->windowTitle();
        Key(Qt::Key_Escape);
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogTitle, QStringLiteral("Knowledgebase Species Parameters: northern red oak"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Rankings shows the rankings window; Escape closes it, and the button
    // shows it closed.
    auto* rankingsButton = qobject_cast<QAbstractButton*>(FindControl(kbView, Res::KnbForm::Rankings));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Rankings")));
    QWidget* rankings = QApplication::activeWindow();
    ASSERT_NE(rankings, nullptr);
    ASSERT_NE(rankings, p.frame()->window());
    EXPECT_EQ(rankings->windowTitle(), QStringLiteral("Rankings of regeneration sources"));
    EXPECT_TRUE(rankingsButton->isChecked());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(rankings->isVisible());
    EXPECT_FALSE(rankingsButton->isChecked());

    // Step 6: Run TAVRO, the assignment of the stand: Shift+F10 on its cell,
    // "Settings dialog", the knowledgebase and the variant, OK.
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Run TAVRO")));
    QWidget* run = p.view(3);
    ASSERT_TRUE(run && run->isVisible());
    auto* runTabs = qobject_cast<CTabCtrlPlus*>(FindControl(run, Res::ModelRunForm::Tabs));
    EXPECT_EQ(runTabs->tabText(runTabs->currentIndex()), QStringLiteral("Assign Stands/Knowledgebases"));
    auto* assign = qobject_cast<CGridCtrlPlus*>(FindControl(run, Res::ModelRunForm::AssignGrid));
    ASSERT_TRUE(TabTo(assign));
    Key(Qt::Key_Down);
    ASSERT_EQ(assign->GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(assign->GetItemText(1, 0), QStringLiteral("Exercise 1"));
    EXPECT_EQ(assign->GetItemText(0, 1), QStringLiteral("Mixed oak"));
    TAVRO3_StandStruct* ex1 = p.data()->stands[0].get();
    ASSERT_TRUE(ex1->knowledgebase && ex1->ccfVariant);
    EXPECT_EQ(ex1->knowledgebase->name, QStringLiteral("Mixed oak"));
    const QString central = ex1->ccfVariant->name;
    // The menu opens under the cell; it names the variants after the dialog.
    QStringList menuItems;
    QPoint menuAt;
    QTimer::singleShot(10, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        menuAt = popup->pos();
        for (QAction* a : popup->actions())
            menuItems << a->text();
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    });
    Key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menuAt, assign->ContextMenuPos());
    QRect cell;
    ASSERT_TRUE(assign->GetCellRect(1, 1, &cell));
    EXPECT_TRUE(QRect(assign->viewport()->mapToGlobal(cell.topLeft()), cell.size()).adjusted(0, 0, 0, 1).contains(menuAt));
    ASSERT_GE(menuItems.size(), 3);
    EXPECT_EQ(menuItems[0], QStringLiteral("Settings dialog"));
    ASSERT_TRUE(ex1->ccfVariant);
    EXPECT_EQ(ex1->ccfVariant->name, menuItems[3]);
    EXPECT_NE(ex1->ccfVariant->name, central);
    // The settings dialog puts the variant back.
    QString modelTitle;
    QTimer::singleShot(10, [&] {
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        WhenModal([&](QWidget* dialog) {
            modelTitle = dialog->windowTitle();
            ASSERT_TRUE(AccessKey(dialog, QStringLiteral("Knowledgebase:")));
            EXPECT_EQ(GetWindowText(Focus()), QStringLiteral("Mixed oak"));
            ASSERT_TRUE(AccessKey(dialog, QStringLiteral("JYR variant:")));
            Type(central.left(3));
            EXPECT_EQ(GetWindowText(Focus()), central);
            Key(Qt::Key_Return);
        });
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    });
    Key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(modelTitle, QStringLiteral("Exercise 1: Model Settings"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(ex1->knowledgebase && ex1->ccfVariant);
    EXPECT_EQ(ex1->knowledgebase->name, QStringLiteral("Mixed oak"));
    EXPECT_EQ(ex1->ccfVariant->name, central);
    // Enter, as the double-click, removes the knowledgebase and assigns it again.
    Key(Qt::Key_Return);
    EXPECT_EQ(ex1->knowledgebase, nullptr);
    Key(Qt::Key_Return);
    ASSERT_NE(ex1->knowledgebase, nullptr);
    EXPECT_EQ(ex1->knowledgebase->name, QStringLiteral("Mixed oak"));

    // Step 7: TAVRO Results, the stand picked under Pick Stand.
    ASSERT_TRUE(TabTo(runTabs));
    Key(Qt::Key_Right);
    EXPECT_EQ(runTabs->tabText(runTabs->currentIndex()), QStringLiteral("TAVRO Results"));
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Pick Stand")));
    auto* standList = FindControl(run, Res::ModelRunForm::StandList);
    EXPECT_EQ(Focus(), standList);
    Key(Qt::Key_Home);
    auto* results = qobject_cast<CGridCtrlPlus*>(FindControl(run, Res::ModelRunForm::ResultsGrid));
    EXPECT_EQ(GetWindowText(FindControl(run, Res::ModelRunForm::StandInfo)),
              QStringLiteral("Knowledgebase: Mixed oak;  JYR variant: ") + central);
    ASSERT_GE(results->GetRowCount(), 4);
    EXPECT_EQ(results->GetItemText(0, 4), QStringLiteral("Percent"));
    EXPECT_EQ(results->GetItemText(1, 0), QStringLiteral("red maple"));
    EXPECT_GT(results->GetItemText(1, 4).toDouble(), 25.0);
    EXPECT_EQ(results->GetItemText(2, 0), QStringLiteral("northern red oak"));
    EXPECT_EQ(results->GetItemText(3, 0), QStringLiteral("yellow-poplar"));

    // Step 8: Report Generation: the folder, the prefix, two reports, the
    // layout, Generate Reports.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(runTabs->tabText(runTabs->currentIndex()), QStringLiteral("Report Generation"));
    // The focus is on the new page, where the next switch goes on.
    EXPECT_TRUE(runTabs->Page(runTabs->CurrentPage())->isAncestorOf(Focus())) << Describe(Focus()).toStdString();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(runTabs->currentIndex(), 0);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(runTabs->tabText(runTabs->currentIndex()), QStringLiteral("Report Generation"));
    const QString folder = p.f.dir.filePath(QStringLiteral("TAVRO reports"));
    QDir().mkpath(folder);
    p.f.dialogs.answers = {folder};
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Folder")));
    EXPECT_EQ(GetWindowText(FindControl(run, Res::ModelRunForm::OutputFolder)).startsWith(folder), true);
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("File Prefix")));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("Ex1_"));
    auto* reports = qobject_cast<CGridCtrlPlus*>(FindControl(run, Res::ModelRunForm::ReportGrid));
    ASSERT_TRUE(TabTo(reports));
    const auto rowOf = [reports](const QString& name) {
        for (int r = 0; r < reports->GetRowCount(); ++r)
            if (reports->GetItemText(r, 1) == name)
                return r;
        return -1;
    };
    const QStringList picked = {QStringLiteral("Stand Initial Data"),
                                QStringLiteral("TAVRO Stand Summary Results")};
    for (const QString& name : picked) {
        for (int i = 0; i < reports->GetRowCount() && reports->GetFocusCell().row < rowOf(name); ++i)
            Key(Qt::Key_Down);
        ASSERT_EQ(reports->GetFocusCell().row, rowOf(name)) << name.toStdString();
        Key(Qt::Key_Return);
        EXPECT_TRUE(reports->GetItemText(rowOf(name), 2).startsWith(QStringLiteral("Ex1_")))
            << reports->GetItemText(rowOf(name), 2).toStdString();
    }
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Output stand reports as")));
    auto* layout = qobject_cast<QComboBox*>(FindControl(run, Res::ModelRunForm::Layout));
    EXPECT_EQ(Focus(), layout);
    const int layoutBefore = layout->currentIndex();
    Key(Qt::Key_Down);
    EXPECT_EQ(layout->currentIndex(), layoutBefore + 1);
    p.f.shell.opened.clear();
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Generate Reports")));
    const QStringList written = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(written, QStringList({QStringLiteral("Ex1_Stand_Results.html")}));
    EXPECT_EQ(QDir(p.f.shell.opened.value(0)), QDir(folder));

    // Step 9: back on TAVRO Results, Export to JYR: File, the variant, OK.
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runTabs->tabText(runTabs->currentIndex()), QStringLiteral("TAVRO Results"));
    const QString kcp = p.f.dir.filePath(QStringLiteral("Exercise1.kcp"));
    p.f.dialogs.answers = {kcp};
    QString variantShown;
    QString preview;
    WhenModal([&](QWidget* dialog) {
        ASSERT_TRUE(AccessKey(dialog, QStringLiteral("File")));
        EXPECT_EQ(GetWindowText(FindControl(dialog, Res::ResultsExportDlg::OutputFile)), kcp);
        ASSERT_TRUE(AccessKey(dialog, QStringLiteral("Variant")));
        auto* variants = qobject_cast<QComboBox*>(Focus());
        ASSERT_NE(variants, nullptr) << Describe(Focus()).toStdString();
        const QString before = GetWindowText(FindControl(dialog, Res::ResultsExportDlg::Preview));
        Key(variants->currentIndex() + 1 < variants->count() ? Qt::Key_Down : Qt::Key_Up);
        variantShown = variants->currentText();
        preview = GetWindowText(FindControl(dialog, Res::ResultsExportDlg::Preview));
        EXPECT_NE(preview, before);
        Key(Qt::Key_Return);
    });
    ASSERT_TRUE(AccessKey(p.frame(), QStringLiteral("Export to JYR")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QFile file(kcp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString keywords = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(keywords.contains(QStringLiteral("Stand: Exercise 1"))) << keywords.toStdString();
    EXPECT_TRUE(keywords.contains(QStringLiteral("Knowledgebase: Mixed oak")));
    EXPECT_FALSE(variantShown.isEmpty());
    EXPECT_TRUE(preview.contains(QStringLiteral("Stand: Exercise 1")));
}


}  // namespace
