// Stand imports from the sibling programs' files at three sizes (about 1, 4
// and 16 MB): the ZOL-3 data file and the VARNEK7 stand file, each against a
// baseline in the same run, a bare tokenizer that splits the same bytes into
// lines and each line into its fields, and nothing more. Each benchmark also
// reports the peak heap one read adds and the file's size, both in MB.

#include "HeapCounter.h"
#include "InstructionCounts.h"
#include "import/varnek/Varnek7File.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "model/DataStructs.h"
#include "platform/HeapSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Times f; cleanup (untimed) follows each call.
template <class F, class C = void (*)()>
void run(benchmark::State& state, const std::string& bytes, F&& f, C cleanup = [] {})
{
    const double peak = HeapCounter::PeakMb(f);
    cleanup();
    for (auto _ : state) {
        f();
        state.PauseTiming();
        cleanup();
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peak;
    state.counters["fileMB"] = double(bytes.size()) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * (long long)bytes.size());
}

// ------------------------------------------------------------ shared pieces

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Calls f with each line of text, without its CR LF.
template <class F>
void eachLine(std::string_view text, F&& f)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
    }
}

// The bare tokenizer both files are measured against: each line split into
// its fields and nothing more. A section line gives its name and the numbers
// after its colon, an entry its key and each of its comma-separated values,
// trimmed. The number of fields and their bytes, so that none is left out.
struct Fields
{
    size_t count = 0;
    size_t bytes = 0;
    void Add(std::string_view field)
    {
        ++count;
        bytes += field.size();
    }
};

// Calls add with each comma-separated piece of s, trimmed.
template <class F>
void eachPiece(std::string_view s, F&& add)
{
    for (;;) {
        const size_t comma = s.find(',');
        add(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos)
            return;
        s.remove_prefix(comma + 1);
    }
}

Fields tokenize(std::string_view text)
{
    Fields fields;
    auto add = [&fields](std::string_view f) { fields.Add(f); };
    eachLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        if (line.front() == '[') {
            const size_t end = line.find(']');
            const std::string_view inside = line.substr(1, end == std::string_view::npos ? end : end - 1);
            const size_t colon = inside.find(':');
            add(trim(inside.substr(0, colon)));
            if (colon != std::string_view::npos)
                eachPiece(inside.substr(colon + 1), add);
            return;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            add(trim(line));
            return;
        }
        add(trim(line.substr(0, eq)));
        eachPiece(line.substr(eq + 1), add);
    });
    return fields;
}

const char* const kCodes[] = {"ACRU", "ACSA3", "QURU", "QUAL", "PRSE2", "LITU", "BEAL2", "FAGR",
                              "CAGL8", "PIST", "QUVE", "FRAM2"};
constexpr int kCodeCount = int(sizeof kCodes / sizeof kCodes[0]);

std::string file(const QString& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return bytes;
}

// ------------------------------------------------------------ ZOL-3

constexpr int kZolPlots = 10;
constexpr int kZolObs = 16;

