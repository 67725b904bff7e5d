// The stand run on generated stands: 30 tally rows per plot with seedlings of
// three sizes and stumps, treatments, root suckers and new seedlings.
//   RunStand/<plots>       stands of 100, 1000 and 10000 plots, 20000 plots in
//                          all (cost per source and per plot should stay flat)
//   RunDocument            a document of 1000 stands of 100 plots each, run
//                          for the first time (first:1) and again (first:0)

#include "model/DataStructs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRowsPerPlot = 30;
constexpr int kPlotsPerRound = 20000;

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// A document with one knowledgebase over a mix of species: own rows, rows of
// a related species and group rows, with and without sprout rows.
struct Document
{
    DataPtr data{CTAVRO3DataStructs::Create()};
    TAVRO3_KnowledgebaseStruct* kb = nullptr;
    std::vector<TAVRO3_SpeciesStruct*> species;
    std::mt19937 random{12345};

    Document()
    {
        kb = CTAVRO3DataStructs::NewKnowledgebase(data.get());
        for (const char* symbol : {"ACRU", "ACSA3", "BEAL2", "BELE", "FAGR", "FRAM2", "LITU",
                                   "NYSY", "PRSE2", "QUAL", "QUCO2", "QURU", "QUVE", "CAGL8",
                                   "CAOV2", "ABBA", "PIST", "TSCA", "POGR4", "ABAM", "SAAL5",
                                   "OXAR", "ROPS", "JUVI"}) {
            TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpecies(data.get(), symbol);
            species.push_back(s);
            TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, s);
            row->smSeedRank = Pick(0, 8);
            row->mdSeedRank = Pick(1, 8);
            row->lgSeedRank = Pick(1, 8);
            row->stumpRank = Pick(0, 8);
            if (Pick(0, 1))
                row->stumpProb = Pick(1, 9) / 10.0;
            else {
                row->stumpB0 = -1.5;
                row->stumpB1 = 0.2;
            }
            if (Pick(0, 2) == 0) {
                row->rootCount = Pick(1, 10);
                row->rootRank = Pick(1, 8);
                row->rootProb = Pick(1, 9) / 10.0;
            }
            row->seedCount = Pick(0, 20);
            row->seedRank = Pick(1, 8);
            row->seedProb = Pick(0, 9) / 10.0;
        }
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    TAVRO3_StandStruct* NewStand(int plots)
    {
        TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data.get());
        stand->knowledgebase = kb;
        stand->ccfVariant = CTAVRO3DataStructs::LookupCCFVariant(data.get(), "QV");
        stand->siteClass = Pick(1, 3);
        stand->plotSize = Pick(0, 1) ? 0.01 : 0.005;
        for (int i = 0; i < 3; ++i)
            CTAVRO3DataStructs::SetStandSpecies(species[size_t(Pick(0, 23))], stand, true);
        for (int i = 0; i < 6; ++i) {
            TAVRO3_SpeciesStruct* s = species[size_t(Pick(0, 23))];
            CTAVRO3DataStructs::SetTreatmentValue(stand, s, "sm seed", Pick(0, 5) / 10.0);
            CTAVRO3DataStructs::SetTreatmentValue(stand, s, "med seed", Pick(0, 5) / 10.0);
            CTAVRO3DataStructs::SetTreatmentValue(stand, s, "lg seed", Pick(0, 5) / 10.0);
            CTAVRO3DataStructs::SetTreatmentValue(stand, s, "stump", Pick(0, 5) / 10.0);
        }
        for (int p = 0; p < plots; ++p) {
            TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
            for (int r = 0; r < kRowsPerPlot; ++r) {
                TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
                obs->species = species[size_t(Pick(0, 23))];
                obs->smSeed = Pick(0, 4) ? Pick(1, 20) : 0;
                obs->mdSeed = Pick(0, 2) ? Pick(1, 10) : 0;
                obs->lgSeed = Pick(0, 2) ? 0 : Pick(1, 5);
                for (int k = Pick(0, 2); k > 0; --k)
                    obs->dbhList.push_back(Pick(20, 240) / 10.0);
            }
        }
        return stand;
    }
};

size_t CountSources(const TAVRO3_StandStruct* stand)
{
    size_t n = 0;
    for (const auto& plot : stand->plots)
        n += plot->results.size();
    return n;
}

void SetCounters(benchmark::State& state, size_t sources, size_t plots)
{
    using benchmark::Counter;
    const double runs = double(state.iterations());
    state.counters["sources"] = double(sources);
    state.counters["per_source"] = Counter(runs * double(sources), Counter::kIsRate | Counter::kInvert);
    state.counters["per_plot"] = Counter(runs * double(plots), Counter::kIsRate | Counter::kInvert);
}

// Stands of the given size, as many as make 20000 plots, each run in turn:
// together they are far larger than the cache, as a document's stands are.
void RunStand(benchmark::State& state)
{
    Document doc;
    const int plots = int(state.range(0));
    for (int i = 0; i < kPlotsPerRound / plots; ++i)
        doc.NewStand(plots);
    // The first run makes the result records; later runs reuse them.
    for (const auto& stand : doc.data->stands)
        CTAVRO3DataStructs::RunStand(stand.get());
    for (auto _ : state)
        for (const auto& stand : doc.data->stands)
            benchmark::DoNotOptimize(CTAVRO3DataStructs::RunStand(stand.get()));
    size_t sources = 0;
    for (const auto& stand : doc.data->stands)
        sources += CountSources(stand.get());
    SetCounters(state, sources, size_t(kPlotsPerRound));
}
BENCHMARK(RunStand)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every stand of the document once, as report generation runs them. The
// first run allocates every result record; later runs reuse them.
void RunDocument(benchmark::State& state)
{
    const bool first = state.range(1) != 0;
    const int stands = int(state.range(0));
    std::unique_ptr<Document> doc;
    size_t sources = 0;
    for (auto _ : state) {
        if (first || !doc) {
            state.PauseTiming();
            doc.reset();
            doc = std::make_unique<Document>();
            for (int i = 0; i < stands; ++i)
                doc->NewStand(100);
            if (!first)
                for (const auto& stand : doc->data->stands)
                    CTAVRO3DataStructs::RunStand(stand.get());
            state.ResumeTiming();
        }
        for (const auto& stand : doc->data->stands)
            benchmark::DoNotOptimize(CTAVRO3DataStructs::RunStand(stand.get()));
        state.PauseTiming();
        sources = 0;
        for (const auto& stand : doc->data->stands)
            sources += CountSources(stand.get());
        state.ResumeTiming();
    }
    SetCounters(state, sources, size_t(stands) * 100);
}
BENCHMARK(RunDocument)
    ->ArgNames({"stands", "first"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
