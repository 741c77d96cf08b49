/*
 * Plays simulated children against the rating model and sums up how well the two agree. In each
 * run a skill is chosen, the learner answers it by its true difficulty, and the model and then the
 * chooser are told the outcome before the next choice. The model never sees the true ability,
 * which serves only to measure its error and, for KnownAbility, to choose. One seeded source feeds
 * learners, choices and answers, so an added or moved draw changes all figures after it.
 */
#include "support/learnersimulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/rating/ratingmodel.h"
#include "core/rating/skillchooser.h"
#include "support/scriptedrandom.h"
#include "support/simulatedlearner.h"

namespace {

constexpr int SeriesLength = 50;
// Leaves out the first ten answers, so 40 of the 50 count.
constexpr int FirstCounted = 11;  // success is counted from this answer on
constexpr int RatingCheckAt = 30;
constexpr double BandLow = 0.65;
constexpr double BandHigh = 0.85;

// Gives the index of the next skill. KnownAbility passes the true theta and no variance; Adaptive
// leaves the switch and uses the model's own estimate with its variance.
int pick(LearnerSimulation::Selection selection, SkillChooser& chooser, const RatingModel& model,
         const SimulatedLearner& learner, RandomSource& random) {
    switch (selection) {
        case LearnerSimulation::Selection::Random:
            return random.draw(model.skillCount(), 0);
        case LearnerSimulation::Selection::KnownAbility:
            return chooser.next(model.difficulties(), learner.theta());
        case LearnerSimulation::Selection::Adaptive:
            break;
    }
    return chooser.next(model.difficulties(), model.ability(), model.abilityVariance());
}

// Ranks from 0 in ascending order, equal values sharing the mean of their places: {5, 3, 5} gives
// {1.5, 0, 1.5}.
QList<double> ranks(const QList<double>& values) {
    QList<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    QList<double> rank(values.size());
    for (qsizetype i = 0; i < order.size();) {
        // Places i to j hold one run of equal values; the next run starts at j + 1.
        qsizetype j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        for (qsizetype k = i; k <= j; ++k) rank[order[k]] = (i + j) / 2.0;
        i = j + 1;
    }
    return rank;
}

}  // namespace

