// Every screen of the program, opened as a user opens it on an example
// document, at the application font x1.0, x1.11, x1.25 and x1.5, at the size
// it opens at and at its minimum size: every text whole, every control at
// least the size it needs, inside its parent and apart from its neighbours.

#include "AccessCheck.h"
#include "FitCheck.h"
#include "ProgramFixture.h"

#include "app/AboutDlg.h"
#include "resources/KbForms.h"
#include "resources/ModelRunDialogs.h"
#include "resources/StandForms.h"
#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbStumps.h"
#include "views/kb/DialogKbSubmit.h"
#include "views/modelrun/DialogModel.h"
#include "views/modelrun/DialogResultsExport.h"
#include "views/settings/DialogRegistry.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/DialogPlots.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/DialogStandTreatment.h"
#include "views/stand/DialogStandTreatmentImport.h"

#include "grid/GridCtrl.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Program = ProgramOnExample;

// A screen: makes its window (a module view is shown in the main window,
// which is the window returned; a dialog is made and shown over it).
struct Screen
{
    const char* name;
    std::function<QWidget*(Program&, std::unique_ptr<QWidget>& owned)> open;
};

template <class D>
QWidget* ShowDialog(std::unique_ptr<QWidget>& owned, std::unique_ptr<D> dialog)
{
    dialog->Create();
    dialog->show();
    QApplication::processEvents();
    QWidget* w = dialog.get();
    owned = std::move(dialog);
    return w;
}

QWidget* ModuleScreen(Program& p, int module, int tabsId = 0, int tab = 0, int innerTabsId = 0,
                      int innerTab = 0)
{
    QWidget* view = p.Module(module);
    if (tabsId)
        p.Tab(view, tabsId, tab);
    if (innerTabsId)
        p.Tab(view, innerTabsId, innerTab);
    return p.f.frame();
}

const Screen kScreens[] = {
    {"SpeciesCodes", [](Program& p, auto&) { return ModuleScreen(p, 0); }},
    {"Knowledgebase", [](Program& p, auto&) { return ModuleScreen(p, 1, Res::KnbForm::Tabs, 0); }},
    {"KnowledgebaseAdd", [](Program& p, auto&) { return ModuleScreen(p, 1, Res::KnbForm::Tabs, -1); }},
    {"StandPlotData",
     [](Program& p, auto&) {
         return ModuleScreen(p, 2, Res::StandForm::StandTabs, 0, Res::StandForm::DataTabs, 0);
     }},
    {"StandTreatments",
     [](Program& p, auto&) {
         return ModuleScreen(p, 2, Res::StandForm::StandTabs, 0, Res::StandForm::DataTabs, 1);
     }},
    {"StandAdd", [](Program& p, auto&) { return ModuleScreen(p, 2, Res::StandForm::StandTabs, -1); }},
    {"RunAssign", [](Program& p, auto&) { return ModuleScreen(p, 3, Res::ModelRunForm::Tabs, 0); }},
    {"RunResults", [](Program& p, auto&) { return ModuleScreen(p, 3, Res::ModelRunForm::Tabs, 1); }},
    {"RunReports", [](Program& p, auto&) { return ModuleScreen(p, 3, Res::ModelRunForm::Tabs, 2); }},
    {"About",
     [](Program& p, auto& owned) { return ShowDialog(owned, std::make_unique<CAboutDlg>(p.f.frame())); }},
    {"KbSpecies",
     [](Program& p, auto& owned) {
         TAVRO3_KbSpeciesStruct* row = p.data()->knowledgebases.front()->rows.front().get();
         auto d = std::make_unique<CDialogKbSpecies>(p.f.frame());
         d->m_row.owner = row->owner;
         CTAVRO3DataStructs::CopyKbSpecies(&d->m_row, row);
         return ShowDialog(owned, std::move(d));
     }},
    {"KbRankings",
     [](Program& p, auto& owned) {
         auto d = std::make_unique<CDialogKbRankings>(p.f.frame());
         d->SetKnowledgebase(p.data()->knowledgebases.front().get());
         return ShowDialog(owned, std::move(d));
     }},
    {"KbStumps",
     [](Program& p, auto& owned) { return ShowDialog(owned, std::make_unique<CDialogKbStumps>(p.f.frame())); }},
    {"KbSubmit",
     [](Program& p, auto& owned) {
         auto d = std::make_unique<CDialogKbSubmit>(p.f.frame());
         d->SetKnowledgebase(p.data()->knowledgebases.front().get());
         return ShowDialog(owned, std::move(d));
     }},
    {"Registry",
     [](Program& p, auto& owned) { return ShowDialog(owned, std::make_unique<CDialogRegistry>(p.f.frame())); }},
    {"ModelSettings",
     [](Program& p, auto& owned) {
         auto d = std::make_unique<CDialogModel>(p.f.frame());
         d->Open(p.data(), p.data()->stands.front().get());
         return ShowDialog(owned, std::move(d));
     }},
    {"ResultsExport",
     [](Program& p, auto& owned) {
         auto d = std::make_unique<CDialogResultsExport>(p.f.frame());
         d->m_pVariants = &p.f.doc()->GetVariantTable();
         d->m_pStand = p.data()->stands.front().get();
         return ShowDialog(owned, std::move(d));
     }},
    {"NewSeedlings",
     [](Program& p, auto& owned) { return ShowDialog(owned, std::make_unique<CDialogStandNewSeed>(p.f.frame())); }},
    {"ManagePlots",
     [](Program& p, auto& owned) {
         auto d = std::make_unique<CDialogPlots>(p.f.frame());
         d->AddRow(nullptr);
         return ShowDialog(owned, std::move(d));
     }},
    {"ImportTreatments",
     [](Program& p, auto& owned) {
         return ShowDialog(owned, std::make_unique<CDialogStandTreatmentImport>(p.f.frame()));
     }},
    {"StandTreatment",
     [](Program& p, auto& owned) {
         return ShowDialog(owned, std::make_unique<CDialogStandTreatment>(p.f.frame()));
     }},
    {"ExcelAccessStep1",
     [](Program& p, auto& owned) {
         return ShowDialog(owned, std::make_unique<CDialogExcelAccessStand>(p.f.frame()));
     }},
    {"ExcelAccessStep2",
     [](Program& p, auto& owned) {
         QWidget* w = ShowDialog(owned, std::make_unique<CDialogExcelAccessStand>(p.f.frame()));
         p.Tab(w, Res::ExcelAccessDlg::Steps, 1);
         return w;
     }},
};

