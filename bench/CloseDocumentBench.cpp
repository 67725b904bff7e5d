// Closing the program on a document of N stands (as Exit does): the main
// frame opened offscreen on the file with the stand module on show, then
// closed and dropped. Only the closing is timed.

#include "BenchDocument.h"

#include "app/MainFrm.h"
#include "app/TAVRO3App.h"
#include "app/TAVRO3FormView.h"
#include "app/TAVRO3View.h"
#include "platform/Profile.h"
#include "platform/ui/TabCtrlPlus.h"
#include "views/FileReaders.h"
#include "views/ModuleViews.h"
#include "views/common/ImportReaders.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Made on first use and removed with its contents as the program ends; it holds the document files
// and the profile.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The program's module views over its own readers.
CProgramParts programParts()
{
    // Static because the view factory is built over a reference to the readers, which must outlast
    // each program object made in the loop.
    static const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    CProgramParts parts;
    parts.moduleViews = ModuleViews(*readers);
    return parts;
}

// Writes the document of a size once and then returns the stored path; a map does not move its
// entries, so the reference stays good while other sizes are added.
const QString& fileFor(int stands)
{
    static std::map<int, QString> files;
    auto it = files.find(stands);
    if (it == files.end()) {
        const QString path = folder().filePath(QStringLiteral("close%1.tavro3").arg(stands));
        Document d(stands);
        CTAVRO3DataStructs::WriteDataFile(d.data.get(), path);
        it = files.emplace(stands, path).first;
    }
    return it->second;
}

void BM_CloseDocument(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CTAVRO3App>(QStringList{QStringLiteral("tavro3"), path},
                                                programParts());
        if (!app->InitInstance()) {
            state.SkipWithError("the program did not start");
            break;
        }
        CTAVRO3View* switcher = app->GetMainFrame()->GetSwitcher();
        switcher->OnModuleButton(TAVRO3View_StandData);
        // Events left from the switch are handled here, or their cost would fall into the timed
        // part.
        QApplication::processEvents();
        const auto* tabs = qobject_cast<CTabCtrlPlus*>(switcher->GetFormView()->GetDlgItem(1010));
        // One tab more than there are stands is expected, 251 for 250, which shows that the file
        // was loaded before its closing is timed.
        if (!tabs || tabs->count() != state.range(0) + 1) {
            state.SkipWithError("the stand module does not show a tab per stand");
            break;
        }
        state.ResumeTiming();
        app->m_pMainWnd->close();
        app.reset();
        QApplication::processEvents();
    }
    state.counters["stands"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_CloseDocument)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform as it is constructed; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // The switcher reads its module from the profile and writes it when destroyed, so the runs use
    // one in the temporary folder.
    SetProfilePath(folder().filePath(QStringLiteral("profile.ini")));
    for (int stands : {250, 1000, 2000})
        fileFor(stands);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
