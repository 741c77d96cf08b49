// Cost of an exercise and of a judged answer. Run: build-series/tests/bench/bench_series
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/benchmain.h"
#include "core/practice/exercisegenerator.h"
#include "core/scores/scoretable.h"
#include "support/mainscreenfixture.h"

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
// at once and the top 10 written and read back.
void JudgedAnswer(benchmark::State& state) {
    MainScreenFixture game(3);
    game.session.setPlayerName(QStringLiteral("Pim"));
    game.build();
    const MainControls& c = *game.controls;
    c.opt4->setChecked(true);  // series of 50, started again when one ends
    c.cmdStarten->click();
    for (auto _ : state) {
        c.cmdOperand[0]->click();
        c.cmdGetal[0]->click();
        c.cmdControle->click();
        c.cmdVolgende->click();
        c.cmdOpnieuw->click();
        c.cmdStarten->click();
        game.dialogs.shown.clear();
        game.effects.played.clear();
    }
}
BENCHMARK(JudgedAnswer);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
