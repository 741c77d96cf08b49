#pragma once

#include <QString>

#include "core/practice/exercisegenerator.h"

// Judging an answer, its points and the texts of the three boxes that follow it.
namespace Judgement {

// Right when the chosen operation ("+", "-", "x" or ":") and number, applied to the first number
// of the exercise, give its result exactly. Every true pair counts, not only the drawn one: for
// 45,6 ? ? = 4,56 both "x 0,1" and ": 10" are right. The texts are compared as exact decimals,
// never as doubles. A "?" left open, or any text that is not a number written the way the game
// writes numbers (digits, at most one comma), is wrong.
bool IsRight(const Exercise& exercise, const QString& chosenOperation, const QString& chosenNumber);

// Points for a right answer by the level selected at the moment of judging: 1, 2 or 3 for the
// levels 1, 2 and 3, 3 for "meten"; any other level earns 1.
int Points(int level);

// The series ends when the judged count reaches the series length.
bool SeriesEnded(int seriesLength, int exerciseCount);

struct Box {
    QString title;
    QString text;  // lines joined by CR LF
    bool exclamation = false;
};

Box RightBox();
// States the correct sum, e.g. "45,6 x 0,1 = 4,56" (numbers with their units: "3,5 km x 1000 =
// 3500 m").
Box WrongBox(const QString& getal1, const QString& operand2, const QString& getal,
             const QString& getal2);
Box EndBox(int seriesLength);

}  // namespace Judgement
