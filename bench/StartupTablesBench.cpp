// The built-in tables on the way to the first window, each against its
// baseline in the same run:
//   NewDocument          a document as the program starts with one: a new
//                        data object (species, codes, crown-competition rows)
//                        and the document around it
//   NewDocumentEager     the same with every crown-competition row map and the
//                        variant catalogue built at once, as start-up did
//                        before they were built on first use
//   CcfRowMaps           building the row maps of the three variants alone
//   VariantCatalogue     building the variant catalogue alone
// The built-in tables' text is parsed once per process, before the first
// repetition, as on the program's first start.

#include "QtBenchMain.h"
#include "app/TAVRO3Doc.h"
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "variants/VariantTable.h"

#include <benchmark/benchmark.h>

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
    // Parse the built-in tables once, as the program's first start does.
    DataPtr first(CTAVRO3DataStructs::Create());
    first.reset();
    return RunBenchmarksWithQt(argc, argv);
}
