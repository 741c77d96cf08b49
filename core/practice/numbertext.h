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

// A text for reading, with every whole number of five digits or more grouped by three, as Dutch
// writes them: "7300000 : 1000 = 7300" becomes "7 300 000 : 1000 = 7300", "12345,6" becomes
// "12 345,6"; 1000 stays together, and so do the digits after a decimal comma. The groups are
// held together by a no-break space, so a wrapped line never splits a number. Only for showing:
// a grouped text no longer reads back with TextToNumber.
QString GroupThousands(const QString& text);

// The no-break space between the groups.
inline constexpr char16_t GroupSeparator = u'\u00A0';
