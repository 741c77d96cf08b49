/*
 * Sorts wrong answers by kind and tells which true pair a right one used. Judgement::IsRight
 * decides first in both, so a choice has either a mistake or a reading other than None. For a
 * wrong choice, the drawn and the chosen pair each become a Move, and comparing the two gives the
 * kind. The key functions turn both enums into short texts and back.
 */
#include "core/practice/mistake.h"

#include <array>
#include <cstdlib>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"

namespace {

// A pair of operation and power of ten as what it does to the first number: the family, the
// sign of the change, and the power (for x and : the signed places the digits move, so that
// x 0,1 and : 10 both read -1).
struct Move {
    bool mulDiv = true;
    bool up = true;
    int power = 0;
};

// Nothing for a number that is no power of ten, or for an operation outside the four, such as "?".
std::optional<Move> moveOf(const QString& operation, const QString& number) {
    const std::optional<Decimal> factor = Decimal::parse(number);
    if (!factor) return std::nullopt;
    const std::optional<int> exponent = factor->powerOfTen();
    if (!exponent) return std::nullopt;
    // x 0,01 has exponent -2 and : 100 has 2, negated to -2, so both become the same Move.
    if (operation == QLatin1String("x")) return Move{true, *exponent >= 0, *exponent};
    if (operation == QLatin1String(":")) return Move{true, *exponent <= 0, -*exponent};
    // For + and - the sign alone sets the direction: + 0,1 goes up with power -1.
    if (operation == QLatin1String("+")) return Move{false, true, *exponent};
    if (operation == QLatin1String("-")) return Move{false, false, *exponent};
    return std::nullopt;
}

// In the order of the enum, whose values index this array; a new Mistake needs its key at the same
// place.
const std::array<QString, 5> MistakeKeys = {QStringLiteral("direction"), QStringLiteral("power"),
                                            QStringLiteral("both"), QStringLiteral("addsub"),
                                            QStringLiteral("other")};
const std::array<QString, 3> ReadingKeys = {QString(), QStringLiteral("drawn"),
                                            QStringLiteral("other")};

}  // namespace

namespace Mistakes {

std::optional<Mistake> of(const Exercise& exercise, const QString& chosenOperation,
                          const QString& chosenNumber) {
    if (Judgement::IsRight(exercise, chosenOperation, chosenNumber)) return std::nullopt;
    const std::optional<Move> meant = moveOf(exercise.operation, exercise.factor);
    const std::optional<Move> chosen = moveOf(chosenOperation, chosenNumber);
    if (!meant || !chosen) return Mistake::Other;
    // The powers do not count here: + 10 and + 1000 for x 10 are the same mistake.
    if (meant->mulDiv && !chosen->mulDiv) return Mistake::AddSubForMulDiv;
    if (meant->mulDiv != chosen->mulDiv) return Mistake::Other;
    if (meant->mulDiv) {
        // The signed places the digits move: x 10 is 1, : 100 is -2.
        const int want = meant->power;
        const int got = chosen->power;
        if (want != 0 && got == -want) return Mistake::WrongDirection;
        // This test must come before the next: with x 10 meant and x 1 chosen, want 1 and got 0
        // fit both, and it counts as one power off.
        if (std::abs(got - want) == 1) return Mistake::PowerOff;
        if (std::abs(got + want) == 1) return Mistake::Both;
        return Mistake::Other;
    }
    // + 10 meant and - 100 chosen: powers 1 and 2 are one apart and the directions differ, so
    // Both.
    const int off = std::abs(chosen->power - meant->power);
    if (chosen->up != meant->up && off == 0) return Mistake::WrongDirection;
    if (chosen->up == meant->up && off == 1) return Mistake::PowerOff;
    if (chosen->up != meant->up && off == 1) return Mistake::Both;
    return Mistake::Other;
}

Reading readingOf(const Exercise& exercise, const QString& chosenOperation,
                  const QString& chosenNumber) {
    if (!Judgement::IsRight(exercise, chosenOperation, chosenNumber)) return Reading::None;
    // With 0 x 100 = 0 drawn, x 10 is right as well, but its number differs, so it reads as Other.
    const std::optional<Decimal> drawn = Decimal::parse(exercise.factor);
    const std::optional<Decimal> chosen = Decimal::parse(chosenNumber);
    return chosenOperation == exercise.operation && drawn && chosen && *drawn == *chosen
               ? Reading::Drawn
               : Reading::Other;
}

QString key(Mistake mistake) { return MistakeKeys[static_cast<size_t>(mistake)]; }

std::optional<Mistake> fromKey(const QString& text) {
    for (size_t i = 0; i < MistakeKeys.size(); ++i)
        if (MistakeKeys[i] == text) return static_cast<Mistake>(i);
    return std::nullopt;
}

QString caption(Mistake mistake) {
    switch (mistake) {
        case Mistake::WrongDirection:
            return QStringLiteral("de verkeerde kant op");
        case Mistake::PowerOff:
            return QStringLiteral("een nul te veel of te weinig");
        case Mistake::Both:
            return QStringLiteral("de verkeerde kant op en een nul te veel of te weinig");
        case Mistake::AddSubForMulDiv:
            return QStringLiteral("+ of - in plaats van x of :");
        case Mistake::Other:
            break;
    }
    return QStringLiteral("een andere fout");
}

QString key(Reading reading) { return ReadingKeys[static_cast<size_t>(reading)]; }

std::optional<Reading> readingFromKey(const QString& text) {
    for (size_t i = 0; i < ReadingKeys.size(); ++i)
        if (ReadingKeys[i] == text) return static_cast<Reading>(i);
    return std::nullopt;
}

}  // namespace Mistakes
