#pragma once

#include <QString>

// Judging an answer, its points and the texts of the three boxes that follow it.
namespace Judgement {

// Right only when both choices read exactly like the exercise: no trimming, no numbers, so a
// "?" left open is always wrong and ": 10" never stands in for "x 0,1".
bool IsRight(const QString& chosenNumber, const QString& factor, const QString& chosenOperation,
             const QString& operationSymbol);

// Points for a right answer by the level option selected at the moment of judging.
int Points(bool opt6Selected, bool opt7Selected);

// The series ends when the judged count reaches the series length held as text.
bool SeriesEnded(const QString& seriesLength, int exerciseCount);

struct Box {
    QString title;
    QString text;  // lines joined by CR LF
    bool exclamation = false;
};

Box RightBox();
// States the correct sum, e.g. "45,6 x 0,1 = 4,56".
Box WrongBox(const QString& getal1, const QString& operand2, const QString& getal,
             const QString& getal2);
Box EndBox(const QString& seriesLength);

}  // namespace Judgement
