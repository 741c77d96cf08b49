#pragma once

#include <optional>

#include "core/practice/exercisegenerator.h"

class RandomSource;
struct Skill;

// Invents the conversions of the level "meten": a length, mass or capacity in one metric unit,
// the same amount in another unit of its quantity ("3,5 km ? ? = 3500 m"). The child completes
// it with x or : and a power of ten, so every conversion needs a factor the number panel offers.
namespace MeasureGenerator {

// Steps between the units: up to three at first, up to five for a child who can. Six (km to
// mm) would need x 1000000, which the panel does not offer.
constexpr int FirstReach = 3;
constexpr int MaxReach = 5;
// Both numbers have at most this many decimals, and fewer than this many whole digits.
constexpr int MaxDecimals = 3;
constexpr int MaxWholeDigits = 6;

// A conversion of 1 to maxSteps steps (clamped to 1 to MaxReach), drawn in this order:
// quantity, steps, direction, the units' place, the number's digits, its size. Towards a
// smaller unit it is drawn as x 10, 100, ...; towards a larger one as : 10, 100, ...
Exercise Generate(int maxSteps, RandomSource& random);

// A fresh conversion of a conversion skill; nothing for another skill or one of more steps
// than the panel allows.
std::optional<Exercise> Generate(const Skill& skill, RandomSource& random);

// The number mantissa x 10^exponent as the game writes it: "3,5", "0,035", "3500".
QString Shifted(int mantissa, int exponent);

}  // namespace MeasureGenerator
