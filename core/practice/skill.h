#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/practice/measureunits.h"

struct Exercise;

// The groups a teacher reads the skills by, each a handful of skills.
enum class SkillGroup {
    MulDivSmall,  // x and : with 1 to 1000, whole numbers on both sides
    MulDivLarge,  // x and : with 10000 and 100000, whole numbers on both sides
    Decimals,     // x and : with a decimal on either side
    AddSub,       // + and -
    Measure,      // converting lengths, masses and capacities between metric units
};

// What an exercise asks, independent of its numbers. Both true readings of a sum (x 0,1 and
// : 10) name one skill, since the child may answer either.
struct Skill {
    enum class Family { MulDiv, AddSub, Measure };  // x or :, + or -, a conversion
    enum class Direction { Bigger, Smaller };
    enum class Pattern { WholeToWhole, WholeToDecimal, DecimalToWhole, DecimalToDecimal };

    Family family = Family::MulDiv;
    // x and : : whether the result is the bigger number; x 1 counts as bigger. + and - : the
    // operation's own direction. A conversion: bigger towards a smaller unit (km to m).
    Direction direction = Direction::Bigger;
    // x and : : how many places the digits move, 0 to 5. + and - : the place of the digit that
    // changes, 0 to 5 for the units to the hundred-thousands, -1 to -3 behind the comma (so
    // that + 10 and + 0,1 on a decimal stay two skills). A conversion: the steps between the
    // units, 1 to 6.
    int shift = 0;
    // Whether the first number and the result are whole; always WholeToWhole for a conversion,
    // whose skill is its quantity and step size.
    Pattern pattern = Pattern::WholeToWhole;
    // A conversion's quantity; Length for the other families.
    MeasureUnits::Quantity quantity = MeasureUnits::Quantity::Length;

    // "md.up.2.ww", "as.down.-1.dd": family, direction, shift, pattern; a conversion "me.up.3.m":
    // the quantity by its base unit in place of the pattern. Stored and exported.
    QString key() const;
    static std::optional<Skill> fromKey(const QString& key);

    // The skill of an exercise as drawn; nothing when its texts are no exercise of the game.
    static std::optional<Skill> of(const Exercise& exercise);

    // Every skill the exercise generator can draw, in a fixed order.
    static const QList<Skill>& all();

    SkillGroup group() const;

    friend bool operator==(const Skill&, const Skill&) = default;
};

namespace SkillGroups {

QList<SkillGroup> all();
QString key(SkillGroup group);      // "muldiv-small", ... for files
QString caption(SkillGroup group);  // "kommagetallen", ... for the child and the teacher
std::optional<SkillGroup> fromKey(const QString& key);

}  // namespace SkillGroups
