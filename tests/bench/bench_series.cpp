// Cost of an exercise and of a judged answer. Run: build-series/tests/bench/bench_series
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "core/appglobals.h"
#include "bench/benchmain.h"
#include "core/exercisegenerator.h"
#include "ui/main/frmkwaffels.h"
#include "ui/common/uifont.h"
#include "core/scoretable.h"
#include "support/recordingaudio.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

namespace {

void GenerateExercise(benchmark::State& state) {
    ScriptedRandom random(1);
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ExerciseGenerator::Generate(level, random));
}
BENCHMARK(GenerateExercise)->Arg(1)->Arg(3);

// What every judged answer does to the file: read, insert, write atomically, read again.
void ScoreFileUpdate(benchmark::State& state) {
    TestFolder folder;
    const QString path = ScoreTable::filePath(folder.path());
    ScoreTable table;
    double score = 0;
    for (auto _ : state) {
        table.readFile(path);
        table.insert({QStringLiteral("Pim"), ++score, 3});
        table.writeFile(path);
        table.readFile(path);
    }
}
BENCHMARK(ScoreFileUpdate);

// One exercise on the main screen, from "Volgende" to the judged answer with its boxes answered
// at once, the file update and the refill of the hidden score list included.
void JudgedAnswer(benchmark::State& state) {
    TestFolder folder;
    ScriptedDialogs dialogs;
    ScriptedRandom random(3);
    RecordingEffects effects;
    RecordingMusic music;
    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = &effects;
    services.music = &music;
    services.programFolder = folder.path();
    PlayerName = QStringLiteral("Pim");
    frmKwaffels screen(services);
    screen.opt4->setChecked(true);  // series of 50, started again when one ends
    screen.cmdStarten->click();
    for (auto _ : state) {
        screen.cmdOperand[0]->click();
        screen.cmdGetal[0]->click();
        screen.cmdControle->click();
        screen.cmdVolgende->click();
        screen.cmdOpnieuw->click();
        screen.cmdStarten->click();
        dialogs.shown.clear();
        effects.played.clear();
    }
}
BENCHMARK(JudgedAnswer);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
