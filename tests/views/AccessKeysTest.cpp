// Access keys on the real program: the same letters every run, the menus'
// letters first, and no key that deletes at once.

#include "ProgramFixture.h"

#include "grid/GridCtrl.h"
#include "resources/KbForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/StandForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHashSeed>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

using Program = ProgramOnExample;

// One place in the program to look at. A tabsId of 0 means the module is shown as it opens, with
// no tab chosen.
struct Visit
{
    int module;
    int tabsId;
    int tab;  // from the end when negative
};

const Visit kVisits[] = {
    {0, 0, 0},
    {1, Res::KnbForm::Tabs, 0},
    {1, Res::KnbForm::Tabs, -1},
    {2, Res::StandForm::StandTabs, 0},
    {2, Res::StandForm::DataTabs, 1},
    {2, Res::StandForm::StandTabs, -1},
    {3, Res::ModelRunForm::Tabs, 0},
    {3, Res::ModelRunForm::Tabs, 1},
    {3, Res::ModelRunForm::Tabs, 2},
};

// Every shown control's text with its key, per visit, in one run of the program.
QStringList KeysOfARun()
{
    // Each call starts a program of its own, so nothing assigned in an earlier run can carry over
    // into the next.
    Program p;
    QStringList keys;
    for (const Visit& v : kVisits) {
        QWidget* view = p.Module(v.module);
        if (v.tabsId)
            p.Tab(view, v.tabsId, v.tab);
        // The search starts at the frame, not the view, so buttons outside the view are compared
        // too.
        for (const QWidget* w : p.f.frame()->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString text;
            // A label's letter works only through its buddy, to which it passes the focus; without
            // one the mark is no access key.
            if (auto* b = qobject_cast<const QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
                text = l->text();
            // The whole text is kept with its mark, so a letter that moves to another place in the
            // text shows up as a difference.
            if (text.contains(u'&'))
                keys.append(QStringLiteral("%1/%2: %3").arg(v.module).arg(v.tab).arg(text));
        }
    }
    return keys;
}

TEST(AccessKeys, TheSameLettersEveryRun)
{
    // The first run has a fixed hash seed and the second a random one. Letters handed out in the
    // iteration order of a QHash could then differ between the runs.
    QHashSeed::setDeterministicGlobalSeed();
    const QStringList first = KeysOfARun();
    QHashSeed::resetRandomGlobalSeed();
    const QStringList second = KeysOfARun();
    // Two empty lists would be equal, so the comparison counts only when some keys were found.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
}

TEST(AccessKeys, TheMenusKeepTheirLettersAndNoControlTakesOne)
{
    Program p;
    QString menus;
    for (const QAction* menu : p.f.frame()->menuBar()->actions())
        menus += AccessKeyOf(menu->text());
    // Guards the loop below: with no menu letters collected, no button could clash.
    EXPECT_TRUE(menus.contains(u'E')) << menus.toStdString();
    for (const Visit& v : kVisits) {
        QWidget* view = p.Module(v.module);
        if (v.tabsId)
            p.Tab(view, v.tabsId, v.tab);
        for (const QAbstractButton* b : p.f.frame()->findChildren<QAbstractButton*>()) {
            const QChar key = AccessKeyOf(b->text());
            // A null key stands for a button without a letter and is no clash.
            if (b->isVisible() && !key.isNull()) {
                EXPECT_FALSE(menus.contains(key)) << b->text().toStdString() << " in module " << v.module;
            }
        }
    }
}

// Alt+E opens the Edit menu in every view; nothing of the document goes.
TEST(AccessKeys, AltEDeletesNothingInAnyView)
{
    Program p;
    CTAVRO3DataStructs* data = p.f.doc()->GetData();
    // The totals are kept apart rather than summed, so a loss in one cannot be hidden by a gain in
    // another.
    const auto counts = [data] {
        size_t rows = 0, obs = 0, treatments = 0;
        for (const auto& kb : data->knowledgebases)
            rows += kb->rows.size();
        for (const auto& stand : data->stands) {
            treatments += stand->treatments.size();
            for (const auto& plot : stand->plots)
                obs += plot->observations.size();
        }
        return QList<size_t>{data->knowledgebases.size(), rows, data->stands.size(), obs, treatments};
    };
    const QList<size_t> before = counts();
    // Access keys act in the active window only.
    p.f.frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.f.frame()));
    for (const Visit& v : kVisits) {
        QWidget* view = p.Module(v.module);
        if (v.tabsId)
            p.Tab(view, v.tabsId, v.tab);
        // A row of the view's grid is current, as the user's click leaves it.
        QWidget* focus = view;
        // Takes the first visible grid that has a row below its headings. When there is none, the
        // key goes to the view itself.
        for (CGridCtrl* grid : view->findChildren<CGridCtrl*>()) {
            if (grid->isVisible() && grid->GetRowCount() > grid->GetFixedRowCount()) {
                grid->SetFocusCell(grid->GetFixedRowCount(), grid->GetColumnCount() - 1);
                grid->setFocus();
                focus = grid;
                break;
            }
        }
        QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
        QApplication::processEvents();
        // An open menu takes the keyboard input, so it is closed before the next visit sends its
        // key.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::processEvents();
        EXPECT_EQ(counts(), before) << "module " << v.module << " tab " << v.tab;
    }
    // The buttons that delete without asking hold no letter at all.
    for (auto [module, id] : {std::pair{1, int(Res::KnbForm::DeleteSpecies)},
                              std::pair{2, int(Res::StandForm::DeleteTallyRow)},
                              std::pair{2, int(Res::StandForm::ClearTreatments)}}) {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(p.Module(module), id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(AccessKeyOf(button->text()).isNull()) << button->text().toStdString();
    }
}

}  // namespace
