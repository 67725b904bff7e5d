// Settings file: reading a profile of N sections with one entry each, and an
// INI text of N sections. Time per section should not grow with N.

#include "platform/IniFile.h"
#include "platform/Profile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Section names run from 0 to sections - 1, so "Section 0", which both benchmarks look up, exists
// for any count above zero.
QByteArray profileText(int sections)
{
    QByteArray text;
    for (int i = 0; i < sections; ++i)
        text += "[Section " + QByteArray::number(i) + "]\n\"value\"=dword:" + QByteArray::number(i)
                + "\n\"name\"=\"text " + QByteArray::number(i) + "\"\n\n";
    return text;
}

void BM_ProfileRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TAVRO-3.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(profileText(int(state.range(0))));
    // Closing flushes QFile's buffer; without it the tail of the text might not be on disk when
    // the loop reads the path.
    f.close();
    for (auto _ : state) {
        // A new object each pass, so construction, lookup and destruction are all timed.
        CProfile p(path);
        benchmark::DoNotOptimize(p.GetInt("Section 0", "value", -1));
    }
    // Counts sections, not passes: 10 passes at 5000 give 50000 items, so linear reading shows as
    // a flat items rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProfileRead)->Arg(5000)->Arg(20000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_IniLoadText(benchmark::State& state)
{
    // Converted before the loop, so decoding stays untimed.
    const QString text = QString::fromLatin1(profileText(int(state.range(0))));
    for (auto _ : state) {
        CIniFile ini;
        ini.LoadText(text);
        benchmark::DoNotOptimize(ini.HasSection("Section 0"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniLoadText)->Arg(5000)->Arg(20000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
