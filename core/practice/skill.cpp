/*
 * Names what an exercise trains, so that results can be stored and grouped without their numbers.
 * Skill::of() reads an exercise's texts into a Skill, key() and fromKey() turn that into stored
 * text and back, and group() sorts it under one of the teacher's headings. Skill::all() joins the
 * fixed table of sums with the conversions built from the unit list. The key parts below are
 * shared by writing and reading, so changing one makes keys stored earlier unreadable.
 */
#include "core/practice/skill.h"

#include <QStringList>
#include <array>
#include <cstdlib>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/numbertext.h"

namespace {

const QString MulDivKey = QStringLiteral("md");
const QString AddSubKey = QStringLiteral("as");
const QString MeasureKey = QStringLiteral("me");
const QString BiggerKey = QStringLiteral("up");
const QString SmallerKey = QStringLiteral("down");
// In the order of Skill::Pattern: key() uses the enum value as index and fromKey() turns the index
// back into the enum value. Reordering either one alone would swap the meaning of stored keys.
const std::array<QString, 4> PatternKeys = {QStringLiteral("ww"), QStringLiteral("wd"),
                                            QStringLiteral("dw"), QStringLiteral("dd")};
// The powers of ten a sum may use, from 0,001 (-3) to 100000 (5).
constexpr int MinShift = -3;
constexpr int MaxShift = 5;
constexpr int LargeShift = 4;                             // 10000 and up
// The limit for reading a key. It is wider than DrawnMeasureSteps, so "me.up.6.m" is a valid key
// although all() does not list it.
constexpr int MaxMeasureSteps = MeasureUnits::Count - 1;  // km to mm
// The number panel's largest power is 100000: km to mm (x 1000000) is never drawn.
constexpr int DrawnMeasureSteps = 5;

// The skills the generator can draw, worked out from its number rules (and checked against
// every exercise it can make in the tests). Levels 1 and 2 give whole numbers only; the
// decimals all come from level 3.
const std::array<const char*, 65> DrawnSkills = {
    "md.up.0.ww",    "md.up.1.ww",    "md.up.1.dw",    "md.up.1.dd",    "md.up.2.ww",
    "md.up.2.dw",    "md.up.2.dd",    "md.up.3.ww",    "md.up.3.dw",    "md.up.3.dd",
    "md.up.4.ww",    "md.up.4.dw",    "md.up.5.ww",    "md.up.5.dw",    "md.down.1.ww",
    "md.down.1.wd",  "md.down.1.dd",  "md.down.2.ww",  "md.down.2.wd",  "md.down.2.dd",
    "md.down.3.ww",  "md.down.3.wd",  "md.down.3.dd",  "md.down.4.ww",  "md.down.4.wd",
    "md.down.5.ww",  "md.down.5.wd",  "as.up.0.ww",    "as.up.1.ww",    "as.up.2.ww",
    "as.up.2.dd",    "as.up.3.ww",    "as.up.3.dd",    "as.up.4.ww",    "as.up.4.dd",
    "as.up.5.ww",    "as.up.5.dd",    "as.up.-1.wd",   "as.up.-1.dw",   "as.up.-1.dd",
    "as.up.-2.wd",   "as.up.-2.dw",   "as.up.-2.dd",   "as.up.-3.wd",   "as.up.-3.dw",
    "as.up.-3.dd",   "as.down.0.ww",  "as.down.1.ww",  "as.down.2.ww",  "as.down.2.dd",
    "as.down.3.ww",  "as.down.3.dd",  "as.down.4.ww",  "as.down.4.dd",  "as.down.5.ww",
    "as.down.5.dd",  "as.down.-1.wd", "as.down.-1.dw", "as.down.-1.dd", "as.down.-2.wd",
    "as.down.-2.dw", "as.down.-2.dd", "as.down.-3.wd", "as.down.-3.dw", "as.down.-3.dd",
};

}  // namespace

// The last part depends on the family: a conversion writes its base unit there and leaves out the
// pattern. Whole numbers times 100 give "md.up.2.ww"; km to m gives "me.up.3.m".
QString Skill::key() const {
    const QString last = family == Family::Measure ? MeasureUnits::baseSymbol(quantity)
                                                   : PatternKeys[static_cast<size_t>(pattern)];
    const QString familyKey = family == Family::MulDiv   ? MulDivKey
                              : family == Family::AddSub ? AddSubKey
                                                         : MeasureKey;
    return QStringList{familyKey, direction == Direction::Bigger ? BiggerKey : SmallerKey,
                       QString::number(shift), last}
        .join(QLatin1Char('.'));
}

