#include "core/practice/exercisegenerator.h"

#include <QList>
#include <cfenv>
#include <cmath>

#include "core/base/randomsource.h"
#include "core/practice/measuregenerator.h"
#include "core/practice/numbertext.h"
#include "core/practice/skill.h"

namespace ExerciseGenerator {

namespace {

constexpr int Levels = 3;
// The rarest skill (99,999 + 0,001 = 100) fits about one base number in 3000.
constexpr int MaxSkillTries = 100000;

// The operation codes and factor indexes a level draws from, as in DrawOperation and
// DrawFactor.
int lowestFactor(int difficulty) { return difficulty; }
int highestFactor(int difficulty) { return difficulty == 1 ? 3 : difficulty == 2 ? 6 : 9; }
int highestOperation(int difficulty) { return difficulty == 1 ? 3 : 4; }

// The exercise for a drawn base number, operation and factor, written in NewExercise's order.
Exercise build(float base, int code, int factorIndex) {
    Exercise e;
    e.operationCode = QString::number(code);
    e.operation = OperationSymbol(code);
    if (DrawnNumberIsFirst(code))
        e.firstNumber = NumberToText(base);
    else
        e.result = NumberToText(base);
    e.factor = FactorText(factorIndex);
    if (DrawnNumberIsFirst(code))
        e.result = Solve(code, e.firstNumber, e.factor);
    else
        e.firstNumber = Solve(code, e.result, e.factor);
    return e;
}

struct Draw {
    int difficulty;
    int code;
    int factorIndex;
};

// Whether a draw's operation and factor move the digits as the skill does (x 0,1 as : 10), and
// its level can give the skill's pattern: levels 1 and 2 make whole numbers only.
bool canGive(const Draw& draw, const Skill& skill) {
    const std::optional<Skill> shape = Skill::of(build(1.0f, draw.code, draw.factorIndex));
    if (!shape) return false;
    const bool sameMove = shape->family == skill.family && shape->direction == skill.direction &&
                          shape->shift == skill.shift;
    return sameMove && (draw.difficulty == Levels || skill.pattern == Skill::Pattern::WholeToWhole);
}

}  // namespace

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

QString Solve(int code, const QString& known, const QString& factor) {
    const double a = TextToNumber(known);
    const double b = TextToNumber(factor);
    return NumberToText(code == 1 || code == 2 ? a + b : a * b);
}

Exercise Generate(int difficulty, RandomSource& random) {
    const float n = DrawBaseNumber(difficulty, random);
    const int code = DrawOperation(difficulty, random);
    return build(n, code, DrawFactor(difficulty, random));
}

std::optional<Exercise> Generate(const Skill& skill, RandomSource& random) {
    if (!Skill::all().contains(skill)) return std::nullopt;
    if (skill.family == Skill::Family::Measure) return MeasureGenerator::Generate(skill, random);
    QList<Draw> draws;
    for (int level = 1; level <= Levels; ++level)
        for (int code = 1; code <= highestOperation(level); ++code)
            for (int f = lowestFactor(level); f <= highestFactor(level); ++f)
                if (canGive({level, code, f}, skill)) draws.append({level, code, f});
    if (draws.isEmpty()) return std::nullopt;
    // A draw is chosen afresh for every try, so the ones that rarely give the skill are
    // rarely the ones that end up giving it.
    for (int tries = 0; tries < MaxSkillTries; ++tries) {
        const Draw& draw = draws[random.draw(static_cast<int>(draws.size()), 0)];
        const Exercise e =
            build(DrawBaseNumber(draw.difficulty, random), draw.code, draw.factorIndex);
        if (Skill::of(e) == skill) return e;
    }
    return std::nullopt;
}

}  // namespace ExerciseGenerator
