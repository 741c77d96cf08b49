// Practice "op maat": the cost of choosing an exercise and of rating an answer, each beside a
// baseline, and the figures of the simulated children. Run: build/tests/bench/bench_rating
// The simulation cases report their figures as counters; one iteration is the whole simulation.
#include <benchmark/benchmark.h>

#include "core/practice/exercisegenerator.h"
#include "core/rating/ratingmodel.h"
#include "core/practice/skill.h"
#include "core/rating/skillchooser.h"
#include "core/rating/skillratings.h"
#include "support/learnersimulation.h"
#include "support/scriptedrandom.h"
#include "support/simulatedlearner.h"

using namespace LearnerSimulation;

namespace {

// Baseline: a skill drawn at random, one draw.
void DrawSkillAtRandom(benchmark::State& state) {
    ScriptedRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.draw(72, 0));
}
BENCHMARK(DrawSkillAtRandom);

// The choice of one exercise as the game makes it: the difficulties of all skills from the
// model, the three nearest beta*, returns and pairs. Answers alternate right and wrong.
void ChooseSkill(benchmark::State& state) {
    ScriptedRandom random(1);
    RatingModel model(SpreadSkills(static_cast<int>(state.range(0))));
    SkillChooser chooser(random);
    chooser.startSeries(50);
    bool right = false;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            chooser.next(model.difficulties(), model.ability(), model.abilityVariance()));
        chooser.answered(right = !right);
        if (++n % 50 == 0) chooser.startSeries(50);
    }
}
BENCHMARK(ChooseSkill)->Arg(72)->Arg(500);

// A whole exercise op maat, as the game makes it: the choice among the game's skills and a
// fresh sum of the chosen skill. Arg: the child's theta. Baseline: a level 3 exercise.
void ExerciseOpMaat(benchmark::State& state) {
    ScriptedRandom random(1);
    SkillRatings ratings;
    SkillChooser chooser(random);
    chooser.startSeries(50);
    const double theta = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const int s = chooser.next(ratings.model().difficulties(), theta);
        benchmark::DoNotOptimize(ExerciseGenerator::Generate(ratings.skills()[s], random));
        chooser.answered(true);
    }
}
BENCHMARK(ExerciseOpMaat)->Arg(-3)->Arg(0)->Arg(3);

void ExerciseLevel3(benchmark::State& state) {
    ScriptedRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(ExerciseGenerator::Generate(3, random));
}
BENCHMARK(ExerciseLevel3);

// The rarest skill of all, 99,999 + 0,001 = 100: about one base number in 3000 fits it.
void ExerciseRarestSkill(benchmark::State& state) {
    ScriptedRandom random(1);
    const Skill rarest = *Skill::fromKey(QStringLiteral("as.up.-3.dw"));
    for (auto _ : state) benchmark::DoNotOptimize(ExerciseGenerator::Generate(rarest, random));
}
BENCHMARK(ExerciseRarestSkill)->Unit(benchmark::kMicrosecond);

// One judged answer: the child's update and, every second answer, the pair of skills.
void RecordAnswer(benchmark::State& state) {
    RatingModel model(SpreadSkills());
    int skill = 0;
    bool right = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.record(skill, right = !right, 7.5));
        skill = (skill + 5) % 72;
    }
}
BENCHMARK(RecordAnswer);

void report(benchmark::State& state, const PopulationFigures& f) {
    state.counters["success_11_50"] = f.meanSuccess;
    state.counters["in_0.65_0.85"] = f.shareInBand;
    state.counters["theta_rmse_30"] = f.thetaRmse;
    state.counters["theta_bias_30"] = f.thetaBias;
}

// 2,000 children, theta from N(0, 1.5), 72 skills from -3 to 3, one series of 50 each. Arg 0:
// the game's choice; 1: at random (the baseline); 2: the game's choice with the true theta (the
// ceiling these skills allow); 3: the game's choice, the skills learning from every child.
void Population(benchmark::State& state) {
    const Selection selection[] = {Selection::Adaptive, Selection::Random, Selection::KnownAbility,
                                   Selection::Adaptive};
    const int arg = static_cast<int>(state.range(0));
    PopulationFigures f;
    for (auto _ : state) f = RunPopulation(selection[arg], 2000, 1.5, 1, arg == 3);
    report(state, f);
}
BENCHMARK(Population)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's choice as in Population/0, for seeds 1 to 10 (Arg): how far the figures move
// with the draw of the children and their answers.
void PopulationSeed(benchmark::State& state) {
    PopulationFigures f;
    const auto seed = static_cast<quint32>(state.range(0));
    for (auto _ : state) f = RunPopulation(Selection::Adaptive, 2000, 1.5, seed);
    report(state, f);
    state.counters["lag_50"] = ImprovingLag(2000, 1.5, 0.03, 50, seed);
}
BENCHMARK(PopulationSeed)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(1);

// Children who gain 0.03 logits with every answer: true theta minus rating after 50 answers.
void ImprovingChild(benchmark::State& state) {
    double lag = 0;
    for (auto _ : state) lag = ImprovingLag(2000, 1.5, 0.03, 50, 1);
    state.counters["lag_50"] = lag;
}
BENCHMARK(ImprovingChild)->Unit(benchmark::kMillisecond)->Iterations(1);

// Five children (the quantiles of N(0, 1.5)), 500 answers each. Arg 0: every skill starts at 0;
// 1: a rough start, the true difficulty plus noise of 1.5 logits.
void LearnSkills(benchmark::State& state) {
    const QList<double> truth = SpreadSkills();
    QList<double> start(truth.size(), 0.0);
    if (state.range(0) == 1) {
        ScriptedRandom random(101);
        for (qsizetype i = 0; i < truth.size(); ++i)
            start[i] = truth[i] + 1.5 * SimulatedLearner::drawNormal(random);
    }
    CalibrationFigures f;
    for (auto _ : state) f = RunCalibration(truth, start, SpreadLearners(5, 1.5), 500, 1);
    state.counters["spearman_start"] = f.spearmanStart;
    state.counters["spearman_learned"] = f.spearmanLearned;
}
BENCHMARK(LearnSkills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
