// Switching modules with the button bar in a document of N stands.
//
// Every module view has been made (and the stand and model-run views have
// shown their N stands once); then the user goes back and forth between the
// species codes and the knowledgebases. Each switch sends the module-changing
// and module-changed updates to every view, hidden or not. Time per switch:
// the goal is a switch at 10,000 stands within twice one at 100.
//
// Going to the model-run view fills its assignment grid of N stands; coming
// back to it after a switch elsewhere, the second case, fills it again with
// texts measured before.

#include "QtBenchMain.h"

#include "BenchDocument.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"

#include <memory>

namespace {

struct Switcher
{
    CFakeFileReaders readers;
    CTAVRO3Doc doc;
    std::unique_ptr<CTAVRO3View> view;

    explicit Switcher(int stands)
    {
        doc.OnNewDocument();
        Document generated(stands);
        CTAVRO3DataStructs* data = doc.GetData();
        TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data);
        kb->name = QStringLiteral("Generated");
        for (const auto& s : generated.data->stands) {
            TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
            CTAVRO3DataStructs::CopyStand(stand, s.get());
            stand->knowledgebase = kb;
        }
        view = std::make_unique<CTAVRO3View>(ModuleViews(readers));
        view->resize(1100, 800);
        doc.AddView(view.get());
        view->OnInitialUpdate();
        view->show();
        for (int module : {3, 2, 1, 0})
            view->OnModuleButton(module);
    }
    ~Switcher() { doc.RemoveView(view.get()); }
    bool AllMade() const { return view->GetCreatedViews().size() == 4; }
};

void BM_ModuleSwitch(benchmark::State& state)
{
    const int stands = int(state.range(0));
    Switcher s(stands);
    if (!s.AllMade())
        state.SkipWithError("not every module view was made");
    int next = 1;
    for (auto _ : state) {
        s.view->OnModuleButton(next);
        next = 1 - next;
    }
    state.counters["stands"] = stands;
}

void BM_ReturnToModelRun(benchmark::State& state)
{
    const int stands = int(state.range(0));
    Switcher s(stands);
    if (!s.AllMade())
        state.SkipWithError("not every module view was made");
    for (auto _ : state) {
        s.view->OnModuleButton(TAVRO3View_ModelRun);
        state.PauseTiming();
        s.view->OnModuleButton(TAVRO3View_SpeciesCodes);
        state.ResumeTiming();
    }
    state.counters["stands"] = stands;
}

}  // namespace

BENCHMARK(BM_ModuleSwitch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnToModelRun)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
