/*
 * Gives a skill its starting difficulty in logits, by reducing it to flags and a shift and adding
 * the weights those select. A x or : skill with shift 2 and decimals only before the operation
 * gets -1.0 + 0.5 + 0.6 = 0.1.
 */
#include "core/rating/skillprior.h"

#include <algorithm>
#include <cstdlib>

#include "core/practice/skill.h"

namespace SkillPrior {

double InitialDifficulty(const Features& f) {
    double beta = Base;
    // A conversion leaves here, so the weights further down never touch it. Shift 3 towards a
    // larger unit gives -1.0 + 1.2 + 2 * 0.5 + 0.3 = 1.5.
    if (f.measure) {
        beta += Measure + PerExtraPower * std::max(0, f.shift - 1);
        return f.towardsLargerUnit ? beta + TowardsLargerUnit : beta;
    }
    // The sign of the shift does not matter here. The max keeps shift 0 from earning a discount
    // for "minus one" extra power.
    beta += (f.multiplicative ? PerExtraPower : PerExtraPlace) * std::max(0, std::abs(f.shift) - 1);
    if (f.shift == 0 && f.multiplicative) beta += NoShift;
    if (f.againstGrain) beta += AgainstGrain;
    if (!f.multiplicative) beta += Additive;
    if (f.decimalFirst && f.decimalResult)
        beta += DecimalBothSides;
    else if (f.decimalFirst || f.decimalResult)
        beta += DecimalOneSide;
    return beta;
}

Features FeaturesOf(const Skill& skill) {
    using Pattern = Skill::Pattern;
    Features f;
    if (skill.family == Skill::Family::Measure) {
        f.measure = true;
        f.shift = skill.shift;
        f.towardsLargerUnit = skill.direction == Skill::Direction::Smaller;
        return f;
    }
    f.multiplicative = skill.family == Skill::Family::MulDiv;
    f.shift = skill.shift;
    f.decimalFirst =
        skill.pattern == Pattern::DecimalToWhole || skill.pattern == Pattern::DecimalToDecimal;
    f.decimalResult =
        skill.pattern == Pattern::WholeToDecimal || skill.pattern == Pattern::DecimalToDecimal;
    f.againstGrain = f.multiplicative && skill.direction == Skill::Direction::Smaller &&
                     skill.pattern != Pattern::WholeToWhole;
    return f;
}

double InitialDifficulty(const Skill& skill) { return InitialDifficulty(FeaturesOf(skill)); }

}  // namespace SkillPrior