// The strict reverse of key(): four parts, each spelled as key() writes it, otherwise nothing. It
// checks form and range, not whether the generator draws the skill, so "md.up.5.dd" is accepted
// although all() lacks it.
std::optional<Skill> Skill::fromKey(const QString& key) {
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    Skill skill;
    if (parts[0] == MulDivKey)
        skill.family = Family::MulDiv;
    else if (parts[0] == AddSubKey)
        skill.family = Family::AddSub;
    else if (parts[0] == MeasureKey)
        skill.family = Family::Measure;
    else
        return std::nullopt;
    if (parts[1] == BiggerKey)
        skill.direction = Direction::Bigger;
    else if (parts[1] == SmallerKey)
        skill.direction = Direction::Smaller;
    else
        return std::nullopt;
    // toInt() gives 0 on failure, which is a valid shift for sums, so ok has to be tested as well.
    bool ok = false;
    skill.shift = parts[2].toInt(&ok);
    if (skill.family == Family::Measure) {
        const std::optional<MeasureUnits::Quantity> quantity =
            MeasureUnits::quantityOfBase(parts[3]);
        // Writing the number back and comparing refuses other spellings of it: "02" reads as 2 but
        // is not "2". So one skill has one key, and stored texts can be compared as they are.
        if (!ok || !quantity || skill.shift < 1 || skill.shift > MaxMeasureSteps ||
            parts[2] != QString::number(skill.shift))
            return std::nullopt;
        skill.quantity = *quantity;
        // The pattern keeps its default, WholeToWhole, as it does in of(); otherwise a skill read
        // from a key would not equal the same skill taken from an exercise.
        return skill;
    }
    // Multiplying and dividing put their direction in a separate part, so their shift starts at 0.
    // For + and - a negative shift is a place behind the comma.
    const int lowest = skill.family == Family::MulDiv ? 0 : MinShift;
    if (!ok || skill.shift < lowest || skill.shift > MaxShift ||
        parts[2] != QString::number(skill.shift))
        return std::nullopt;
    const auto pattern = std::find(PatternKeys.begin(), PatternKeys.end(), parts[3]);
    if (pattern == PatternKeys.end()) return std::nullopt;
    skill.pattern = static_cast<Pattern>(pattern - PatternKeys.begin());
    return skill;
}

// Works from the texts alone and does not check that the sum is correct. The chosen answer plays
// no part, only the exercise's own operation and factor.
std::optional<Skill> Skill::of(const Exercise& exercise) {
    // A unit on either side makes it a conversion; with only one of the two units known it gives
    // nothing and is not read as a plain sum.
    if (exercise.measures() || !exercise.resultUnit.isEmpty()) {
        // A conversion is its quantity and the steps between its units.
        const auto from = MeasureUnits::find(exercise.firstUnit);
        const auto to = MeasureUnits::find(exercise.resultUnit);
        if (!from || !to || from->quantity != to->quantity || from->index == to->index ||
            !Decimal::parse(exercise.firstNumber) || !Decimal::parse(exercise.result))
            return std::nullopt;
        Skill skill;
        skill.family = Family::Measure;
        skill.quantity = from->quantity;
        // Unit indexes run from large to small, so a higher index is a smaller unit and gives a
        // bigger number: km (0) to m (3) is Bigger with shift 3.
        skill.direction = to->index > from->index ? Direction::Bigger : Direction::Smaller;
        skill.shift = std::abs(to->index - from->index);
        return skill;
    }
    const std::optional<Decimal> first = Decimal::parse(exercise.firstNumber);
    const std::optional<Decimal> result = Decimal::parse(exercise.result);
    const std::optional<Decimal> factor = Decimal::parse(exercise.factor);
    if (!first || !result || !factor) return std::nullopt;
    // Only factors that are a power of ten name a skill: 100 gives 2 and 0,1 gives -1.
    const std::optional<int> exponent = factor->powerOfTen();
    if (!exponent || *exponent < MinShift || *exponent > MaxShift) return std::nullopt;
    Skill skill;
    const QString& symbol = exercise.operation;
    if (symbol == QLatin1String("x") || symbol == QLatin1String(":")) {
        // x 0,1 moves the digits as : 10 does: one skill.
        const int moved = symbol == QLatin1String("x") ? *exponent : -*exponent;
        // The sign goes into the direction and the size into the shift. x 0,1 and : 10 both have
        // moved = -1 and become Smaller with shift 1; x 1 and : 1 both have 0 and become Bigger
        // with shift 0.
        skill.family = Family::MulDiv;
        skill.direction = moved >= 0 ? Direction::Bigger : Direction::Smaller;
        skill.shift = moved >= 0 ? moved : -moved;
    } else if (symbol == QLatin1String("+") || symbol == QLatin1String("-")) {
        skill.family = Family::AddSub;
        skill.direction = symbol == QLatin1String("+") ? Direction::Bigger : Direction::Smaller;
        // Here the sign stays in the shift, because the direction already tells + from -: + 0,1 is
        // Bigger with shift -1.
        skill.shift = *exponent;
    } else {
        return std::nullopt;
    }
    // Adds up to the position in Pattern: a decimal first number counts 2, a decimal result 1.
    // 45,6 : 10 = 4,56 gives 3, DecimalToDecimal; 3,5 x 10 = 35 gives 2, DecimalToWhole. This
    // depends on the order of the enum.
    const int fromDecimal = first->isWhole() ? 0 : 2;
    const int toDecimal = result->isWhole() ? 0 : 1;
    skill.pattern = static_cast<Pattern>(fromDecimal + toDecimal);
    return skill;
}

