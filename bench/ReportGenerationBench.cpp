// "Generate Reports" on a generated document: every file report and every
// stand report, in each of the four layouts, written to a temporary folder.
//   Generate/<layout>/<stands>   250, 500 and 1000 stands: pages/s and
//                                bytes/s should stay flat, time linear in stands

#include "BenchDocument.h"
#include "QtBenchMain.h"
#include "platform/TextFile.h"
#include "reports/ReportGeneration.h"
#include "reports/ReportKit.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void Generate(benchmark::State& state)
{
    Document doc(int(state.range(1)));
    const ReportEnvironment env = CurrentReportEnvironment();
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
    BuildReportList(&catalogue);
    QTemporaryDir dir;
    ReportGenerationRequest request;
    request.folder = dir.path() + "/";
    request.layout = int(state.range(0));
    int index = 0;
    for (const auto& r : catalogue) {
        if (r->perStand)
            request.standReports.push_back({r.get(), index++});
        else
            request.fileReports.push_back(r.get());
    }

    size_t pages = 0;
    size_t bytes = 0;
    bool failed = false;
    for (auto _ : state) {
        BuildReportPageBytes(doc.data.get(), request, env, [&](const QString& name, QByteArrayView page) {
            ++pages;
            bytes += size_t(page.size());
            failed |= !WriteFileAtomically(request.folder + name, page.toByteArray());
        });
    }
    if (failed)
        state.SkipWithError("a page could not be written");
    using benchmark::Counter;
    state.counters["pages"] = Counter(double(pages), Counter::kIsRate);
    state.counters["per_stand"] = Counter(double(state.iterations()) * double(state.range(1)),
                                          Counter::kIsRate | Counter::kInvert);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(Generate)
    ->ArgsProduct({{0, 1, 2, 3}, {250, 500, 1000}})
    ->ArgNames({"layout", "stands"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
