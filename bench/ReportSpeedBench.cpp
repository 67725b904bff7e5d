// "Generate Reports" as the program runs it (GenerateReportFiles: every file
// report and every stand report) at three sizes, into an empty folder and
// into a full one (the pages of the run before in place, as when a user
// generates again), against a baseline in the same run: the same bytes, made
// beforehand and held in memory, each page copied into one buffer that the
// run reuses and written the way the program writes its pages (a file of its
// own, then renamed to the page's name). Each benchmark also reports the peak
// heap its first run adds (the pages made beforehand not counted), the
// largest page and the whole output, in MB.
//   Generate/layout:L/stands:N/full:F   time per stand (per_stand) should stay flat;
//   Baseline/layout:L/stands:N/full:F   full:1 should cost about what full:0 does

#include "BenchDocument.h"
#include "HeapCounter.h"
#include "platform/TextFile.h"
#include "reports/ReportGeneration.h"
#include "reports/ReportKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct Setup
{
    Document doc;
    ReportEnvironment env = CurrentReportEnvironment();
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
    QTemporaryDir dir;
    ReportGenerationRequest request;

    Setup(int layout, int stands) : doc(stands)
    {
        BuildReportList(&catalogue);
        request.folder = dir.path() + "/";
        request.layout = layout;
        int index = 0;
        for (const auto& r : catalogue) {
            if (r->perStand)
                request.standReports.push_back({r.get(), index++});
            else
                request.fileReports.push_back(r.get());
        }
    }

    bool Run() { return GenerateReportFiles(doc.data.get(), request, env).empty(); }

    // Removes every file of the folder.
    void Empty() const
    {
        QDir d(dir.path());
        for (const QString& name : d.entryList(QDir::Files | QDir::Hidden))
            d.remove(name);
    }

    // The sizes of the files in the folder.
    std::vector<qint64> Sizes() const
    {
        std::vector<qint64> sizes;
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
            sizes.push_back(f.size());
        return sizes;
    }
};

// The bytes of every page of a request, built once for the baselines of
// one layout and size (the last one asked for is kept).
using Pages = std::map<QString, QByteArray>;
const Pages& MadePages(Setup& s)
{
    static std::pair<int, int> key{-1, -1};
    static Pages pages;
    const std::pair<int, int> wanted{s.request.layout, int(s.doc.data->stands.size())};
    if (key != wanted) {
        pages.clear();
        BuildReportPages(s.doc.data.get(), s.request, s.env,
                         [](const QString& name, const QString& html) {
                             pages[name] = TextFileBytes(html);
                         });
        key = wanted;
    }
    return pages;
}

void Counters(benchmark::State& state, double peak, const std::vector<qint64>& sizes)
{
    qint64 total = 0, largest = 0;
    for (qint64 size : sizes) {
        total += size;
        largest = std::max(largest, size);
    }
    using benchmark::Counter;
    state.counters["peakMB"] = peak;
    state.counters["largestMB"] = double(largest) / (1 << 20);
    state.counters["outputMB"] = double(total) / (1 << 20);
    state.counters["per_stand"] = Counter(double(state.iterations()) * double(state.range(1)),
                                          Counter::kIsRate | Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

// Runs one pass per iteration, into a folder emptied beforehand (not timed)
// or into the folder as the pass before left it; the heap peak of the first
// pass, which goes into an empty folder either way.
template <class Pass>
double Passes(benchmark::State& state, Setup& s, Pass&& pass)
{
    const bool full = state.range(2) != 0;
    double peak = -1;
    if (full)
        peak = HeapCounter::PeakMb(pass);  // the pages a user generated before
    for (auto _ : state) {
        if (!full) {
            state.PauseTiming();
            s.Empty();
            state.ResumeTiming();
        }
        if (peak < 0)
            peak = HeapCounter::PeakMb(pass);
        else
            pass();
    }
    return peak;
}

void Generate(benchmark::State& state)
{
    Setup s(int(state.range(0)), int(state.range(1)));
    bool ok = true;
    const double peak = Passes(state, s, [&] { ok &= s.Run(); });
    if (!ok)
        state.SkipWithError("a page could not be written");
    Counters(state, peak, s.Sizes());
}

void Baseline(benchmark::State& state)
{
    Setup s(int(state.range(0)), int(state.range(1)));
    const Pages& pages = MadePages(s);
    QByteArray buffer;
    qsizetype largest = 0;
    for (const auto& page : pages)
        largest = std::max(largest, page.second.size());
    bool ok = true;
    const double peak = Passes(state, s, [&] {
        buffer.reserve(largest);  // counted: the one buffer the pages are copied into
        for (const auto& [name, bytes] : pages) {
            buffer.resize(0);
            buffer.append(bytes.constData(), bytes.size());  // a copy, not a shared reference
            CTextFileStream file;
            ok &= file.Open(s.request.folder + name, nullptr, CTextFileStream::Sync::None);
            file.WriteBytes(buffer);
            ok &= file.Commit();
        }
    });
    if (!ok)
        state.SkipWithError("a page could not be written");
    Counters(state, peak, s.Sizes());
}

// Each size's runs one after the other, so that the pages made for its
// baselines are made once and only one size's are held at a time.
void Register()
{
    for (int layout : {0, 2})
        for (int stands : {250, 1000, 2000})
            for (int full : {0, 1})
                for (auto [name, fn] : {std::pair{"Generate", &Generate}, {"Baseline", &Baseline}})
                    benchmark::RegisterBenchmark(name, fn)
                        ->Args({layout, stands, full})
                        ->ArgNames({"layout", "stands", "full"})
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reports need no windows.
    QCoreApplication app(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