namespace LearnerSimulation {

// Both ends are included, so 72 skills lie 6/71 apart. A count of 1 gives just the lowest value,
// as the divisor is kept at 1 or more.
QList<double> SpreadSkills(int count, double lowest, double highest) {
    QList<double> skills;
    for (int i = 0; i < count; ++i)
        skills.append(lowest + (highest - lowest) * i / std::max(count - 1, 1));
    return skills;
}

PopulationFigures RunPopulation(Selection selection, int learners, double thetaSd, quint32 seed,
                                bool sharedSkills) {
    ScriptedRandom random(seed);
    const QList<double> truth = SpreadSkills();
    RatingModel model(truth);
    SkillChooser chooser(random);
    PopulationFigures figures;
    int counted = 0;
    int right = 0;
    int inBand = 0;
    double squares = 0;
    for (int l = 0; l < learners; ++l) {
        SimulatedLearner learner(thetaSd * SimulatedLearner::drawNormal(random));
        // With shared skills the model lives on, and each learner meets the difficulties that
        // earlier learners' answers have shifted.
        if (!sharedSkills) model = RatingModel(truth);
        // A shared model still holds the previous learner's rating, so each learner is put back to
        // rating 0 with no answers before the series starts.
        model.setAbility(0, 0);
        model.dropPendingPair();
        chooser.startSeries(SeriesLength);
        int ownRight = 0;
        for (int a = 1; a <= SeriesLength; ++a) {
            const int skill = pick(selection, chooser, model, learner, random);
            const auto answer = learner.answer(truth[skill], random);
            model.record(skill, answer.right, answer.seconds);
            chooser.answered(answer.right);
            if (a >= FirstCounted) ownRight += answer.right;
            // Checked after record, so the rating includes answer 30 itself.
            if (a == RatingCheckAt) {
                const double error = model.ability() - learner.theta();
                squares += error * error;
                figures.thetaBias += error;
            }
        }
        const int ownCounted = SeriesLength - FirstCounted + 1;
        const double share = double(ownRight) / ownCounted;
        // Both bounds count: of 40 answers, 26 right (0.65) up to 34 right (0.85) put the learner
        // in the band.
        inBand += share >= BandLow && share <= BandHigh;
        right += ownRight;
        counted += ownCounted;
    }
    figures.meanSuccess = double(right) / counted;
    figures.shareInBand = double(inBand) / learners;
    figures.thetaRmse = std::sqrt(squares / learners);
    // Held the sum of the errors until here. Errors of opposite sign cancel in it, while the
    // squares above add up.
    figures.thetaBias /= learners;
    return figures;
}

// Each learner gets a fresh model, so no skill shifts carry over. A positive result means the
// rating trails behind the true ability.
double ImprovingLag(int learners, double thetaSd, double gainPerAnswer, int answers, quint32 seed) {
    ScriptedRandom random(seed);
    const QList<double> truth = SpreadSkills();
    SkillChooser chooser(random);
    double lag = 0;
    for (int l = 0; l < learners; ++l) {
        SimulatedLearner learner(thetaSd * SimulatedLearner::drawNormal(random), gainPerAnswer);
        RatingModel model(truth);
        chooser.startSeries(answers);
        for (int a = 1; a <= answers; ++a) {
            const int skill =
                chooser.next(model.difficulties(), model.ability(), model.abilityVariance());
            const auto answer = learner.answer(truth[skill], random);
            model.record(skill, answer.right, answer.seconds);
            chooser.answered(answer.right);
        }
        lag += learner.theta() - model.ability();
    }
    return lag / learners;
}

// For count 4 and sd 1 the shares p are 0.125, 0.375, 0.625 and 0.875, giving about -1.15, -0.32,
// 0.32 and 1.15. No random draw is involved.
QList<double> SpreadLearners(int count, double sd) {
    QList<double> thetas;
    for (int i = 0; i < count; ++i) {
        // The normal quantile by bisection on its distribution function.
        const double p = (i + 0.5) / count;
        double low = -10, high = 10;
        for (int step = 0; step < 100; ++step) {
            // If the share of the normal distribution below mid is less than p, the quantile lies
            // higher and low moves up; otherwise high moves down.
            const double mid = (low + high) / 2;
            (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? low : high) = mid;
        }
        thetas.append(sd * (low + high) / 2);
    }
    return thetas;
}

// One model serves the whole group, so its difficulties learn from every child, while it holds the
// ability of one child at a time.
CalibrationFigures RunCalibration(const QList<double>& trueDifficulties,
                                  const QList<double>& startDifficulties,
                                  const QList<double>& children, int answersEach, quint32 seed) {
    ScriptedRandom random(seed);
    RatingModel model(startDifficulties);
    SkillChooser chooser(random);
    struct Child {
        SimulatedLearner learner;
        double rating = 0;
        int answers = 0;
    };
    QList<Child> group;
    for (const double theta : children) group.append({SimulatedLearner(theta)});
    // Every child plays one series per round, and the last round may be shorter: 120 answers each
    // are played as 50, 50 and 20.
    for (int done = 0; done < answersEach; done += SeriesLength) {
        for (Child& child : group) {
            // Loads this child's rating and answer count, which are saved again after the series;
            // without this the child would go on from the previous child's rating.
            model.setAbility(child.rating, child.answers);
            model.dropPendingPair();
            const int length = std::min(SeriesLength, answersEach - done);
            chooser.startSeries(length);
            for (int a = 0; a < length; ++a) {
                const int skill =
                    chooser.next(model.difficulties(), model.ability(), model.abilityVariance());
                const auto answer = child.learner.answer(trueDifficulties[skill], random);
                model.record(skill, answer.right, answer.seconds);
                chooser.answered(answer.right);
            }
            child.rating = model.ability();
            child.answers = model.abilityAnswers();
        }
    }
    return {Spearman(startDifficulties, trueDifficulties),
            Spearman(model.difficulties(), trueDifficulties)};
}

// The correlation of the two rank lists. Both must be equally long, since b's ranks are read by
// a's indexes.
double Spearman(const QList<double>& a, const QList<double>& b) {
    const QList<double> ra = ranks(a);
    const QList<double> rb = ranks(b);
    const double n = ra.size();
    // The mean of the ranks 0 to n - 1; ties leave it as it is, because they share out the same
    // sum.
    const double mean = (n - 1) / 2.0;
    double cov = 0, va = 0, vb = 0;
    for (qsizetype i = 0; i < ra.size(); ++i) {
        cov += (ra[i] - mean) * (rb[i] - mean);
        va += (ra[i] - mean) * (ra[i] - mean);
        vb += (rb[i] - mean) * (rb[i] - mean);
    }
    // A list whose values are all equal has no spread to divide by, so the result is 0, as it is
    // for empty lists.
    return (va > 0 && vb > 0) ? cov / std::sqrt(va * vb) : 0;
}

}  // namespace LearnerSimulation
