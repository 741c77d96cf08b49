#include "core/practice/skilllevel.h"

#include "core/practice/skill.h"

namespace {

constexpr int LevelOneShift = 2;  // 1, 10 and 100

}  // namespace

namespace SkillLevel {

int Lowest(const Skill& skill) {
    // Conversions earn as much as the hardest sums.
    if (skill.family == Skill::Family::Measure) return 3;
    if (skill.pattern != Skill::Pattern::WholeToWhole) return 3;
    // Whole numbers: x up to 100 and + and - with 1, 10 and 100 at level 1; : only from
    // level 2 on, as are the larger powers.
    const bool division =
        skill.family == Skill::Family::MulDiv && skill.direction == Skill::Direction::Smaller;
    if (division || skill.shift > LevelOneShift || skill.shift < 0) return 2;
    return 1;
}

}  // namespace SkillLevel
