#pragma once

#include <QString>

// The display text of a number, the way every number of the game becomes text: plain digits,
// a leading "-" when negative, the comma as decimal sign, a "0" before the comma, no trailing
// zeros and never an exponent. Doubles keep at most 15 significant digits, which removes the
// noise of binary arithmetic (45.6 * 0.1 gives "4,56"); floats keep at most 7.
//
// The comma is fixed, not taken from the user's locale: answers are judged by reading these
// texts together with the captions of the number buttons ("0,1"), which always carry a comma.
QString NumberToText(double value);
QString NumberToText(float value);

// Reads a whole display text as a number; the comma (or a point) is the decimal sign.
// A text that is not a number gives 0.
double TextToNumber(const QString& text);
