#include "support/simulatedlearner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rating/rating.h"

double SimulatedLearner::drawScore(double delta, double r) {
    // F(s) = (e^(delta s) - e^-delta) / (e^delta - e^-delta), solved for s; written with
    // log1p and expm1 so that it holds for delta near 0 and for large |delta| alike.
    if (std::abs(delta) < 1e-9) return 2.0 * r - 1.0;
    return std::clamp(-1.0 + std::log1p(r * std::expm1(2.0 * delta)) / delta, -1.0, 1.0);
}

double SimulatedLearner::drawNormal(RandomSource& random) {
    const double u = 1.0 - random.next();  // (0, 1]: the logarithm stays finite
    const double v = random.next();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

SimulatedLearner::Answer SimulatedLearner::answer(double difficulty, RandomSource& random) {
    const double s = drawScore(theta_ - difficulty, random.next());
    theta_ += gainPerAnswer_;
    return {s > 0, Rating::DeadlineSeconds * (1.0 - std::abs(s))};
}
