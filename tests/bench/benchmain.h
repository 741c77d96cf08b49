#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/cli/commandline.h"
#include "ui/common/uifont.h"
#include "core/screentext/uiscale.h"

// The main of every benchmark program: real widgets on the offscreen platform unless another
// is asked for, the game's fonts, the scale factor pinned by KWAFFELS_SCALE (1 without), then
// Google Benchmark.
inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    UiScale::setFactor(
        CommandLine::parseScale(qEnvironmentVariable("KWAFFELS_SCALE")).value_or(1.0));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
