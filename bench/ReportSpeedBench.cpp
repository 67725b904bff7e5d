// "Generate Reports" as the program runs it (GenerateReportFiles: every file
// report and every stand report) at three sizes, each pass timed back to back
// with a plain writer of the same bytes: the pages made beforehand and held in
// memory, each written with open (O_TRUNC), write in pieces of 1 MB (as the
// program writes) and close, nothing else.
//   Empty/layout:L/stands:N   into an empty folder
//   Full/layout:L/stands:N    into a folder that holds the pages of a run
//                             long before, as when a user generates again: the
//                             old pages are written in a step of their own,
//                             synced to the disk and dropped from the page
//                             cache (posix_fadvise), then replaced
// Before every pass the folder is made ready and its file system synced (not
// timed), so that no pass pays for the writes of the one before; one pass of
// each, untimed, goes before the timed ones.
// Time is the generation's wall time; the counters:
//   plain_ms, ratio          the plain writer's wall time, and ours over it
//   cpu_ms, plain_cpu_ms,    the CPU time (user and system) of both, and ours
//   cpu_ratio                over the plain writer's
//   run_cpu_ms               the CPU time of the model run alone: every stand
//                            run once, as a generation runs them
//   goal_ratio               cpu_ms over run_cpu_ms plus twice plain_cpu_ms
//                            (the goal: at most 1)
//   peakMB                   the heap the first (untimed) generation adds
//   largestMB, outputMB      the largest page and the whole output
//   per_stand                wall time per stand

#include "BenchDocument.h"
#include "HeapCounter.h"
#include "model/DataStructs.h"
#include "platform/HeapSettings.h"
#include "platform/TextFile.h"
#include "reports/ReportGeneration.h"
#include "reports/ReportKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

using Pages = std::map<QString, QByteArray>;

// The most the plain writer hands to one write.
constexpr qsizetype kPiece = 1 << 20;

struct Setup
{
    Document doc;
    ReportEnvironment env = CurrentReportEnvironment();
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
    QTemporaryDir dir;
    ReportGenerationRequest request;
    Pages pages;  // every page's bytes, as the plain writer writes them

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
        BuildReportPageBytes(doc.data.get(), request, env, [this](const QString& name, QByteArrayView bytes) {
            pages[name] = bytes.toByteArray();
        });
    }

    bool Generate() { return GenerateReportFiles(doc.data.get(), request, env).empty(); }

    // Runs every stand once.
    void RunStands() const
    {
        for (const auto& stand : doc.data->stands)
            CTAVRO3DataStructs::RunStand(stand.get());
    }

    // The plain writer: each page over its file, truncated.
    bool WritePlain() const
    {
        bool ok = true;
        for (const auto& [name, bytes] : pages) {
            const int fd = ::open(QFile::encodeName(request.folder + name).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0)
                return false;
            qsizetype done = 0;
            while (done < bytes.size()) {
                const size_t piece = size_t(std::min<qsizetype>(bytes.size() - done, kPiece));
                const ssize_t n = ::write(fd, bytes.constData() + done, piece);
                if (n <= 0) {
                    ok = false;
                    break;
                }
                done += n;
            }
            ok &= ::close(fd) == 0;
        }
        return ok;
    }

    std::vector<QString> Files() const
    {
        std::vector<QString> files;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            files.push_back(request.folder + name);
        return files;
    }

    // Writes everything out to the disk.
    void SyncFolder() const
    {
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }

    // The folder as a pass finds it: empty, or holding the pages of a run
    // long before (on the disk, none of them in the page cache).
    bool Ready(bool full) const
    {
        for (const QString& path : Files())
            QFile::remove(path);
        bool ok = !full || WritePlain();
        SyncFolder();
        if (full)
            for (const QString& path : Files()) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                ok &= fd >= 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
                if (fd >= 0)
                    ::close(fd);
            }
        return ok;
    }

    // Whether the folder holds exactly the pages, byte for byte.
    bool HoldsPages() const
    {
        if (Files().size() != pages.size())
            return false;
        for (const auto& [name, bytes] : pages) {
            QFile f(request.folder + name);
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes)
                return false;
        }
        return true;
    }
};

// Wall and CPU (whole process) seconds of one call.
struct Times
{
    double wall = 0;
    double cpu = 0;
};

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class F>
Times Timed(F&& f)
{
    const double wall = Seconds(CLOCK_MONOTONIC);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    f();
    return {Seconds(CLOCK_MONOTONIC) - wall, Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

void Pass(benchmark::State& state, bool full)
{
    Setup s(int(state.range(0)), int(state.range(1)));
    // One pass of each first, untimed: a process's first write of the pages
    // costs many times a later one (the page cache takes memory it has not
    // touched before), which neither side should be measured by.
    bool ok = s.Ready(full);
    const double peak = HeapCounter::PeakMb([&] { ok &= s.Generate(); });
    ok &= s.HoldsPages() && s.Ready(full) && s.WritePlain();
    s.RunStands();
    Times ours, plain, run;
    int n = 0;
    for (auto _ : state) {
        const Times r = Timed([&] { s.RunStands(); });
        run.cpu += r.cpu;
        // Which goes first alternates, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            ok &= s.Ready(full);
            if ((k + n) % 2 == 0) {
                const Times t = Timed([&] { ok &= s.Generate(); });
                ours.wall += t.wall;
                ours.cpu += t.cpu;
                state.SetIterationTime(t.wall);
            } else {
                const Times t = Timed([&] { ok &= s.WritePlain(); });
                plain.wall += t.wall;
                plain.cpu += t.cpu;
            }
        }
        ++n;
    }
    if (!ok)
        state.SkipWithError("a page could not be written, or differs from the plain writer's");
    qint64 total = 0, largest = 0;
    for (const auto& page : s.pages) {
        total += page.second.size();
        largest = std::max(largest, qint64(page.second.size()));
    }
    using benchmark::Counter;
    state.counters["plain_ms"] = 1e3 * plain.wall / n;
    state.counters["ratio"] = ours.wall / plain.wall;
    state.counters["cpu_ms"] = 1e3 * ours.cpu / n;
    state.counters["plain_cpu_ms"] = 1e3 * plain.cpu / n;
    state.counters["cpu_ratio"] = ours.cpu / plain.cpu;
    state.counters["run_cpu_ms"] = 1e3 * run.cpu / n;
    state.counters["goal_ratio"] = ours.cpu / (run.cpu + 2 * plain.cpu);
    state.counters["peakMB"] = peak;
    state.counters["largestMB"] = double(largest) / (1 << 20);
    state.counters["outputMB"] = double(total) / (1 << 20);
    state.counters["per_stand"] = Counter(double(n) * double(state.range(1)),
                                          Counter::kIsRate | Counter::kInvert);
    state.SetBytesProcessed(int64_t(n) * int64_t(total));
}

void Empty(benchmark::State& state)
{
    Pass(state, false);
}

void Full(benchmark::State& state)
{
    Pass(state, true);
}

void Register()
{
    for (auto [name, fn] : {std::pair{"Empty", &Empty}, {"Full", &Full}})
        for (int layout : {0, 2})
            for (int stands : {250, 1000, 2000})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({layout, stands})
                    ->ArgNames({"layout", "stands"})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramHeapSettings();  // as the program sets it
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reports need no windows.
    QCoreApplication app(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