struct Case
{
    const Screen* screen;
    int percent;  // of the application font
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.screen->name << " at " << c.percent << "%";
}

// The application font scaled while the test runs.
class ScaledFont
{
public:
    explicit ScaledFont(int percent) : m_font(QApplication::font())
    {
        QFont scaled = m_font;
        scaled.setPointSizeF(m_font.pointSizeF() * percent / 100.0);
        QApplication::setFont(scaled);
    }
    ~ScaledFont() { QApplication::setFont(m_font); }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    QFont m_font;
};

class ScreensFit : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override { m_font = std::make_unique<ScaledFont>(GetParam().percent); }
    void TearDown() override { m_font.reset(); }

private:
    std::unique_ptr<ScaledFont> m_font;
};

void Expect(const QWidget* window, const char* when)
{
    const QStringList problems = LayoutProblems(window);
    EXPECT_TRUE(problems.isEmpty()) << when << " " << window->width() << "x" << window->height() << ":\n  "
                                    << problems.join("\n  ").toStdString();
}

TEST_P(ScreensFit, EveryTextWholeAtFirstAndAtMinimumSize)
{
    Program program;
    std::unique_ptr<QWidget> owned;
    QWidget* window = GetParam().screen->open(program, owned);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    Expect(window, "first size");
    window->resize(window->minimumSize().expandedTo(window->minimumSizeHint()));
    QApplication::processEvents();
    Expect(window, "minimum size");
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Screen& s : kScreens)
        for (int percent : {100, 111, 125, 150})
            cases.push_back({&s, percent});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensFit, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.screen->name) + "_x"
                                    + std::to_string(info.param.percent);
                         });

// Each screen as a screen reader meets it, at the application's font.
class ScreensSpeak : public ::testing::TestWithParam<const Screen*>
{
};

