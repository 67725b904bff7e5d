// Layout work of the main window and the dialogs, each timed to the end of
// its paint:
//   Resize/module:M/stands:N   50 resize steps of the main window on a
//                              document of N stands, module M on show (0
//                              species codes, 1 knowledgebases, 2 stand data,
//                              3 model run), every module view made before
//   Startup                    the program's start on a new document: its
//                              main window made, shown and painted
//   Open<Dialog>               a dialog made over the main window (100
//                              stands), shown and painted
//   OpenModelSettings/stands:N the model settings dialog of a document of N
//                              stands; the goal: within twice
//   FillNameList/stands:N      a check list of the same N stand names, shown
//                              and painted
// The timed part of each is a function of its own whose name starts with
// Timed, for instruction counts (InstructionCounts.h).

#include "QtBenchMain.h"

#include "MainViewBench.h"
#include "InstructionCounts.h"
#include "app/MainFrm.h"
#include "app/TAVRO3App.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "platform/Profile.h"
#include "platform/ui/Dialog.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"
#include "views/modelrun/DialogModel.h"
#include "views/settings/DialogRegistry.h"
#include "views/stand/DialogExcelAccessStand.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>

#include <functional>
#include <memory>

namespace {

// Runs what is posted: layouts, then paints.
void Settle()
{
    QApplication::processEvents();
}

// The main window on a document of N stands, shown, every module view made.
struct Window
{
    CFakeFileReaders readers;
    CTAVRO3Doc doc;
    std::unique_ptr<CMainFrame> frame;

