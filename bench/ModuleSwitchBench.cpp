// Switching modules with the button bar in a document of N stands, every
// switch the user can make, timed to the end of its paint.
//
// Every module view has been made (and the stand and model-run views have
// shown their N stands once). Each iteration presses a module's button with
// another module on show, and lets the event loop run the updates the switch
// posted (layout, paint) until nothing is pending: the time from the press to
// the painted window. The switch back is not timed.
//   To<Module>/from:F/stands:N   the goal: each switch at 10,000 stands within
//                                twice the same switch at 100
//   FirstToModelRun/stands:N     the first visit to the model run: a new main
//                                view on the document shows the stand data,
//                                then its model-run button is pressed, which
//                                makes that view, fills its grids and paints
//                                it; the goal is the same, within twice the
//                                time at 100 stands. Making the main view and
//                                freeing it are not timed.

#include "QtBenchMain.h"

#include "MainViewBench.h"
#include "InstructionCounts.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "platform/Profile.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace {

// A new main view on the document, shown.
std::unique_ptr<CTAVRO3View> ShowView(CTAVRO3Doc& doc, IFileReaders& readers)
{
    auto view = std::make_unique<CTAVRO3View>(ModuleViews(readers));
    view->resize(1100, 800);
    doc.AddView(view.get());
    view->OnInitialUpdate();
    view->show();
    return view;
}

struct Switcher
{
    CFakeFileReaders readers;
    CTAVRO3Doc doc;
    std::unique_ptr<CTAVRO3View> view;
    PaintCounter painted;

    explicit Switcher(int stands)
    {
        FillDocument(doc, stands);
        view = ShowView(doc, readers);
        for (int module : {3, 2, 1, 0}) {
            view->OnModuleButton(module);
            Settle();
        }
        for (CTAVRO3FormView* v : view->GetCreatedViews())
            v->installEventFilter(&painted);
    }
    ~Switcher() { doc.RemoveView(view.get()); }
    bool AllMade() const { return view->GetCreatedViews().size() == 4; }

    // Runs what the switch posted: layouts, then the paint.
    static void Settle() { QCoreApplication::processEvents(); }

    // Presses a module's button and waits for the painted window; whether
    // the module's view painted.
    bool Switch(int module)
    {
        const int before = painted.paints;
        view->OnModuleButton(module);
        Settle();
        return painted.paints > before && view->GetCurrentView() &&
               view->GetCurrentView()->isVisible();
    }
};

// One document at a time, kept for the benchmarks of its size (they run one
// size after another); gone before the application.
std::unique_ptr<Switcher>& Current()
{
    static std::unique_ptr<Switcher> s;
    return s;
}

Switcher& SwitcherFor(int stands)
{
    std::unique_ptr<Switcher>& s = Current();
    if (!s || int(s->doc.GetData()->stands.size()) != stands) {
        s.reset();
        s = std::make_unique<Switcher>(stands);
    }
    return *s;
}

const char* const kModuleNames[] = {"ToSpeciesCodes", "ToKnowledgebases", "ToStandData",
                                    "ToModelRun"};

// The timed switch, a function of its own for instruction counts of it alone
// (InstructionCounts.h).
__attribute__((noinline)) bool TimedSwitch(Switcher& s, int to)
{
    return s.Switch(to);
}

void Switch(benchmark::State& state, int to)
{
    const int from = int(state.range(0));
    const int stands = int(state.range(1));
    Switcher& s = SwitcherFor(stands);
    if (!s.AllMade())
        state.SkipWithError("not every module view was made");
    bool painted = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.Switch(from);
        state.ResumeTiming();
        painted &= TimedSwitch(s, to);
    }
    DUMP_INSTRUCTION_COUNTS(QStringLiteral("%1/from:%2/stands:%3")
                                .arg(QLatin1String(kModuleNames[to]))
                                .arg(from)
                                .arg(stands)
                                .toUtf8()
                                .constData());
    if (!painted)
        state.SkipWithError("the module's view was not shown and painted");
}

constexpr int kStandData = 2;
constexpr int kModelRun = 3;

void FirstToModelRun(benchmark::State& state)
{
    const int stands = int(state.range(0));
    CFakeFileReaders readers;
    CTAVRO3Doc doc;
    FillDocument(doc, stands);
    bool painted = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The main view opens on the module it last showed.
        WriteProfileInt(QStringLiteral("settings"), QStringLiteral("module"), kStandData);
        std::unique_ptr<CTAVRO3View> view = ShowView(doc, readers);
        view->OnModuleButton(kStandData);
        Switcher::Settle();
        PaintCounter counter;
        const int made = int(view->GetCreatedViews().size());
        state.ResumeTiming();
        view->OnModuleButton(kModelRun);
        // The new view is watched from its making on.
        for (CTAVRO3FormView* v : view->GetCreatedViews())
            v->installEventFilter(&counter);
        Switcher::Settle();
        state.PauseTiming();
        painted &= int(view->GetCreatedViews().size()) == made + 1 && counter.paints > 0 &&
                   view->GetCurrentView() && view->GetCurrentView()->isVisible();
        doc.RemoveView(view.get());
        view.reset();
        Switcher::Settle();
        state.ResumeTiming();
    }
    if (!painted)
        state.SkipWithError("the model run's view was not made, shown and painted");
}


void Register()
{
    benchmark::RegisterBenchmark("FirstToModelRun", FirstToModelRun)
        ->ArgName("stands")
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
    for (int stands : {100, 1000, 10000})
        for (int to = 0; to < 4; ++to)
            for (int from = 0; from < 4; ++from)
                if (from != to)
                    benchmark::RegisterBenchmark(kModuleNames[to],
                                                 [to](benchmark::State& state) { Switch(state, to); })
                        ->Args({from, stands})
                        ->ArgNames({"from", "stands"})
                        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv, Register, [] { Current().reset(); });
}
