// The stand run on generated stands: 30 tally rows per plot with seedlings of
// three sizes and stumps, treatments, root suckers and new seedlings.
//   RunStand/<plots>       stands of 100, 1000 and 10000 plots, 20000 plots in
//                          all (cost per source and per plot should stay flat)
//   RunDocument            a document of 1000 stands of 100 plots each, run
//                          for the first time (first:1) and again (first:0);
//                          the first run counts the heap its results take
//                          (result_bytes, bytes_per_result); each repetition
//                          makes a new document, on memory handed back to the
//                          system (fresh:1) or on the heap an earlier
//                          document freed (fresh:0)
//   TouchFreshMemory       one write to each page of 600 MiB new to the
//                          process: what fresh memory costs a first run here
//   ResultDigest           a digest of every result field of 100 stands of
//                          100 plots; an error when it differs from the
//                          digest of the results as the model first gave them

#include "model/DataStructs.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

// FNV-1a over every field the run writes, in order.
struct Digest
{
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    void Add(double x) { Bytes(&x, sizeof x); }
    void Add(int x) { Bytes(&x, sizeof x); }
    void Add(const QString& text)
    {
        Add(int(text.size()));
        Bytes(text.constData(), size_t(text.size()) * sizeof(QChar));
    }
};

uint64_t ResultDigestOf(const CTAVRO3DataStructs* data)
{
    Digest d;
    for (const auto& stand : data->stands) {
        d.Add(stand->expansionFactor);
        int plotIndex = 0;
        for (const auto& plot : stand->plots) {
            for (const auto& obs : plot->observations) {
                d.Add(obs->postSmSeed);
                d.Add(obs->postMdSeed);
                d.Add(obs->postLgSeed);
                d.Add(obs->stumpSurvival);
            }
            d.Add(int(plot->results.size()));
            for (const auto& r : plot->results) {
                d.Add(r->plot == plot.get() ? plotIndex : -1);
                d.Add(r->species->symbol);
                d.Add(int(r->source));
                d.Add(r->rank);
                d.Add(r->count());
                d.Add(r->countAdded());
                d.Add(r->expected);
                d.Add(r->spa());
                d.Add(r->stumpDbh());
                d.Add(r->d10());
                d.Add(r->ccf10());
                d.Add(r->ccf10Spa());
                d.Add(r->sumCcf());
                d.Add(r->ccf10SpaAdded());
                d.Add(r->ccfRow());
            }
            ++plotIndex;
        }
        d.Add(int(stand->results.size()));
        for (const auto& r : stand->results) {
            d.Add(r->owner == stand.get() ? 1 : 0);
            d.Add(r->species->symbol);
            for (double x : {r->initialSmSeed, r->initialMdSeed, r->initialLgSeed,
                             r->initialStumps, r->newSeedlingCount, r->rootSuckerCount,
                             r->initialTotal, r->postSmSeed, r->postMdSeed, r->postLgSeed,
                             r->postStumps, r->resultSmSeed, r->resultMdSeed, r->resultLgSeed,
                             r->resultStumpSprouts, r->resultNewSeedlings, r->resultRootSuckers,
                             r->resultTotal})
                d.Add(x);
            d.Add(int(r->tallyPlots.size()));
            int inStand = 0;
            for (const auto& plot : stand->plots)
                inStand += r->tallyPlots.contains(plot.get()) ? 1 : 0;
            d.Add(inStand);
            d.Add(stand->resultsBySpecies.value(r->species) == r.get() ? 1 : 0);
        }
    }
    return d.h;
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
    // The first run allocates the results; later runs reuse their storage.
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
// first run allocates the results; later runs reuse their storage.
void RunDocument(benchmark::State& state)
{
    const bool first = state.range(1) != 0;
    const bool fresh = state.range(2) != 0;
    const int stands = int(state.range(0));
    std::unique_ptr<Document> doc;
    size_t sources = 0;
    size_t heapBefore = 0;
    if (!fresh) {
        // A document run and freed before: the heap holds its memory.
        doc = std::make_unique<Document>();
        for (int i = 0; i < stands; ++i)
            doc->NewStand(100);
        for (const auto& stand : doc->data->stands)
            CTAVRO3DataStructs::RunStand(stand.get());
        if (first)
            doc.reset();
    }
    for (auto _ : state) {
        if (first || !doc) {
            state.PauseTiming();
            doc.reset();
            if (fresh)
                malloc_trim(0);
            doc = std::make_unique<Document>();
            for (int i = 0; i < stands; ++i)
                doc->NewStand(100);
            if (!first)
                for (const auto& stand : doc->data->stands)
                    CTAVRO3DataStructs::RunStand(stand.get());
            heapBefore = mallinfo2().uordblks;
            state.ResumeTiming();
        }
        for (const auto& stand : doc->data->stands)
            benchmark::DoNotOptimize(CTAVRO3DataStructs::RunStand(stand.get()));
        state.PauseTiming();
        if (first) {
            const double bytes = double(mallinfo2().uordblks) - double(heapBefore);
            state.counters["result_bytes"] = bytes;
            sources = 0;
            for (const auto& stand : doc->data->stands)
                for (const auto& plot : stand->plots)
                    sources += plot->results.size();
            state.counters["bytes_per_result"] = bytes / double(sources);
        }
        sources = 0;
        for (const auto& stand : doc->data->stands)
            sources += CountSources(stand.get());
        state.ResumeTiming();
    }
    SetCounters(state, sources, size_t(stands) * 100);
}
BENCHMARK(RunDocument)
    ->ArgNames({"stands", "first", "fresh"})
    ->Args({1000, 1, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The floor of a first run on fresh memory: touching as many bytes of memory
// new to the process as the results of RunDocument take (one write a page).
void TouchFreshMemory(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0)) << 20;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        auto* block = static_cast<char*>(std::malloc(bytes));
        state.ResumeTiming();
        for (size_t i = 0; i < bytes; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block);
        state.PauseTiming();
        std::free(block);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(TouchFreshMemory)->ArgName("MiB")->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond);

// The digest of the results as the model gave them before their storage was
// made compact: every later change must keep it.
constexpr uint64_t kResultDigest = 0xc2f5cbb40b1dcf8dull;

void ResultDigest(benchmark::State& state)
{
    Document doc;
    for (int i = 0; i < 100; ++i)
        doc.NewStand(100);
    uint64_t digest = 0;
    for (auto _ : state) {
        for (const auto& stand : doc.data->stands)
            CTAVRO3DataStructs::RunStand(stand.get());
        digest = ResultDigestOf(doc.data.get());
    }
    static std::string text;
    text = "digest " + QString::number(digest, 16).toStdString();
    state.SetLabel(text);
    if (digest != kResultDigest) {
        text = "the results differ from the model's first results: " + text;
        state.SkipWithError(text.c_str());
    }
}
BENCHMARK(ResultDigest)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
