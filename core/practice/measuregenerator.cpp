#include "core/practice/measuregenerator.h"

#include <algorithm>

#include "core/base/randomsource.h"
#include "core/practice/measureunits.h"
#include "core/practice/skill.h"

namespace MeasureGenerator {

namespace {

using MeasureUnits::Quantity;

int tenTo(int exponent) {
    int p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

// A conversion of a drawn quantity, direction and step count: the units' place, then a number
// of one to three significant digits whose size keeps both numbers within MaxDecimals and
// MaxWholeDigits.
Exercise build(Quantity quantity, bool toSmaller, int steps, RandomSource& random) {
    const int larger = random.draw(MeasureUnits::Count - steps, 0);
    const int from = toSmaller ? larger : larger + steps;
    const int to = toSmaller ? larger + steps : larger;
    const int digits = random.draw(3, 1);
    const int mantissa = random.draw(9 * tenTo(digits - 1), tenTo(digits - 1));
    // first = mantissa x 10^e, result = mantissa x 10^(e + shift): the smaller of the two
    // exponents keeps at most MaxDecimals decimals, the larger stays below MaxWholeDigits.
    const int shift = toSmaller ? steps : -steps;
    const int lowest = -MaxDecimals - std::min(0, shift);
    const int highest = MaxWholeDigits - digits - std::max(0, shift);
    const int exponent = random.draw(highest - lowest + 1, lowest);

    Exercise e;
    e.operationCode = QString::number(toSmaller ? 3 : 4);
    e.operation = ExerciseGenerator::OperationSymbol(toSmaller ? 3 : 4);
    e.factor = ExerciseGenerator::FactorText(steps + 1);
    e.firstNumber = Shifted(mantissa, exponent);
    e.result = Shifted(mantissa, exponent + shift);
    e.firstUnit = MeasureUnits::symbol(quantity, from);
    e.resultUnit = MeasureUnits::symbol(quantity, to);
    return e;
}

}  // namespace

QString Shifted(int mantissa, int exponent) {
    QString digits = QString::number(mantissa);
    if (exponent >= 0) return digits + QString(exponent, QLatin1Char('0'));
    const int decimals = -exponent;
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
    QString text =
        digits.left(digits.size() - decimals) + QLatin1Char(',') + digits.right(decimals);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char(','))) text.chop(1);
    return text;
}

Exercise Generate(int maxSteps, RandomSource& random) {
    const QList<Quantity> quantities = MeasureUnits::quantities();
    const Quantity quantity = quantities[random.draw(int(quantities.size()), 0)];
    const int steps = random.draw(std::clamp(maxSteps, 1, MaxReach), 1);
    const bool toSmaller = random.draw(2, 0) == 0;
    return build(quantity, toSmaller, steps, random);
}

std::optional<Exercise> Generate(const Skill& skill, RandomSource& random) {
    if (skill.family != Skill::Family::Measure || skill.shift < 1 || skill.shift > MaxReach)
        return std::nullopt;
    return build(skill.quantity, skill.direction == Skill::Direction::Bigger, skill.shift, random);
}

}  // namespace MeasureGenerator
