#pragma once
// Benchmarks of what a program's start pays once: each iteration runs this
// benchmark program again, in a fresh process that builds nothing before the
// part it times, times that part itself (wall and CPU time, user and system,
// of the whole process) and prints both. The iteration's time is the fresh
// process's wall time; its CPU time is the counter cpu_ms (the CPU column is
// this process waiting for it). The fresh process's start is not timed.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace FreshProcess {

inline qint64 Nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The fresh process's side: times from its making to Stop, and prints
// "<wall ns> <cpu ns>".
class Timer
{
public:
    void Stop()
    {
        m_wall = Nanoseconds(CLOCK_MONOTONIC) - m_wall;
        m_cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - m_cpu;
    }
    // Prints the times when the timed part succeeded; the process's exit code.
    int Report(bool ok) const
    {
        if (!ok)
            return 1;
        std::printf("%lld %lld\n", static_cast<long long>(m_wall), static_cast<long long>(m_cpu));
        return 0;
    }

private:
    qint64 m_wall = Nanoseconds(CLOCK_MONOTONIC);
    qint64 m_cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
};

// One iteration per fresh process of this program, started with arguments.
inline void Run(benchmark::State& state, const QStringList& arguments)
{
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;  // its messages shown only when it fails
        child.start(QCoreApplication::applicationFilePath(), arguments);
        const bool finished = child.waitForFinished(-1) && child.exitCode() == 0;
        const QList<QByteArray> times = child.readAllStandardOutput().simplified().split(' ');
        bool wallOk = false, cpuOk = false;
        const qint64 wall = times.size() == 2 ? times[0].toLongLong(&wallOk) : -1;
        const qint64 used = times.size() == 2 ? times[1].toLongLong(&cpuOk) : -1;
        if (!finished || !wallOk || !cpuOk) {
            std::fputs(child.readAllStandardError().constData(), stderr);
            state.SkipWithError("the fresh process failed");
            break;
        }
        state.SetIterationTime(double(wall) / 1e9);
        cpu += double(used) / 1e6;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

}  // namespace FreshProcess
