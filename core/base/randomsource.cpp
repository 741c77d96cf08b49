#include "core/base/randomsource.h"

#include <algorithm>
#include <cmath>

int RandomSource::drawFrom(double r, int c, int a) {
    // For r just below 1, c * r + a can round up to c + a in double precision (4 * (1 - 2^-53)
    // + 1 gives 5), a value the draw never means: hold it to the top of its range.
    const int top = c + a - 1;
    return std::min(static_cast<int>(std::floor(c * r + a)), top);
}

SystemRandom::SystemRandom() : generator_(QRandomGenerator::securelySeeded()) {}

double SystemRandom::next() { return generator_.generateDouble(); }