// Built once, on the first call, and shared after that. Sums come first in table order, then ten
// conversions for each quantity: five step sizes bigger, then five smaller.
const QList<Skill>& Skill::all() {
    static const QList<Skill> skills = [] {
        QList<Skill> list;
        // The optional is dereferenced without a test, so each key in the table must be one that
        // fromKey() accepts.
        for (const char* key : DrawnSkills) list.append(*fromKey(QLatin1String(key)));
        for (const MeasureUnits::Quantity quantity : MeasureUnits::quantities())
            for (const Direction direction : {Direction::Bigger, Direction::Smaller})
                for (int steps = 1; steps <= DrawnMeasureSteps; ++steps) {
                    Skill skill;
                    skill.family = Family::Measure;
                    skill.direction = direction;
                    skill.shift = steps;
                    skill.quantity = quantity;
                    list.append(skill);
                }
        return list;
    }();
    return skills;
}

// The order of the tests matters: the pattern comes before the shift, so a decimal times 10000
// counts under Decimals and only whole numbers are split by size. Shift 3 (1000) is still small,
// shift 4 (10000) is large.
SkillGroup Skill::group() const {
    if (family == Family::Measure) return SkillGroup::Measure;
    if (family == Family::AddSub) return SkillGroup::AddSub;
    if (pattern != Pattern::WholeToWhole) return SkillGroup::Decimals;
    return shift >= LargeShift ? SkillGroup::MulDivLarge : SkillGroup::MulDivSmall;
}

namespace SkillGroups {

// PracticeFocus keeps its groups in this order. A new group must be added here too, or fromKey()
// will not find it.
QList<SkillGroup> all() {
    return {SkillGroup::MulDivSmall, SkillGroup::MulDivLarge, SkillGroup::Decimals,
            SkillGroup::AddSub, SkillGroup::Measure};
}

QString key(SkillGroup group) {
    switch (group) {
        case SkillGroup::MulDivSmall:
            return QStringLiteral("muldiv-small");
        case SkillGroup::MulDivLarge:
            return QStringLiteral("muldiv-large");
        case SkillGroup::Decimals:
            return QStringLiteral("decimals");
        case SkillGroup::AddSub:
            return QStringLiteral("addsub");
        case SkillGroup::Measure:
            // Leaves the switch for the return below it, so the function ends in a return whatever
            // the value.
            break;
    }
    return QStringLiteral("measure");
}

QString caption(SkillGroup group) {
    switch (group) {
        case SkillGroup::MulDivSmall:
            return QStringLiteral("keer en gedeeld door 10, 100, 1000");
        case SkillGroup::MulDivLarge:
            return GroupThousands(QStringLiteral("keer en gedeeld door 10000 en 100000"));
        case SkillGroup::Decimals:
            return QStringLiteral("kommagetallen");
        case SkillGroup::AddSub:
            return QStringLiteral("optellen en aftrekken");
        case SkillGroup::Measure:
            break;
    }
    return QStringLiteral("meten");
}

// Compares with the output of key(), so the two cannot drift apart. The match is exact, including
// case; an empty or unknown text gives nothing.
std::optional<SkillGroup> fromKey(const QString& text) {
    for (const SkillGroup group : all())
        if (key(group) == text) return group;
    return std::nullopt;
}

}  // namespace SkillGroups
