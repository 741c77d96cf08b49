#include "core/skillprior.h"

#include <algorithm>
#include <cstdlib>

namespace SkillPrior {

// Sums a starting difficulty from a base and a term for each feature of the exercise.
double InitialDifficulty(const Features& f) {
    double beta = Base;
    // Only powers beyond the first count: a shift of 3 or -3 adds two terms, 1 or 0 none.
    beta += PerExtraPower * std::max(0, std::abs(f.shift) - 1);
    if (f.shift == 0 && f.multiplicative) beta += NoShift;
    if (f.againstGrain) beta += AgainstGrain;
    if (!f.multiplicative) beta += Additive;
    if (f.decimalFirst && f.decimalResult)
        beta += DecimalBothSides;
    else if (f.decimalFirst || f.decimalResult)
        beta += DecimalOneSide;
    return beta;
}

}  // namespace SkillPrior
