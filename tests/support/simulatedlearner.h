#pragma once

#include "core/base/randomsource.h"

// A child of known ability who answers as the rating model assumes children do: her score
// S = (2x - 1)(1 - t/d) has density proportional to exp(delta * S) on [-1, 1], delta = theta -
// beta. So she is right with chance 1 / (1 + e^(beta - theta)), and the surer she is, the faster.
class SimulatedLearner {
public:
    struct Answer {
        bool right;
        double seconds;
    };

    SimulatedLearner(double theta, double gainPerAnswer = 0)
        : theta_(theta), gainPerAnswer_(gainPerAnswer) {}

    double theta() const { return theta_; }
    // Answers a skill of the given difficulty, then learns gainPerAnswer logits.
    Answer answer(double difficulty, RandomSource& random);

    // A score drawn from the density above by its inverse distribution function.
    static double drawScore(double delta, double r);
    // A standard normal value from two uniform draws (Box-Muller).
    static double drawNormal(RandomSource& random);

private:
    double theta_;
    double gainPerAnswer_;
};
