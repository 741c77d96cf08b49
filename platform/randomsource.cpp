#include "platform/randomsource.h"

#include <cmath>

// With r below 1 the result stays within a to a + c - 1: r 0.99, c 10, a 1 gives floor(10.9) = 10.
int RandomSource::drawFrom(double r, int c, int a) {
    return static_cast<int>(std::floor(c * r + a));
}

SystemRandom::SystemRandom() : generator_(QRandomGenerator::securelySeeded()) {}

double SystemRandom::next() { return generator_.generateDouble(); }
