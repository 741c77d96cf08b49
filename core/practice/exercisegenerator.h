#pragma once

#include <QString>
#include <optional>

class RandomSource;
struct Skill;

// The current exercise as five texts, the exact texts the main screen shows. Answers are judged
// by the sum these texts make, read as exact decimals. A conversion of measures ("3,5 km ? ? =
// 3500 m") has a unit beside each number; the numbers alone make the sum.
struct Exercise {
    QString firstNumber;    // left of the operation
    QString operationCode;  // "1" to "4"
    QString operation;      // the operation's sign: "+", "-", "x" or ":"
    QString factor;         // a power of ten, as on the number buttons
    QString result;         // right of "="
    QString firstUnit;      // "km"; empty for a sum of plain numbers
    QString resultUnit;     // "m"

    bool measures() const { return !firstUnit.isEmpty(); }
    // The numbers as shown, with their units: "3,5 km", "3500 m".
    QString firstText() const { return withUnit(firstNumber, firstUnit); }
    QString resultText() const { return withUnit(result, resultUnit); }

private:
    static QString withUnit(const QString& number, const QString& unit) {
        return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
    }
};

// Invents the sums of a series. Every draw goes through the random source in the order the main
// screen makes them: base number (decimals first at level 3), operation, factor.
namespace ExerciseGenerator {

// What a level allows on the screen.
struct Panels {
    bool divisionShown;  // the ":" button
    bool getal2Shown;    // fraGetal2: 1000, 10000, 100000
    bool getal3Touched;  // level 2 leaves fraGetal3 as the screen reset left it: hidden
    bool getal3Shown;    // fraGetal3: 0,1 0,01 0,001
};
Panels PanelsFor(int difficulty);

// The base number n: a whole number 1 to 100 at levels 1 and 2; at level 3 a number 0 to 100
// with 1, 2 or 3 decimals (decimals receives that number; 0 at the lower levels).
float DrawBaseNumber(int difficulty, RandomSource& random, int* decimals = nullptr);

// Brings a single-precision value to the given number of decimals; a tie goes to the even digit.
// The tie is judged on the float's exact value, so 0.125f goes to 0.12.
float RoundHalfEven(float value, int decimals);

int DrawOperation(int difficulty, RandomSource& random);  // code 1 to 3, or 1 to 4
int DrawFactor(int difficulty, RandomSource& random);     // index 1 to 9, see FactorText

QString OperationSymbol(int code);  // 1 "+", 2 "-", 3 "x", 4 ":"
QString FactorText(int index);      // 1 "1" ... 6 "100000", 7 "0,1", 8 "0,01", 9 "0,001"

// The drawn number goes left for "+" and "x", right of "=" for "-" and ":", which are built
// backwards from their result so that they never go below zero and always come out exactly.
bool DrawnNumberIsFirst(int code);

// The missing number from the two texts already written: known + factor for "+" and "-",
// known x factor for "x" and ":", in double precision, written with 15 digits.
QString Solve(int code, const QString& known, const QString& factor);

// A whole exercise with the draws and writes of one NewExercise, in the same order.
Exercise Generate(int difficulty, RandomSource& random);

// A fresh exercise of the given skill, under the same number rules: a level, operation and
// factor that can give the skill, and a base number drawn as that level draws it, until the
// numbers fit the skill; a conversion as the level "meten" draws it. Nothing for a skill the
// generator never makes (see Skill::all).
std::optional<Exercise> Generate(const Skill& skill, RandomSource& random);

}  // namespace ExerciseGenerator
