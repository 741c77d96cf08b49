#include "core/rating.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this |delta| coth(delta) - 1/delta is taken from its series: the two terms are both
// near 1/delta and their difference would lose digits. Four terms leave an error below 1e-13.
constexpr double SeriesBelow = 0.1;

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

double TargetDifficulty(double theta, double chance) {
    return theta - std::log(chance / (1.0 - chance));
}

double PairedExpectedScore(double sum, double otherMinusFirst) {
    const double halfWidth = 1.0 - std::abs(sum) / 2.0;
    return sum / 2.0 + halfWidth * ExpectedScore(otherMinusFirst * halfWidth);
}

}  // namespace Rating
