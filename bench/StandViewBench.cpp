// The stand view.
//
// Switching the current plot of a stand of N plots of 30 tally rows refills
// the tally grid: time per refill, and rows per second, by the number of plots.
//
// Reading a document of N stands, and opening it from the read to the stand
// view's first paint, as the program does when it starts on a document: the
// document is read, the view is made with the program's readers and filled,
// the document's data-replaced update reaches it, and it paints. Each of
// these is a first read: every iteration runs in a fresh process of this
// program (started with --first, which times itself, FreshProcess.h), so
// nothing a read before it built or warmed is there; the process's start is
// not timed. Time is the fresh process's wall time and cpu_ms its CPU time
// (the CPU column is only this process waiting for it). The ratio of the open to the read is what counts; the view's making costs
// about the same at every size, so the small documents' ratio is mostly that.
//
// Opening in a view that is already shown is a read in a running program:
// the process has read and shown documents before.

#include "QtBenchMain.h"

#include "BenchDocument.h"
#include "FreshProcess.h"
#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"
#include "views/stand/FormViewStand.h"

#include <QComboBox>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void BM_SwitchPlotRefill(benchmark::State& state)
{
    const int plots = int(state.range(0));
    constexpr int kRows = 30;
    const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    CTAVRO3Doc doc;
    doc.OnNewDocument();
    CTAVRO3DataStructs* data = doc.GetData();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    const char* const symbols[] = {"ACRU", "QURU", "LITU", "PRSE2", "BELE"};
    for (int p = 0; p < plots; ++p) {
        TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
        for (int r = 0; r < kRows; ++r) {
            TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
            obs->species = CTAVRO3DataStructs::FindSpeciesBySymbol(data, symbols[r % 5]);
            obs->smSeed = r;
            obs->mdSeed = r / 2;
            obs->dbhList = {4.5, double(r)};
        }
    }
    auto view = std::make_unique<CFormViewStand>(*readers);
    view->resize(1000, 800);
    doc.AddView(view.get());
    view->OnInitialUpdate();
    view->show();
    auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(1034));
    int next = 0;
    for (auto _ : state) {
        // Items 1 .. plots are the plots.
        combo->setCurrentIndex(1 + next);
        view->OnPlotComboChange();
        next = (next + 97) % plots;
    }
    if (view->GetTallyGrid()->GetRowCount() != 1 + plots * kRows)
        state.SkipWithError("the grid does not show every row");
    state.SetItemsProcessed(state.iterations() * int64_t(plots) * kRows);
    state.counters["rows"] = double(plots) * kRows;
}

// One document file per size, written once for the run.
QString DocumentFile(int stands)
{
    static QTemporaryDir dir;
    static QMap<int, QString> files;
    if (!files.contains(stands)) {
        Document doc(stands);
        const QString path = dir.filePath(QStringLiteral("stands%1.tavro3").arg(stands));
        if (!CTAVRO3DataStructs::WriteDataFile(doc.data.get(), path))
            return QString();
        files.insert(stands, path);
    }
    return files.value(stands);
}

// What a fresh process times (--first read|open <file> <stands>): the read
// alone, or the open to the first paint. False when the document was not
// read or the first stand is not shown. What was made is freed after the
// timer stops.
bool FirstRead(bool open, const QString& path, int stands, FreshProcess::Timer& timer)
{
    if (!open) {
        std::unique_ptr<CTAVRO3DataStructs, DataDeleter> data(CTAVRO3DataStructs::Create());
        const bool read = CTAVRO3DataStructs::ReadDataFile(data.get(), path);
        timer.Stop();
        return read && int(data->stands.size()) == stands;
    }
    const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    auto doc = std::make_unique<CTAVRO3Doc>();
    if (!doc->OnOpenDocument(path) || int(doc->GetData()->stands.size()) != stands)
        return false;
    auto view = std::make_unique<CFormViewStand>(*readers);
    view->resize(1000, 800);
    doc->AddView(view.get());
    view->OnInitialUpdate();
    view->show();
    QPixmap target(view->size());
    QPainter painter(&target);
    view->render(&painter);
    painter.end();
    timer.Stop();
    const bool shown = view->GetCurrentStand() == doc->GetData()->stands.front().get();
    doc->RemoveView(view.get());
    return shown;
}

// One iteration per fresh process, timed by the process itself.
void FirstReadInFreshProcess(benchmark::State& state, const char* what)
{
    const int stands = int(state.range(0));
    FreshProcess::Run(state, {QStringLiteral("--first"), QString::fromLatin1(what), DocumentFile(stands),
                              QString::number(stands)});
    state.counters["stands"] = stands;
}

void BM_ReadDocument(benchmark::State& state)
{
    FirstReadInFreshProcess(state, "read");
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    FirstReadInFreshProcess(state, "open");
}

// The same document opened in a program that already shows the stand view:
// the read, the data-replaced update with its refill, and the paint. The
// document before it is an empty one, so that freeing it costs nothing.
void BM_OpenInShownView(benchmark::State& state)
{
    const int stands = int(state.range(0));
    const QString path = DocumentFile(stands);
    const std::unique_ptr<IFileReaders> readers = MakeProgramFileReaders();
    CTAVRO3Doc doc;
    doc.OnNewDocument();
    auto view = std::make_unique<CFormViewStand>(*readers);
    view->resize(1000, 800);
    doc.AddView(view.get());
    view->OnInitialUpdate();
    view->show();
    QPixmap target(view->size());
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path))
            state.SkipWithError("the document was not read");
        QPainter painter(&target);
        view->render(&painter);
        painter.end();
        state.PauseTiming();
        if (view->GetCurrentStand() != doc.GetData()->stands.front().get())
            state.SkipWithError("the first stand is not shown");
        doc.OnNewDocument();
        state.ResumeTiming();
    }
    doc.RemoveView(view.get());
    state.counters["stands"] = stands;
}

}  // namespace

BENCHMARK(BM_SwitchPlotRefill)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstPaint)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInShownView)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--first") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        FreshProcess::Timer timer;
        const bool ok = FirstRead(std::strcmp(argv[2], "open") == 0, QString::fromLocal8Bit(argv[3]),
                                  std::atoi(argv[4]), timer);
        return timer.Report(ok);
    }
    return RunBenchmarksWithQt(argc, argv);
}
