/*
 * Makes one arithmetic exercise as texts, with numbers and operation chosen by difficulty.
 * Generate draws a base number, an operation and a factor, in that order, then works out the
 * remaining number from the texts of the number and the factor. Plus and times put the drawn
 * number in front; minus and divide make it the outcome, so the remaining number is found by
 * adding or multiplying. Nothing is kept between calls except what the RandomSource passed in
 * holds.
 */
#include "core/exercisegenerator.h"

#include <cfenv>
#include <cmath>

#include "core/numbertext.h"
#include "core/randomsource.h"

namespace ExerciseGenerator {

Panels PanelsFor(int difficulty) {
    switch (difficulty) {
        case 1:
            return {false, false, true, false};
        case 2:
            return {true, true, false, false};
        default:
            return {true, true, true, true};
    }
}

float RoundHalfEven(float value, int decimals) {
    // A float times 10, 100 or 1000 is exact in double precision (24 + 10 bits), so the tie
    // seen here is the float's own tie and not one made up by the scaling.
    const double scale = std::pow(10.0, decimals);
    const double scaled = static_cast<double>(value) * scale;
    // nearbyint follows the rounding mode in force, so the mode is set for that one call and then
    // put back for the rest of the program.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(saved);
    return static_cast<float>(rounded / scale);
}

float DrawBaseNumber(int difficulty, RandomSource& random, int* decimals) {
    if (difficulty != 3) {
        if (decimals) *decimals = 0;
        return static_cast<float>(random.draw(100, 1));
    }
    // Drawn even when the caller passes no pointer, as it also sets the rounding. It must come
    // before next(), or the same random sequence would give another number.
    const int k = random.draw(3, 1);
    if (decimals) *decimals = k;
    const float hundred = 100.0f * static_cast<float>(random.next());
    return RoundHalfEven(hundred, k);
}

int DrawOperation(int difficulty, RandomSource& random) {
    return difficulty == 1 ? random.draw(3, 1) : random.draw(4, 1);
}

int DrawFactor(int difficulty, RandomSource& random) {
    switch (difficulty) {
        case 1:
            return random.draw(3, 1);
        case 2:
            return random.draw(5, 2);
        default:
            return random.draw(7, 3);
    }
}

QString OperationSymbol(int code) {
    switch (code) {
        case 1:
            return QStringLiteral("+");
        case 2:
            return QStringLiteral("-");
        case 3:
            return QStringLiteral("x");
        default:
            return QStringLiteral(":");
    }
}

QString FactorText(int index) {
    switch (index) {
        case 1:
            return QStringLiteral("1");
        case 2:
            return QStringLiteral("10");
        case 3:
            return QStringLiteral("100");
        case 4:
            return QStringLiteral("1000");
        case 5:
            return QStringLiteral("10000");
        case 6:
            return QStringLiteral("100000");
        // Written as numbers, not as fixed texts; NumberToText gives exactly the captions of the
        // buttons, which the wrong-answer box repeats.
        case 7:
            return NumberToText(0.1);
        case 8:
            return NumberToText(0.01);
        default:
            return NumberToText(0.001);
    }
}

bool DrawnNumberIsFirst(int code) { return code == 1 || code == 3; }

// For minus and divide the known number is the outcome, so a sum or product gives the number in
// front: 37 with factor 100 gives 137 for code 2 and 3700 for code 4.
QString Solve(int code, const QString& known, const QString& factor) {
    const double a = TextToNumber(known);
    const double b = TextToNumber(factor);
    return NumberToText(code == 1 || code == 2 ? a + b : a * b);
}

Exercise Generate(int difficulty, RandomSource& random) {
    Exercise e;
    const float n = DrawBaseNumber(difficulty, random);
    const int code = DrawOperation(difficulty, random);
    e.Operand = QString::number(code);
    e.Operand2 = OperationSymbol(code);
    if (DrawnNumberIsFirst(code))
        e.Getal1 = NumberToText(n);
    else
        e.Getal2 = NumberToText(n);
    e.Getal = FactorText(DrawFactor(difficulty, random));
    if (DrawnNumberIsFirst(code))
        e.Getal2 = Solve(code, e.Getal1, e.Getal);
    else
        e.Getal1 = Solve(code, e.Getal2, e.Getal);
    return e;
}

}  // namespace ExerciseGenerator
