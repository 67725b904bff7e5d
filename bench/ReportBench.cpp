// Every report page of a generated document: the file pages once and each
// stand page per stand. Stands of 5 plots of 12 tally rows with stumps,
// treatments, new seedlings and root suckers.
//   AllReports/<stands>   250, 500 and 1000 stands: pages/s and bytes/s
//                         should stay flat, time linear in stands

#include "BenchDocument.h"
#include "QtBenchMain.h"
#include "reports/DataListings.h"
#include "reports/DebugReport.h"
#include "reports/ReportKit.h"
#include "reports/ResultReports.h"

#include <benchmark/benchmark.h>

namespace {

void AllReports(benchmark::State& state)
{
    Document doc(int(state.range(0)));
    const ReportEnvironment env = CurrentReportEnvironment();
    const CTAVRO3DataStructs* data = doc.data.get();
    size_t pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto page = [&](const QString& html) {
            ++pages;
            bytes += size_t(html.size());  // one byte per character in the file
        };
        page(HtmlSpeciesCodes(data, env));
        page(HtmlKnowledgebaseList(data, env));
        page(HtmlStandList(data, env));
        page(HtmlFileContents(data, env));
        for (const auto& stand : doc.data->stands) {
            page(HtmlStandData(stand.get(), false, env));
            page(HtmlStandTreatments(stand.get(), false, env));
            page(HtmlStandSummary(stand.get(), env));
            page(HtmlPlotDetails(stand.get(), env));
            page(HtmlStandDebug(stand.get(), false, env));
        }
    }
    using benchmark::Counter;
    state.counters["pages"] = Counter(double(pages), Counter::kIsRate);
    state.counters["per_stand"] = Counter(double(state.iterations()) * double(state.range(0)),
                                          Counter::kIsRate | Counter::kInvert);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(AllReports)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