TEST_P(ScreensSpeak, EveryControlNamedWithItsRoleEveryGridAndTabExposed)
{
    Program program;
    std::unique_ptr<QWidget> owned;
    QWidget* window = GetParam()->open(program, owned);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const QStringList problems = AccessProblems(window);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

std::vector<const Screen*> AllScreens()
{
    std::vector<const Screen*> screens;
    for (const Screen& s : kScreens)
        screens.push_back(&s);
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensSpeak, ::testing::ValuesIn(AllScreens()),
                         [](const ::testing::TestParamInfo<const Screen*>& info) {
                             return std::string(info.param->name);
                         });

// On small screens at x1.5: a screen of 1366x768 or 1024x768 whose panel
// takes 40 px leaves a work area 728 px high. The font is x1.5 on a screen
// of 96 dpi, or the screen has 144 dpi, which makes every pixel of the
// windows 1.5 times larger (margins, frames and bars too), as a desktop set
// to 150% does: 1024x768 is then 683x512. Every window fits the work area
// with room for the frame the window manager adds (a form taller than the
// screen scrolls), and every grid shows its headings and rows below them.

// Rows a grid shows below its headings at the least.
constexpr int kRowsToSee = 3;

struct SmallCase
{
    const Screen* screen;
    QSize work;  // in the screen's pixels
    int dpi;
    const char* name;
    QString screenText() const { return QStringLiteral("%1x%2@%3").arg(work.width()).arg(work.height()).arg(dpi); }
};

void PrintTo(const SmallCase& c, std::ostream* os)
{
    *os << c.screen->name << " on " << c.name;
}

class ScreensFitSmall : public ::testing::TestWithParam<SmallCase>
{
protected:
    void SetUp() override { m_font = std::make_unique<ScaledFont>(GetParam().dpi > 96 ? 100 : 150); }
    void TearDown() override { m_font.reset(); }

private:
    std::unique_ptr<ScaledFont> m_font;
};

// The offscreen platform takes its screens when the program starts: the
// case runs again in a program of its own on a screen of the size.
void RunOnScreen(const QString& screen)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVRO_TEST_SCREEN"), screen);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_P(ScreensFitSmall, EveryWindowWithinTheScreenAndGridsWithRowsToSee)
{
    const QString screenText = GetParam().screenText();
    if (qEnvironmentVariable("TAVRO_TEST_SCREEN") != screenText) {
        RunOnScreen(screenText);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Program program;
    std::unique_ptr<QWidget> owned;
    QWidget* window = GetParam().screen->open(program, owned);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const QRect area = screen->availableGeometry();
    // the room the frame takes: a title bar and the edges
    const QSize frame(10, 40);
    for (QWidget* w : {static_cast<QWidget*>(program.f.frame()), window}) {
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->windowTitle().toStdString() << " at " << w->x() << "," << w->y() << " " << w->width()
            << "x" << w->height();
        EXPECT_LE(w->width() + frame.width(), area.width()) << w->windowTitle().toStdString();
        EXPECT_LE(w->height() + frame.height(), area.height()) << w->windowTitle().toStdString();
    }
    Expect(window, "on the screen");
    for (const CGridCtrl* grid : window->findChildren<CGridCtrl*>()) {
        if (!grid->isVisible() || grid->GetRowCount() <= grid->GetFixedRowCount() + 1)
            continue;
        const int below = grid->viewport()->height() - grid->GetFixedRowHeight();
        EXPECT_GE(below, kRowsToSee * grid->GetDefaultRowHeight())
            << "grid " << GetControlId(grid) << " shows " << grid->viewport()->height() << " px";
        EXPECT_EQ(grid->GetTopleftNonFixedCell().row, grid->GetFixedRowCount())
            << "grid " << GetControlId(grid) << " scrolled";
    }
}

std::vector<SmallCase> SmallCases()
{
    std::vector<SmallCase> cases;
    for (const Screen& s : kScreens) {
        cases.push_back({&s, QSize(1366, 728), 96, "1366x768"});
        cases.push_back({&s, QSize(1024, 728), 96, "1024x768"});
        cases.push_back({&s, QSize(1366, 728), 144, "1366x768_144dpi"});
        cases.push_back({&s, QSize(1024, 728), 144, "1024x768_144dpi"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensFitSmall, ::testing::ValuesIn(SmallCases()),
                         [](const ::testing::TestParamInfo<SmallCase>& info) {
                             return std::string(info.param.screen->name) + "_" + info.param.name;
                         });

}  // namespace
