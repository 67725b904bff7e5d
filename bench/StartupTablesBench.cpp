// The built-in tables on the way to the first window, each against its
// baseline in the same run:
//   FirstDocument        the document a start makes, in a fresh process of
//                        this program (FreshProcess.h): the built-in tables'
//                        parse that every start pays, the records made from
//                        them, and the document
//   TableParse           the parse alone: every built-in table's text parsed
//   NewDocument          a document as the program makes one once it runs
//                        (the tables parsed before): a new
//                        data object (species, codes, crown-competition rows)
//                        and the document around it
//   NewDocumentEager     the same with every crown-competition row map and the
//                        variant catalogue built at once, as start-up did
//                        before they were built on first use
//   CcfRowMaps           building the row maps of the three variants alone
//   VariantCatalogue     building the variant catalogue alone
// But for FirstDocument, the built-in tables' text is parsed once per
// process, before the first repetition.

#include "FreshProcess.h"
#include "QtBenchMain.h"
#include "app/TAVRO3Doc.h"
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/ModelTables.h"
#include "platform/Tsv.h"
#include "variants/VariantTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

void BuildRowMaps(const CTAVRO3DataStructs* data)
{
    for (const auto& variant : data->ccfVariants)
        benchmark::DoNotOptimize(variant->rowMap.size());
}

// What the fresh process times (--first): the document a start makes.
bool FirstDocument()
{
    FreshProcess::Timer timer;
    auto doc = std::make_unique<CTAVRO3Doc>();
    doc->OnNewDocument();
    timer.Stop();
    return timer.Report(doc->GetData() && !doc->GetData()->speciesList.empty()) == 0;
}

void FirstDocumentInFreshProcess(benchmark::State& state)
{
    FreshProcess::Run(state, {QStringLiteral("--first")});
}
BENCHMARK(FirstDocumentInFreshProcess)->Name("FirstDocument")->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

void TableParse(benchmark::State& state)
{
    const char* const names[] = {"species", "species_codes", "ccf_variants", "ccf_rows",
                                 "surrogates", "area_units"};
    qsizetype rows = 0;
    for (auto _ : state)
        for (const char* name : names) {
            TsvTable table;
            if (!ParseTsv(ModelTables::EmbeddedTable(QLatin1StringView(name)), &table))
                state.SkipWithError("a built-in table does not parse");
            rows += table.rows.size();
        }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TableParse)->Unit(benchmark::kMicrosecond);

void NewDocument(benchmark::State& state)
{
    const bool eager = state.range(0) != 0;
    for (auto _ : state) {
        auto doc = std::make_unique<CTAVRO3Doc>();
        doc->OnNewDocument();
        if (eager) {
            BuildRowMaps(doc->GetData());
            benchmark::DoNotOptimize(doc->GetVariantTable().variants.size());
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(eager ? "maps built at once" : "maps built on first use");
}
BENCHMARK(NewDocument)->ArgName("eager")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void CcfRowMaps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataPtr data(CTAVRO3DataStructs::Create());
        state.ResumeTiming();
        BuildRowMaps(data.get());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CcfRowMaps)->Unit(benchmark::kMicrosecond);

void VariantCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        auto table = std::make_unique<JYR_VariantTable>();
        benchmark::DoNotOptimize(table->variants.size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(VariantCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--first") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return FirstDocument() ? 0 : 1;
    }
    // Parse the built-in tables once, as the program's first start does.
    DataPtr first(CTAVRO3DataStructs::Create());
    first.reset();
    return RunBenchmarksWithQt(argc, argv);
}
