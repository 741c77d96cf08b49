#pragma once

#include <QString>
#include <optional>

struct Exercise;

// What kind of wrong answer a choice is, against the pair that was drawn.
enum class Mistake {
    WrongDirection,   // x 10 where : 10 was meant, + where - was meant
    PowerOff,         // one power of ten off: 10 where 100 was meant
    Both,             // the wrong way and one power off
    AddSubForMulDiv,  // + or - where x or : was meant
    Other,            // anything else, a choice left open too
};

// Which true pair a right answer used. Some sums have two: 45,6 ? ? = 4,56 is x 0,1 and : 10.
enum class Reading {
    None,   // the answer is wrong
    Drawn,  // the pair the generator drew
    Other,  // another true pair
};

namespace Mistakes {

// The kind of a wrong choice; nothing when the choice is right (either reading).
std::optional<Mistake> of(const Exercise& exercise, const QString& chosenOperation,
                          const QString& chosenNumber);

Reading readingOf(const Exercise& exercise, const QString& chosenOperation,
                  const QString& chosenNumber);

QString key(Mistake mistake);  // "direction", "power", "both", "addsub", "other"
std::optional<Mistake> fromKey(const QString& key);
QString caption(Mistake mistake);  // in Dutch, for the child and the teacher

QString key(Reading reading);  // "", "drawn", "other"
std::optional<Reading> readingFromKey(const QString& key);

}  // namespace Mistakes