// A 3.26.0 file of stands of one cluster of understory plots, every field
// typed (the counts are read bare).
std::string zolFile(int stands)
{
    std::string out = "ZOL-3 data file\r\n3.26.0\r\n[zol_file]\r\nStand Count=" +
                      std::to_string(stands) + "\r\nPlant Species Count=0\r\n\r\n";
    int id = 1;
    auto entry = [&](const char* key, const char* type, const std::string& value) {
        out += key;
        out += '=';
        out += type;
        out += ',';
        out += std::to_string(id++);
        out += ',';
        out += value;
        out += "\r\n";
    };
    for (int s = 0; s < stands; ++s) {
        const std::string st = std::to_string(s);
        out += "[stand_header: " + st + "]\r\n";
        entry("stand_id", "str", "Stand " + st);
        out += "Height Class Count=0\r\n";
        out += "[stand_snapshot: " + st + ",-1]\r\n";
        entry("inventory_under_size", "dbl", "0.002");
        out += "Cluster Count=1\r\n";
        out += "[cluster: " + st + ",-1,0]\r\n";
        out += "Understory Plot Count=" + std::to_string(kZolPlots) + "\r\n";
        for (int p = 0; p < kZolPlots; ++p) {
            const std::string plot = st + ",-1,0," + std::to_string(p);
            out += "[under_plot: " + plot + "]\r\n";
            entry("under_id", "str", "P" + std::to_string(p + 1));
            out += "Observation Count=" + std::to_string(kZolObs) + "\r\n";
            for (int o = 0; o < kZolObs; ++o) {
                out += "[under_obs: " + plot + ",0," + std::to_string(o) + "]\r\n";
                entry("under_obs_id", "str", std::to_string(o + 1));
                entry("under_obs_alive", "bol", o % 5 ? "TRUE" : "FALSE");
                entry("under_obs_spp", "str", kCodes[(s + p + o) % kCodeCount]);
                entry("under_obs_count", "int", std::to_string(1 + o % 7));
                entry("under_obs_dbh", "dbl", o % 3 ? "0.4" : "1.75");
                entry("under_obs_origin", "str", "seed");
                entry("under_obs_height", "dbl", std::to_string(o % 9) + ".5");
                entry("under_obs_height_class", "int", std::to_string(o % 4));
            }
        }
    }
    return out;
}

const std::string& zolBytes(int stands)
{
    static std::map<int, std::string> files;
    auto it = files.find(stands);
    if (it == files.end())
        it = files.emplace(stands, zolFile(stands)).first;
    return it->second;
}

// Timed, for instruction counts (InstructionCounts.h): the read and the
// records freed again, whether the read made what the file holds.
__attribute__((noinline)) bool TimedZol3Read(QByteArrayView view, int stands)
{
    ZOL3File file(NewZOL3File());
    return ReadZOL3StandsBytes(file.get(), view, QString()) && file->stands.size() == size_t(stands) &&
           file->stands.back()->plots.back()->observations.size() == size_t(kZolObs);
}

__attribute__((noinline)) Fields TimedZol3Tokenize(std::string_view bytes)
{
    return tokenize(bytes);
}

void BM_Zol3Read(benchmark::State& state)
{
    const std::string& bytes = zolBytes(int(state.range(0)));
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    run(state, bytes, [&] {
        if (!TimedZol3Read(view, int(state.range(0))))
            state.SkipWithError("the read failed");
    });
    const std::string name = "Zol3Read/" + std::to_string(state.range(0));
    DUMP_INSTRUCTION_COUNTS(name.c_str());
}

void BM_Zol3Baseline(benchmark::State& state)
{
    const std::string& bytes = zolBytes(int(state.range(0)));
    run(state, bytes, [&] {
        const Fields fields = TimedZol3Tokenize(bytes);
        benchmark::DoNotOptimize(fields.count + fields.bytes);
    });
    const std::string name = "Zol3Baseline/" + std::to_string(state.range(0));
    DUMP_INSTRUCTION_COUNTS(name.c_str());
}

// The whole import: the read and the stands added to a document.
void BM_Zol3Import(benchmark::State& state)
{
    const std::string& bytes = zolBytes(int(state.range(0)));
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    run(state, bytes, [&] {
        if (!ImportZol3StandsBytes(data, view).ok())
            state.SkipWithError("the import failed");
    }, [&] {
        while (!data->stands.empty())
            CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    });
    CTAVRO3DataStructs::Delete(data);
}

// ------------------------------------------------------------ VARNEK7

constexpr int kNekObs = 40;

