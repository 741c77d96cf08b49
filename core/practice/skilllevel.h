#pragma once

struct Skill;

// The fixed level that draws a skill: the lowest of the three levels whose number rules give
// it. A right answer "op maat" earns that many points, as it would at that level.
namespace SkillLevel {

// Level 1 draws +, - and x with 1, 10 and 100; level 2 adds : and 1000 to 100000; decimals come
// only from level 3, and so do the points of a conversion.
int Lowest(const Skill& skill);

}  // namespace SkillLevel
