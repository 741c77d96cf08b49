#pragma once

#include <QString>

class Series;

// What the game says through a screen reader at the moments that matter, in whole Dutch
// sentences: a sum read aloud as "45,6 : 10 = 4,56" would give the signs by their names, or
// not at all.
namespace SpokenText {

// The sum as it stands, a part not chosen yet as "vraagteken": "21 keer vraagteken is 2100";
// units are said in full: "3,5 kilometer vraagteken vraagteken is 3500 meter". Empty without an
// exercise.
QString sum(const Series& series);

// While choosing: a fresh exercise with its number, "Oefening 3 van 10: 21 vraagteken
// vraagteken is 2100"; once a part is chosen, the sum alone.
QString exercise(const Series& series);

// The running score: "Je punten: 12".
QString points(int score);

}  // namespace SpokenText
