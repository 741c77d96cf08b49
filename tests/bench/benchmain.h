#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/uifont.h"

// The main of every benchmark program: real widgets on the offscreen platform unless another
// is asked for, the game's fonts, then Google Benchmark.
inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
