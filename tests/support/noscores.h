#pragma once

#include "core/practice/scoreoffer.h"

// A top 10 that takes no notice: for tests of what a series does besides its scores.
struct NoScores : ScoreOffer {
    void offerScore(int, int) override {}
};
