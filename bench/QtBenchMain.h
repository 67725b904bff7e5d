#pragma once
// The main of a benchmark program that needs a QApplication: offscreen unless
// a platform is chosen.

#include "platform/Profile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

inline int RunBenchmarksWithQt(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Views keep their state in the profile: one of the run's own, never the
    // user's.
    QTemporaryDir profileFolder;
    SetProfilePath(profileFolder.filePath(QStringLiteral("profile.ini")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