// A detailed-count stand file (understory cruise type 3) of plots of 40 observations.
std::string nekFile(int plots)
{
    std::string out =
        "[Header]\r\nFile type=VARNEK NEK7\r\nVersion=7.0.12\r\nStand=Bench\r\n"
        "Understory Cruise Type=3\r\nUnderstory Plot Size=2\r\nHeight Class System=2\r\n"
        "Site Class=2\r\nSite Species=QURU\r\nSite Index=70\r\nOverstory plot count=0\r\n"
        "Understory plot count=" + std::to_string(plots) + "\r\n\r\n"
        "[Overstory alternate data]\r\nvariables=species, sapsSPA, poleSPA\r\ncount=0\r\n\r\n";
    for (int p = 0; p < plots; ++p) {
        out += "[Understory plot " + std::to_string(p) + "]\r\nPlot No=" + std::to_string(p + 1) +
               "\r\nGrapevines=1\r\nLow woody=10\r\nFern=5\r\nGrass=3\r\nduff=TRUE\r\n"
               "Residual spp=ACRU\r\nSapling spp=PRSE2\r\nObs variables=number, species, count, "
               "height, estcomp\r\nObs count=" + std::to_string(kNekObs) + "\r\n";
        for (int o = 0; o < kNekObs; ++o)
            out += "Obs " + std::to_string(o) + '=' + std::to_string(o + 1) + ", " +
                   kCodes[(p + o) % kCodeCount] + ", " + std::to_string(1 + o % 6) + ", " +
                   std::to_string(1 + o % 7) + ", " + std::to_string(1 + o % 3) + "\r\n";
        out += "\r\n";
    }
    return out;
}

struct NekFile
{
    std::string bytes;
    QString path;
};

const NekFile& nekBytes(int plots)
{
    static QTemporaryDir dir;
    static std::map<int, NekFile> files;
    auto it = files.find(plots);
    if (it == files.end()) {
        NekFile f;
        f.path = dir.filePath(QStringLiteral("bench%1.nek7").arg(plots));
        f.bytes = file(f.path, nekFile(plots));
        it = files.emplace(plots, std::move(f)).first;
    }
    return it->second;
}

void BM_Nek7Read(benchmark::State& state)
{
    const NekFile& f = nekBytes(int(state.range(0)));
    run(state, f.bytes, [&] {
        Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
        if (!CVarnek7File::ReadNekFile(nek, nullptr, f.path) ||
            nek->UnderPlots.size() != size_t(state.range(0)) ||
            nek->UnderPlots.back()->Observations.size() != size_t(kNekObs))
            state.SkipWithError("the read failed");
        CVarnek7File::FreeNek(nek);
    });
}

// The file read from disk as the reader reads it, then split into its fields.
void BM_Nek7Baseline(benchmark::State& state)
{
    const NekFile& f = nekBytes(int(state.range(0)));
    run(state, f.bytes, [&] {
        std::string bytes;
        std::FILE* in = std::fopen(f.path.toLocal8Bit().constData(), "rb");
        char buffer[1 << 16];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, n);
        std::fclose(in);
        const Fields fields = tokenize(bytes);
        benchmark::DoNotOptimize(fields.count + fields.bytes);
    });
}

void BM_Nek7Import(benchmark::State& state)
{
    const NekFile& f = nekBytes(int(state.range(0)));
    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
    run(state, f.bytes, [&] {
        if (!CVarnek7File::ImportNek7Stand(f.path, data).read)
            state.SkipWithError("the import failed");
    }, [&] {
        while (!data->stands.empty())
            CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    });
    CTAVRO3DataStructs::Delete(data);
}

}  // namespace


// About 1, 4 and 16 MB each.
BENCHMARK(BM_Zol3Read)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zol3Baseline)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zol3Import)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nek7Read)->Arg(750)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nek7Baseline)->Arg(750)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nek7Import)->Arg(750)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);

// The files are generated before anything is timed; the heap is set as
// the program sets it.
int main(int argc, char** argv)
{
    SetProgramHeapSettings();
    for (int stands : {25, 100, 400})
        zolBytes(stands);
    for (int plots : {750, 3000, 12000})
        nekBytes(plots);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
