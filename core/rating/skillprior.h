#pragma once

struct Skill;

// The difficulty a skill starts from, before any child has answered it: a sum of a few hand-set
// weights in logits over what makes a power-of-ten sum hard. The answers then correct each
// skill on its own (RatingModel); the weights only have to put the skills in a sensible order.
namespace SkillPrior {

struct Features {
    bool multiplicative = true;  // x and :, against + and -
    // A number made smaller among decimals, which the game draws as x 0,1, 0,01 or 0,001: the
    // rule of thumb "x makes bigger", which served the child well with whole numbers, misleads.
    bool againstGrain = false;
    int shift = 1;               // powers of ten moved (x and :) or the power added (+ and -)
    bool decimalFirst = false;   // the number before the operation has decimals
    bool decimalResult = false;  // the number after "=" has decimals
    // A conversion between metric units: the digits move as with x and :, but the child must
    // first find the steps between the units; towards a larger unit the number gets smaller.
    bool measure = false;
    bool towardsLargerUnit = false;
};

// The features of a skill of the game. A number made smaller among decimals (a smaller x or :
// skill with a decimal on either side) goes against the grain.
Features FeaturesOf(const Skill& skill);

// Weights, in logits.
constexpr double Base = -1.0;           // x 10 and : 10 with whole numbers, the easiest
constexpr double PerExtraPower = 0.5;   // each power of ten beyond the first, x and :
constexpr double PerExtraPlace = 0.25;  // each place beyond the first, + and -
constexpr double NoShift = 0.2;         // x 1: nothing changes, which makes children doubt
constexpr double AgainstGrain = 0.7;
constexpr double Additive = 0.3;        // + and - with a power of ten
constexpr double DecimalOneSide = 0.6;  // whole to decimal or decimal to whole
constexpr double DecimalBothSides = 1.0;
constexpr double Measure = 1.2;  // taught from groep 6 on, after place value
constexpr double TowardsLargerUnit = 0.3;

double InitialDifficulty(const Features& features);
double InitialDifficulty(const Skill& skill);

}  // namespace SkillPrior