    explicit Window(int stands)
    {
        FillDocument(doc, stands);
        frame = std::make_unique<CMainFrame>(&doc, ModuleViews(readers));
        frame->GetSwitcher()->OnInitialUpdate();
        frame->resize(1100, 800);
        frame->show();
        Settle();
        for (int module : {3, 2, 1, 0}) {
            frame->GetSwitcher()->OnModuleButton(module);
            Settle();
        }
    }
    ~Window() { doc.RemoveView(frame->GetSwitcher()); }
    int Stands() const { return int(doc.GetData()->stands.size()); }
};

// One window at a time, kept for the benchmarks of its size; gone before the
// application.
std::unique_ptr<Window>& Current()
{
    static std::unique_ptr<Window> w;
    return w;
}

Window& WindowFor(int stands)
{
    std::unique_ptr<Window>& w = Current();
    if (!w || w->Stands() != stands) {
        w.reset();
        w = std::make_unique<Window>(stands);
    }
    return *w;
}

constexpr int kResizeSteps = 50;

// The window's size at a step: narrower and lower each step, every width
// a new one.
QSize StepSize(int step)
{
    return QSize(1100 - 6 * step, 800 - 3 * step);
}

__attribute__((noinline)) void TimedResizeSteps(CMainFrame* frame)
{
    for (int step = 0; step < kResizeSteps; ++step) {
        frame->resize(StepSize(step));
        Settle();
    }
}

void Resize(benchmark::State& state)
{
    const int module = int(state.range(0));
    Window& w = WindowFor(int(state.range(1)));
    CTAVRO3View* switcher = w.frame->GetSwitcher();
    switcher->OnModuleButton(module);
    Settle();
    if (switcher->GetCreatedViews().size() != 4 || switcher->GetModule() != module)
        state.SkipWithError("not every module view was made");
    PaintCounter painted;
    switcher->GetCurrentView()->installEventFilter(&painted);
    for (auto _ : state) {
        state.PauseTiming();
        w.frame->resize(StepSize(-1));
        Settle();
        state.ResumeTiming();
        TimedResizeSteps(w.frame.get());
    }
    DUMP_INSTRUCTION_COUNTS(QStringLiteral("Resize/module:%1/stands:%2")
                                .arg(module)
                                .arg(w.Stands())
                                .toUtf8()
                                .constData());
    switcher->GetCurrentView()->removeEventFilter(&painted);
    if (painted.paints < kResizeSteps)
        state.SkipWithError("the module's view was not painted at each step");
    w.frame->resize(StepSize(-1));
    Settle();
}

__attribute__((noinline)) std::unique_ptr<CTAVRO3App> TimedStartup(CProgramParts parts)
{
    auto app = std::make_unique<CTAVRO3App>(QStringList{QStringLiteral("tavro3")}, std::move(parts));
    if (!app->InitInstance())
        return nullptr;
    Settle();
    return app;
}

void Startup(benchmark::State& state)
{
    Current().reset();
    CFakeFileReaders readers;
    bool shown = true;
    for (auto _ : state) {
        std::unique_ptr<CTAVRO3App> app = TimedStartup({.moduleViews = ModuleViews(readers), .registryDialog = {}});
        state.PauseTiming();
        shown &= app && app->GetMainFrame() && app->GetMainFrame()->isVisible();
        if (app && app->m_pMainWnd)
            app->m_pMainWnd->close();
        app.reset();
        Settle();
        state.ResumeTiming();
    }
    DUMP_INSTRUCTION_COUNTS("Startup");
    if (!shown)
        state.SkipWithError("the main window was not shown");
}

using DialogMaker = std::function<std::unique_ptr<CDialogEx>(Window& w)>;

__attribute__((noinline)) std::unique_ptr<CDialogEx> TimedOpenDialog(Window& w, const DialogMaker& make)
{
    std::unique_ptr<CDialogEx> dialog = make(w);
    dialog->Create();
    dialog->show();
    Settle();
    return dialog;
}

void OpenDialog(benchmark::State& state, const char* name, int stands, const DialogMaker& make)
{
    Window& w = WindowFor(stands);
    bool shown = true;
    for (auto _ : state) {
        std::unique_ptr<CDialogEx> dialog = TimedOpenDialog(w, make);
        state.PauseTiming();
        shown &= dialog->isVisible();
        dialog->done(IDCANCEL);
        dialog.reset();
        Settle();
        state.ResumeTiming();
    }
    DUMP_INSTRUCTION_COUNTS(QStringLiteral("%1/stands:%2").arg(QLatin1String(name)).arg(stands).toUtf8().constData());
    if (!shown)
        state.SkipWithError("the dialog was not shown");
}

std::unique_ptr<CDialogEx> MakeModelSettings(Window& w)
{
    auto dialog = std::make_unique<CDialogModel>(w.frame.get());
    CTAVRO3DataStructs* data = w.doc.GetData();
    dialog->Open(data, data->stands.front().get());
    return dialog;
}

__attribute__((noinline)) void TimedFillNameList(QListWidget& list, const CTAVRO3DataStructs* data)
{
    for (const auto& stand : data->stands) {
        auto* item = new QListWidgetItem(stand->name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list.addItem(item);
    }
    list.show();
    Settle();
}

void FillNameList(benchmark::State& state)
{
    Window& w = WindowFor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<QListWidget>();
        list->resize(300, 400);
        state.ResumeTiming();
        TimedFillNameList(*list, w.doc.GetData());
        state.PauseTiming();
        list.reset();
        Settle();
        state.ResumeTiming();
    }
    DUMP_INSTRUCTION_COUNTS(QStringLiteral("FillNameList/stands:%1").arg(w.Stands()).toUtf8().constData());
}

void Register()
{
    for (int stands : {100, 10000})
        for (int module = 0; module < 4; ++module)
            benchmark::RegisterBenchmark("Resize", Resize)
                ->Args({module, stands})
                ->ArgNames({"module", "stands"})
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup", Startup)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenRegistry", [](benchmark::State& state) {
        OpenDialog(state, "OpenRegistry", 100, [](Window& w) { return std::make_unique<CDialogRegistry>(w.frame.get()); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenImportWizard", [](benchmark::State& state) {
        OpenDialog(state, "OpenImportWizard", 100,
                   [](Window& w) { return std::make_unique<CDialogExcelAccessStand>(w.frame.get()); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenModelSettings", [](benchmark::State& state) {
        OpenDialog(state, "OpenModelSettings", int(state.range(0)), MakeModelSettings);
    })
        ->ArgName("stands")
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillNameList", FillNameList)
        ->ArgName("stands")
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv, Register, [] { Current().reset(); });
}
