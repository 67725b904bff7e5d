// Document file: writing and reading a generated document of N stands x 10
// plots x 20 tally rows (and 50 knowledgebases), against a plain buffered
// read of the same bytes.

#include "model/DataFile.h"
#include "model/DataStructs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

using D = CTAVRO3DataStructs;

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { D::Delete(d); }
};
using Data = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

Data generate(int stands)
{
    Data d(D::Create());
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto species = [&]() { return d->speciesList[size_t(pick(int(d->speciesList.size())))].get(); };
    for (int k = 0; k < 50; ++k) {
        TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(d.get());
        kb->description = QStringLiteral("Generated knowledgebase\nfor the benchmark");
        for (int j = 0; j < 30; ++j) {
            TAVRO3_KbSpeciesStruct* r = D::NewKbSpecies(kb, species());
            r->smSeedRank = pick(9);
            r->mdSeedRank = pick(9);
            r->lgSeedRank = pick(9);
            r->stumpRank = pick(9);
            r->stumpProb = pick(100) / 100.0;
            r->stumpB0 = -2.5;
            r->stumpB1 = 0.125;
            r->seedCount = pick(50);
            r->seedRank = pick(9);
            r->seedProb = pick(100) / 100.0;
        }
    }
    for (int i = 0; i < stands; ++i) {
        TAVRO3_StandStruct* st = D::NewStand(d.get());
        st->description = QStringLiteral("Generated stand");
        st->knowledgebase = d->knowledgebases[size_t(pick(50))].get();
        for (int t = 0; t < 5; ++t)
            D::GetTreatment(st, species())->smSeed = pick(100) / 100.0;
        D::SetStandSpecies(species(), st, true);
        for (int p = 0; p < 10; ++p) {
            TAVRO3_PlotStruct* plot = D::NewPlot(st);
            for (int o = 0; o < 20; ++o) {
                TAVRO3_ObsStruct* obs = D::NewObservation(plot);
                obs->species = species();
                obs->smSeed = pick(40);
                obs->mdSeed = pick(10);
                obs->lgSeed = pick(5);
                for (int s = pick(4); s > 0; --s)
                    obs->dbhList.push_back(2 + pick(200) / 10.0);
            }
        }
    }
    return d;
}

// One generated file per size, written once.
const QString& fileFor(int stands)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(stands);
    if (it == files.end()) {
        const QString path = dir.filePath(QStringLiteral("bench%1.tavro3").arg(stands));
        Data d = generate(stands);
        D::WriteDataFile(d.get(), path);
        it = files.emplace(stands, path).first;
    }
    return it->second;
}

long long fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

void BM_WriteDataFile(benchmark::State& state)
{
    const int stands = int(state.range(0));
    Data d = generate(stands);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("write.tavro3"));
    for (auto _ : state)
        benchmark::DoNotOptimize(D::WriteDataFile(d.get(), path));
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_ReadDataFile(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    for (auto _ : state) {
        Data d(D::Create());
        benchmark::DoNotOptimize(D::ReadDataFile(d.get(), path, false));
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// The same bytes read with a plain buffered read, for comparison.
void BM_PlainRead(benchmark::State& state)
{
    const QString& path = fileFor(int(state.range(0)));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
        size_t total = 0, n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

}  // namespace

BENCHMARK(BM_WriteDataFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The files are generated before anything is timed, so every read starts
// from the same heap.
int main(int argc, char** argv)
{
    for (int stands : {100, 1000, 10000})
        fileFor(stands);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
