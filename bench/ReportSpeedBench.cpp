// "Generate Reports" as the program runs it (GenerateReportFiles: every file
// report and every stand report, written to a temporary folder) at three
// sizes, against a baseline in the same run: the same bytes, made beforehand,
// copied into one buffer per page and written. Each benchmark also reports
// the peak heap one run adds, the largest page and the whole output, in MB.
// BaselineAtomic writes each file as documents are saved (WriteFileAtomically:
// a temporary file synced and renamed over the name), BaselineReplace as the
// reports are written (a temporary file renamed over the name, not synced),
// Baseline plainly.
//   Generate/layout:L/stands:N   time per stand (per_stand) should stay flat
//   Baseline/layout:L/stands:N

#include "BenchDocument.h"
#include "HeapCounter.h"
#include "platform/TextFile.h"
#include "reports/ReportGeneration.h"
#include "reports/ReportKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// ------------------------------------------------------------ the runs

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

    // The pages the run writes, by file name.
    std::map<QString, QByteArray> Pages() const
    {
        std::map<QString, QByteArray> pages;
        const QDir d(dir.path());
        for (const QString& name : d.entryList(QDir::Files)) {
            QFile f(d.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                pages[name] = f.readAll();
        }
        return pages;
    }
};

void Counters(benchmark::State& state, double peak, const std::map<QString, QByteArray>& pages)
{
    qsizetype total = 0, largest = 0;
    for (const auto& [name, bytes] : pages) {
        total += bytes.size();
        largest = std::max(largest, bytes.size());
    }
    using benchmark::Counter;
    state.counters["peakMB"] = peak;
    state.counters["largestMB"] = double(largest) / (1 << 20);
    state.counters["outputMB"] = double(total) / (1 << 20);
    state.counters["per_stand"] = Counter(double(state.iterations()) * double(state.range(1)),
                                          Counter::kIsRate | Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

void Generate(benchmark::State& state)
{
    Setup s(int(state.range(0)), int(state.range(1)));
    bool ok = true;
    const double peak = HeapCounter::PeakMb([&] { ok = s.Run(); });
    for (auto _ : state)
        ok &= s.Run();
    if (!ok)
        state.SkipWithError("a page could not be written");
    Counters(state, peak, s.Pages());
}

// The same bytes, made once beforehand: each page copied into one buffer that
// the run reuses and written, plainly or atomically.
enum class Write { Plain, Atomic, Replace };

void RunBaseline(benchmark::State& state, Write how)
{
    Setup s(int(state.range(0)), int(state.range(1)));
    s.Run();
    const std::map<QString, QByteArray> pages = s.Pages();
    QByteArray buffer;
    bool ok = true;
    auto run = [&] {
        for (const auto& [name, bytes] : pages) {
            buffer.resize(0);
            buffer.append(bytes);
            const QString path = s.request.folder + name;
            if (how == Write::Atomic) {
                ok &= WriteFileAtomically(path, buffer);
            } else if (how == Write::Replace) {
                CTextFileStream file;
                ok &= file.Open(path, nullptr, CTextFileStream::Sync::None);
                file.WriteBytes(buffer);
                ok &= file.Commit();
            } else {
                QFile f(path);
                ok &= f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      f.write(buffer) == buffer.size();
            }
        }
    };
    const double peak = HeapCounter::PeakMb(run);
    for (auto _ : state)
        run();
    if (!ok)
        state.SkipWithError("a page could not be written");
    Counters(state, peak, pages);
}

void Baseline(benchmark::State& state)
{
    RunBaseline(state, Write::Plain);
}

void BaselineAtomic(benchmark::State& state)
{
    RunBaseline(state, Write::Atomic);
}

void BaselineReplace(benchmark::State& state)
{
    RunBaseline(state, Write::Replace);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{0, 2}, {250, 1000, 2000}})
        ->ArgNames({"layout", "stands"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
}
BENCHMARK(Generate)->Apply(Sizes);
BENCHMARK(Baseline)->Apply(Sizes);
BENCHMARK(BaselineAtomic)->Apply(Sizes);
BENCHMARK(BaselineReplace)->Apply(Sizes);

}  // namespace


int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reports need no windows.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
