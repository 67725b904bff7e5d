#pragma once
// The main of a benchmark program that needs a QApplication: offscreen unless
// a platform is chosen.

#include "platform/HeapSettings.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

// registerBenchmarks runs before the command line is read, afterRun before
// the application goes.
inline int RunBenchmarksWithQt(int argc, char** argv, const std::function<void()>& registerBenchmarks = {},
                               const std::function<void()>& afterRun = {})
{
    SetProgramHeapSettings();  // as the program sets it
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Views keep their state in the profile: one of the run's own, never the
    // user's.
    QTemporaryDir profileFolder;
    SetProfilePath(profileFolder.filePath(QStringLiteral("profile.ini")));
    if (registerBenchmarks)
        registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}
