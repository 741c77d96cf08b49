#include "core/rating/rating.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Below this |delta| coth(delta) - 1/delta is taken from its series: the two terms are both
// near 1/delta and their difference would lose digits. Four terms leave an error below 1e-13.
constexpr double SeriesBelow = 0.1;
// After this many answers the variance of theta has settled to well within 1e-6 of its floor
// value: K is at its floor from 80 answers on and the error shrinks by (1 - K I)^2 = 0.89 a step.
constexpr int VarianceSettled = 250;

// pi / 8 = l^2, where the normal distribution function Phi(l x) has the logistic's slope at 0.
constexpr double ProbitScale = std::numbers::pi / 8.0;

// What one answer tells of theta at the target: Var(S) at delta = ln(P* / (1 - P*)).
double informationAtTarget() {
    static const double information = [] {
        const double delta = std::log(Rating::TargetSuccess / (1.0 - Rating::TargetSuccess));
        const double s = std::sinh(delta);
        return 1.0 / (delta * delta) - 1.0 / (s * s);
    }();
    return information;
}

double spreadFactor(double variance) {
    return std::sqrt(1.0 + ProbitScale * std::max(variance, 0.0));
}

}  // namespace

namespace Rating {

double ChanceRight(double theta, double beta) { return 1.0 / (1.0 + std::exp(beta - theta)); }

double Score(bool right, double seconds) {
    const double t = std::clamp(seconds, 0.0, DeadlineSeconds);
    return (right ? 1.0 : -1.0) * (1.0 - t / DeadlineSeconds);
}

double ExpectedScore(double delta) {
    if (std::abs(delta) < SeriesBelow) {
        // coth x - 1/x = x/3 - x^3/45 + 2x^5/945 - x^7/4725 + ...
        const double d2 = delta * delta;
        return delta * (1.0 / 3.0 + d2 * (-1.0 / 45.0 + d2 * (2.0 / 945.0 - d2 / 4725.0)));
    }
    return 1.0 / std::tanh(delta) - 1.0 / delta;
}

double ChildGain(int answers) {
    return std::max(ChildGainFloor, 1.0 / (1.0 + ChildGainSlope * std::max(answers, 0)));
}

double SkillGain(int answers) {
    return std::max(SkillGainFloor, SkillGainStart / (1.0 + SkillGainSlope * std::max(answers, 0)));
}

double NextAbilityVariance(double variance, int answers) {
    const double k = ChildGain(answers);
    const double information = informationAtTarget();
    const double kept = 1.0 - k * information;
    return variance * kept * kept + k * k * information;
}

double AbilityVariance(int answers) {
    double variance = AbilitySpread * AbilitySpread;
    const int steps = std::min(std::max(answers, 0), VarianceSettled);
    for (int n = 0; n < steps; ++n) variance = NextAbilityVariance(variance, n);
    return variance;
}

double ExpectedChance(double theta, double beta, double variance) {
    return ChanceRight((theta - beta) / spreadFactor(variance), 0.0);
}

double TargetDifficulty(double theta, double chance, double variance) {
    return theta - std::log(chance / (1.0 - chance)) * spreadFactor(variance);
}

double PairedExpectedScore(double sum, double otherMinusFirst) {
    const double halfWidth = 1.0 - std::abs(sum) / 2.0;
    return sum / 2.0 + halfWidth * ExpectedScore(otherMinusFirst * halfWidth);
}

}  // namespace Rating
