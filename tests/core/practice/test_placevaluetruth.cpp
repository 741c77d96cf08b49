/*
 * Draws exercises for each level, has PlaceValueChart write its Dutch sentences with and without a
 * child's choice, and matches each sentence against a table of patterns. Number texts become whole
 * counts of a tiny unit, so comparisons are exact and free of rounding. A Case carries one sum and
 * one choice to the checks; refusal takes the first Claim whose pattern fits the line and lets its
 * check decide. chartClaims covers the sentences about the sum, choiceClaims the one about a wrong
 * choice, which needs the chosen fields of the Case filled in first. Refused lines are gathered
 * and fail the row at the end.
 */
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/placevaluechart.h"
#include "core/practice/skill.h"
#include "support/scriptedrandom.h"

// Every line of the wrong-answer box, for every exercise the generator draws and every choice a
// child can click, read back as claims and checked against the sum worked out here, apart from
// the code that wrote the line: what is added or taken away, how far and which way the digits
// move, which digits change. A line this test cannot read as a claim it can check is refused
// too, so a new kind of line needs a checker here before it can show.
namespace {

// A number text as an exact count of 10^-Scale, the no-break spaces of grouping left out.
constexpr int Scale = 12;
using Value = __int128;

// Multiplies by ten n times, so 0 or less gives 1. A signed 128-bit number holds powers up to
// 10^38, which leaves room for places up to 26 above the units at this Scale.
Value tenTo(int n) {
    Value v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Takes its text by value because the grouping spaces are removed from it. Anything but digits
// with an optional comma and more digits gives nothing.
std::optional<Value> valueOf(QString text) {
    text.remove(QChar(0x00A0));
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(?:,([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(text);
    // More than 12 digits behind the comma cannot be held exactly, so such a text is refused
    // rather than cut off.
    if (!m.hasMatch() || m.captured(2).size() > Scale) return std::nullopt;
    Value v = 0;
    for (const QChar c : m.captured(1)) v = v * 10 + (c.unicode() - '0');
    const QString fraction = m.captured(2);
    v *= tenTo(Scale);
    // Each digit behind the comma counts for ten times less than the one before: in "4,05" the 0
    // adds 0 x 10^11 and the 5 adds 5 x 10^10, on top of 4 x 10^12.
    for (qsizetype i = 0; i < fraction.size(); ++i)
        v += (fraction[i].unicode() - '0') * tenTo(Scale - 1 - int(i));
    return v;
}

// The digit of a value at a place: 0 the units, -1 the tenths.
int digitOf(Value v, int place) { return int((v / tenTo(Scale + place)) % 10); }

// The value of a sum's operation applied to `first`; nothing below zero.
std::optional<Value> apply(Value first, const QString& operation, Value number) {
    // Both operands carry the factor 10^12. Adding and subtracting keep it, but x doubles it and :
    // cancels it, so those two have to correct for it.
    const Value one = tenTo(Scale);
    if (operation == QLatin1String("+")) return first + number;
    if (operation == QLatin1String("-"))
        return first >= number ? std::optional<Value>(first - number) : std::nullopt;
    if (operation == QLatin1String("x")) {
        // The product holds 10^12 twice and is divided by it once. A remainder means the answer
        // has digits below 10^-12, and then there is no exact value to return.
        const Value product = first * number;
        return product % one == 0 ? std::optional<Value>(product / one) : std::nullopt;
    }
    if (operation == QLatin1String(":")) {
        // Multiplying first puts back the factor that the division cancels: 0,1 : 100 is 10^11 x
        // 10^12 / 10^14 = 10^9, which is 0,001. The number must not be 0 here.
        const Value scaled = first * one;
        return scaled % number == 0 ? std::optional<Value>(scaled / number) : std::nullopt;
    }
    return std::nullopt;
}

// first x 10^places, exactly, or nothing when digits would fall off the scale.
std::optional<Value> shifted(Value first, int places) {
    if (places >= 0) return first * tenTo(places);
    // A negative count moves the digits to the right: 4,5 by -1 is 4,5 x 10^12 / 10 = 0,45 x
    // 10^12.
    const Value d = tenTo(-places);
    return first % d == 0 ? std::optional<Value>(first / d) : std::nullopt;
}

// The list runs from high to low with "eenheden" at index 7, so 7 minus the index is the power of
// ten: "tientallen" gives 1 and "tienden" gives -1. An unknown name gives 99, which is no place a
// digit is checked at, so callers can test for it.
int placeOfName(const QString& name) {
    static const QStringList names = {"tienmiljoenen",      "miljoenen",     "honderdduizendtallen",
                                      "tienduizendtallen",  "duizendtallen", "honderdtallen",
                                      "tientallen",         "eenheden",      "tienden",
                                      "honderdsten",        "duizendsten",   "tienduizendsten",
                                      "honderdduizendsten", "miljoensten"};
    const qsizetype i = names.indexOf(name);
    return i < 0 ? 99 : 7 - int(i);
}

// "de tientallen, de eenheden en de tienden" as places, highest first.
QList<int> placesOf(const QString& list) {
    // The order of the text is kept, and the checks on runs of nines and zeros depend on it. A
    // part without "de " makes the whole answer the single place 99.
    QList<int> places;
    for (QString part : list.split(QRegularExpression(QStringLiteral(", | en ")))) {
        if (!part.startsWith(QStringLiteral("de "))) return {99};
        places << placeOfName(part.mid(3));
    }
    return places;
}

// Reads the single digit caught by [1-9] in the patterns, so in those uses it is never 0.
int placesCount(const QString& count) { return count.toInt(); }

// The highest place with a digit other than 0 (-99 for 0), and the last place a text writes.
int highestPlace(Value v) {
    // Starts at place 9, so values must stay below 10^10 for the answer to be right. For 0,05 it
    // passes the zeros and returns -2.
    for (int place = 9; place >= -Scale; --place)
        if (digitOf(v, place) != 0) return place;
    return -99;
}
// Works on the text and not on the value because zeros at the end count as written: "2,50" gives
// -2, while its value is the same as that of "2,5". A text without a comma ends at the units, 0.
int lowestWritten(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    return comma < 0 ? 0 : -int(text.size() - comma - 1);
}

// The first four texts are filled by position where a Case is made, so their order matters. The
// chosen fields stay empty while the chart sentences are checked.
struct Case {
    QString first, operation, factor, result;  // the sum
    QString chosenOperation, chosenNumber;     // the child's choice
    Value f = 0, n = 0, r = 0;                 // first, factor, result
    bool drawsComma = false;
};

using Check = std::function<bool(const Case&, const QRegularExpressionMatch&)>;
// A shape of line together with the test of what it says. The pattern only finds the parts; holds
// compares them with the sum, and its group numbers belong to that one pattern.
struct Claim {
    QRegularExpression pattern;
    Check holds;
};

// NUM and PLACES each become one capture group, counted from left to right along with the brackets
// written out in the pattern. A bracket added to a pattern therefore shifts the numbers its check
// reads, unless it is of the (?:...) kind.
QRegularExpression claim(const QString& pattern) {
    QString p = pattern;
    p.replace(QStringLiteral("NUM"), QStringLiteral("([0-9][0-9\\x{00A0}]*(?:,[0-9]+)?)"));
    p.replace(QStringLiteral("PLACES"), QStringLiteral("((?:de [a-z]+)(?:(?:, | en )de [a-z]+)*)"));
    // The anchors make the whole line match, so no words can be left over unchecked. A bare | at
    // the top level of a pattern would split the anchors between its halves, which is why the
    // choices stand in brackets.
    return QRegularExpression(QLatin1Char('^') + p + QLatin1Char('$'));
}

// Compares values and not spellings, so "4,50" and "4,5" are the same. A text that cannot be read
// is never the same, nor is any text the same as a negative value.
bool sameNumber(const QString& said, Value v) {
    const std::optional<Value> s = valueOf(said);
    return s && *s == v;
}

// The signed places the digits of a nonzero number move under x or : with a power of ten.
std::optional<int> movedPlaces(const QString& operation, Value number) {
    // Covers 0,001 up to 100000, the span of the numbers in numbersAt; a larger or smaller button
    // needs a wider loop. To the left is positive: x 100 gives 2, : 100 gives -2 and : 0,1 gives
    // 1.
    for (int e = -3; e <= 5; ++e) {
        if (number != tenTo(Scale + e)) continue;
        if (operation == QLatin1String("x")) return e;
        if (operation == QLatin1String(":")) return -e;
    }
    return std::nullopt;
}

// Uses the same sign as movedPlaces and shifted, left above zero and right below it, so the three
// can be compared directly.
int signedCount(const QString& count, const QString& side) {
    return side == QLatin1String("links") ? placesCount(count) : -placesCount(count);
}

// What this sum needed, the second half of a line about a choice.
bool neededHolds(const Case& c, const QString& needed) {
    // The sum's own operation is not looked at, only the step from first number to result. If the
    // sum goes down, r - f is below zero and no NUM can equal it, so "bij" fails by itself.
    static const QRegularExpression adds = claim(QStringLiteral("Hier komt er NUM bij\\."));
    static const QRegularExpression takes = claim(QStringLiteral("Hier gaat er NUM af\\."));
    static const QRegularExpression moves = claim(
        QStringLiteral("Hier schuift elk cijfer ([1-9]) plaats(?:en)? naar (links|rechts)\\."));
    QRegularExpressionMatch m;
    if ((m = adds.match(needed)).hasMatch()) return sameNumber(m.captured(1), c.r - c.f);
    if ((m = takes.match(needed)).hasMatch()) return sameNumber(m.captured(1), c.f - c.r);
    // A first number of 0 is turned away because 0 shifted by any count is still 0, and every
    // count would seem true.
    if ((m = moves.match(needed)).hasMatch())
        return c.f != 0 && shifted(c.f, signedCount(m.captured(1), m.captured(2))) == c.r;
    if (needed == QLatin1String("Hier blijft het getal hetzelfde.")) return c.r == c.f;
    return false;
}

// Ties a line to the button that was clicked: a true sentence about another choice must not pass.
// The chosen number has to be readable, since its value is used without a test.
bool chosen(const Case& c, const QString& operation, const QString& number) {
    return operation == c.chosenOperation && sameNumber(number, *valueOf(c.chosenNumber));
}

// The list is built once, at the first call, so the patterns are not compiled again for each of
// the many lines.
const QList<Claim>& choiceClaims() {
    static const QList<Claim> claims = {
        {claim(QStringLiteral("Je koos \\+ NUM: dan komt er NUM bij\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // Group 1 is the number chosen and group 2 the number said to be added, and both must
             // be the choice. Group 3 is the rest of the line and goes to neededHolds.
             return chosen(c, "+", m.captured(1)) &&
                    sameNumber(m.captured(2), *valueOf(c.chosenNumber)) &&
                    neededHolds(c, m.captured(3));
         }},
        {claim(QStringLiteral("Je koos - NUM: dan gaat er NUM af\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             const Value taken = *valueOf(c.chosenNumber);
             // Never below zero unsaid.
             return chosen(c, "-", m.captured(1)) && sameNumber(m.captured(2), taken) &&
                    taken <= c.f && neededHolds(c, m.captured(3));
         }},
        {claim(
             QStringLiteral("Je koos - NUM, maar NUM - NUM kan niet: NUM is meer dan NUM\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // Five numbers must each be the right one: for 5 and the choice - 10 the line reads
             // "Je koos - 10, maar 5 - 10 kan niet: 10 is meer dan 5". Taking away exactly the
             // first number is possible, so that belongs to the claim above.
             const Value taken = *valueOf(c.chosenNumber);
             return chosen(c, "-", m.captured(1)) && sameNumber(m.captured(2), c.f) &&
                    sameNumber(m.captured(3), taken) && sameNumber(m.captured(4), taken) &&
                    sameNumber(m.captured(5), c.f) && taken > c.f && neededHolds(c, m.captured(6));
         }},
        {claim(QStringLiteral("Je koos ([x:]) NUM: dan blijft het getal hetzelfde\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The outcome is worked out instead of looking for a 1, so the claim rests on what
             // the choice does to this number.
             return chosen(c, m.captured(1), m.captured(2)) &&
                    apply(c.f, c.chosenOperation, *valueOf(c.chosenNumber)) == c.f &&
                    neededHolds(c, m.captured(3));
         }},
        {claim(QStringLiteral(
             "Je koos ([x:]) NUM: 0 blijft 0, bij keer en bij gedeeld door\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             return chosen(c, m.captured(1), m.captured(2)) && c.f == 0 &&
                    neededHolds(c, m.captured(3));
         }},
        {claim(QStringLiteral(
             "Je koos ([x:]) NUM: dan schuift elk cijfer (maar )?([1-9]) plaats(?:en)? "
             "naar (links|rechts)\\. (.*)")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // got is the move the line speaks of and really the move the choice makes, both
             // signed. They must agree in count and direction before the second half is read.
             const int got = signedCount(m.captured(4), m.captured(5));
             const std::optional<int> really =
                 movedPlaces(c.chosenOperation, *valueOf(c.chosenNumber));
             if (!chosen(c, m.captured(1), m.captured(2)) || c.f == 0 || really != got)
                 return false;
             static const QRegularExpression than =
                 claim(QStringLiteral("Hier moet het (maar )?([1-9]) plaats(?:en)?\\."));
             // When the second half is not of the "Hier moet het" kind, there is no count to
             // compare with, so "maar" must be absent and neededHolds judges the rest.
             const QRegularExpressionMatch h = than.match(m.captured(6));
             if (!h.hasMatch()) return m.captured(3).isEmpty() && neededHolds(c, m.captured(6));
             // The same way, fewer ("maar" with the choice) or more ("maar" with the sum).
             const int want = got > 0 ? placesCount(h.captured(2)) : -placesCount(h.captured(2));
             // Choosing x 10 where x 1000 was needed gives got 1 and want 3: fewer is true, so
             // "maar" must stand in the first half and not in the second. Choosing x 1000 for x 10
             // turns this around.
             const bool fewer = std::abs(got) < std::abs(want);
             return shifted(c.f, want) == c.r && !m.captured(3).isEmpty() == fewer &&
                    h.captured(1).isEmpty() == fewer;
         }},
        {claim(QStringLiteral("Je schoof de verkeerde kant op: (keer|gedeeld door) NUM maakt NUM "
                              "(groter|kleiner), maar NUM is (groter|kleiner) dan NUM\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The sentence uses words where the choice holds signs, so they are translated before
             // comparing.
             const QString op = m.captured(1) == QLatin1String("keer") ? "x" : ":";
             if (!chosen(c, op, m.captured(2)) || !sameNumber(m.captured(3), c.f) ||
                 !sameNumber(m.captured(5), c.r) || !sameNumber(m.captured(7), c.f))
                 return false;
             // The direction is taken from the real outcome, as the words alone would mislead:
             // keer 0,1 makes a number smaller. Without an exact outcome the claim cannot be
             // checked and fails.
             const std::optional<Value> got = apply(c.f, op, *valueOf(c.chosenNumber));
             if (!got) return false;
             const bool choiceBigger = m.captured(4) == QLatin1String("groter");
             const bool resultBigger = m.captured(6) == QLatin1String("groter");
             // The two directions must differ, and each must be true on its own. For 5 x 10 = 50
             // with the choice : 10, the choice gives 0,5, which is smaller, while 50 is greater
             // than 5.
             return choiceBigger != resultBigger && (choiceBigger ? *got > c.f : *got < c.f) &&
                    (resultBigger ? c.r > c.f : c.r < c.f);
         }},
    };
    return claims;
}

// These checks must not read the chosen fields, which are still empty when the sentences about the
// sum are checked.
const QList<Claim>& chartClaims() {
    static const QList<Claim> claims = {
        {claim(
             QStringLiteral("(Keer|Gedeeld door) NUM( is hetzelfde als (keer|gedeeld door) NUM)?: "
                            "elk cijfer blijft op zijn plaats\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // An unchanged result alone is not enough: 0 x 10 is 0 as well, so the factor itself
             // must be 1.
             return c.n == tenTo(Scale) && c.r == c.f && sameNumber(m.captured(2), c.n);
         }},
        {claim(QStringLiteral(
             "(Keer|Gedeeld door) NUM( is hetzelfde als (keer|gedeeld door) NUM)?: "
             "(de komma blijft staan, )?elk cijfer schuift ([1-9]) plaats(?:en)? naar "
             "(links|rechts)\\.( \\(Het lijkt alsof de komma ([1-9]) plaats(?:en)? naar "
             "(links|rechts) gaat\\.\\))?")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             const QString op = m.captured(1) == QLatin1String("Keer") ? "x" : ":";
             // With 0 as first number every shift gives the same result and no count could be
             // proved wrong, so this line is refused for it.
             if (op != c.operation || !sameNumber(m.captured(2), c.n) || c.f == 0) return false;
             const int moved = signedCount(m.captured(7), m.captured(8));
             // The move is tested on the numbers themselves: 4,5 moved 1 to the left must be
             // exactly the result 45.
             if (shifted(c.f, moved) != c.r) return false;
             // Group 3 is the whole optional phrase, and groups 4 and 5 are empty without it, so
             // its number may only be read inside this test.
             if (!m.captured(3).isEmpty()) {
                 // The partner reads the same: x 0,1 is : 10.
                 const QString partner = m.captured(4) == QLatin1String("keer") ? "x" : ":";
                 if (apply(c.f, partner, *valueOf(m.captured(5))) != c.r) return false;
             }
             // The comma is spoken of only where the chart draws it, and the same way round.
             const bool comma = !m.captured(6).isEmpty();
             // The two remarks on the comma, groups 6 and 9, must both be there or both be
             // missing, in step with what the chart draws.
             if (comma != c.drawsComma || comma != !m.captured(9).isEmpty()) return false;
             // Seen from the digits the comma seems to go the other way: in 4,5 x 10 = 45 they
             // move 1 to the left and the comma seems to move 1 to the right, so the counts are
             // each other's negative.
             return !comma || signedCount(m.captured(10), m.captured(11)) == -moved;
         }},
        {claim(QStringLiteral("0 blijft 0, bij keer en bij gedeeld door\\.")),
         [](const Case& c, const QRegularExpressionMatch&) {
             // The line names no number, and with 0 as first number the factor makes no
             // difference, so only the zeros and the kind of operation are checked.
             return c.f == 0 && c.r == 0 && (c.operation == "x" || c.operation == ":");
         }},
        {claim(
             QStringLiteral("Bij PLACES staat nu niets: daar schrijf je (een|telkens een) 0, zodat "
                            "elk cijfer op zijn plaats blijft\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // For + and - there is no move, and 0 lets the test below compare each place with
             // itself.
             const int moved = movedPlaces(c.operation, c.n).value_or(0);
             const QList<int> places = placesOf(m.captured(1));
             for (int place : places) {
                 // A 0 of the result as written ...
                 if (place == 99 || digitOf(c.r, place) != 0 || place < lowestWritten(c.result) ||
                     place > std::max(0, highestPlace(c.r)))
                     return false;
                 // ... on a place no digit of the first number moved to.
                 const int from = place - moved;
                 // from is the place a digit would have come from. In 4,5 x 100 = 450 the units
                 // look back to place 0 - 2 = -2, below the last written place -1, so that 0 is
                 // new. In 5 : 100 = 0,05 the tenths look back to place 1, above the highest place
                 // 0.
                 if (from >= lowestWritten(c.first) && from <= highestPlace(c.f)) return false;
             }
             // "een" goes with exactly one place and "telkens een" with more.
             return (places.size() == 1) == (m.captured(2) == QLatin1String("een"));
         }},
        {claim(QStringLiteral("Voor de komma staat nu niets meer: daar schrijf je een 0\\.")),
         [](const Case& c, const QRegularExpressionMatch&) {
             // A 0 in front of the comma is new only when the first number still had something
             // there: 5 : 10 = 0,5 qualifies, 0,5 : 10 does not.
             return (c.operation == "x" || c.operation == ":") && c.r < tenTo(Scale) &&
                    c.f >= tenTo(Scale);
         }},
        {claim(QStringLiteral("NUM is hetzelfde als NUM: nullen aan het eind achter de komma "
                              "schrijf je niet op\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The first text must have a comma as well as end in 0, since the 0 at the end of 450
             // cannot be left out.
             return sameNumber(m.captured(1), c.r) && sameNumber(m.captured(2), c.r) &&
                    m.captured(1).contains(u',') && m.captured(1).endsWith(u'0');
         }},
        {claim(QStringLiteral("(Plus|Min) NUM: alleen het cijfer van de ([a-z]+) wordt 1 "
                              "(groter|kleiner)\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             const bool plus = m.captured(1) == QLatin1String("Plus");
             const int place = placeOfName(m.captured(3));
             if ((plus ? "+" : "-") != c.operation || !sameNumber(m.captured(2), c.n)) return false;
             if ((m.captured(4) == QLatin1String("groter")) != plus) return false;
             // Goes through every place that placeOfName knows, as "alleen" also says that the
             // others stay the same. A carry fails here: in 19 + 1 = 20 the units change by -9 and
             // not by 1.
             for (int p = -6; p <= 7; ++p) {
                 const int change = digitOf(c.r, p) - digitOf(c.f, p);
                 if (change != (p == place ? (plus ? 1 : -1) : 0)) return false;
             }
             return true;
         }},
        {claim(QStringLiteral("(Plus|Min) NUM: er (komt 1 bij|gaat 1 af van) het cijfer van de "
                              "([a-z]+)\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // Sign, words and place must fit together. The named place must be worth the number
             // added or taken away: for 0,1 the tenths give 10^(12 - 1), the value of 0,1.
             const bool plus = m.captured(1) == QLatin1String("Plus");
             return (plus ? "+" : "-") == c.operation && sameNumber(m.captured(2), c.n) &&
                    (m.captured(3) == QLatin1String("komt 1 bij")) == plus &&
                    tenTo(Scale + placeOfName(m.captured(4))) == c.n;
         }},
        {claim(
             QStringLiteral("Daar staat een 9: 9 \\+ 1 = 10\\. Daar komt een 0, en de 1 gaat naar "
                            "de ([a-z]+)\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The line names the place that receives the 1, so the 9 stood one lower. In 4,9 +
             // 0,1 = 5 the "eenheden" are named and the 9 is in the tenths.
             const int place = placeOfName(m.captured(1)) - 1;
             return c.operation == "+" && tenTo(Scale + place) == c.n && digitOf(c.f, place) == 9 &&
                    digitOf(c.r, place) == 0;
         }},
        {claim(QStringLiteral(
             "Bij PLACES staat een 9: 9 \\+ 1 = 10\\. Daar komt telkens een 0, en de "
             "1 gaat naar het cijfer links ervan\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The places must follow one another downwards, and the last must be where the 1 was
             // added. In 1990 + 10 = 2000 the hundreds and tens are named, both go from 9 to 0,
             // and the tens are worth the 10.
             const QList<int> places = placesOf(m.captured(1));
             if (c.operation != "+" || places.size() < 2) return false;
             for (int i = 0; i < places.size(); ++i)
                 if (digitOf(c.f, places[i]) != 9 || digitOf(c.r, places[i]) != 0 ||
                     (i > 0 && places[i] != places[i - 1] - 1))
                     return false;
             return tenTo(Scale + places.last()) == c.n;
         }},
        {claim(
             QStringLiteral("Daar staat een 0: je wisselt 1 van de ([a-z]+) in voor 10, en 10 - 1 "
                            "= 9\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The named place gives up the 1, so the 0 is one place lower: in 30 - 1 = 29 the
             // "tientallen" are named and the units go from 0 to 9.
             const int place = placeOfName(m.captured(1)) - 1;
             return c.operation == "-" && tenTo(Scale + place) == c.n && digitOf(c.f, place) == 0 &&
                    digitOf(c.r, place) == 9;
         }},
        {claim(QStringLiteral("Bij PLACES staat een 0: je wisselt telkens 1 van het cijfer links "
                              "ervan in voor 10\\. Daar komt een 9\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The mirror of the run of nines: in 200 - 1 = 199 the tens and units go from 0 to 9,
             // and the last place named is worth the number taken away. A single 0 has its own
             // line above.
             const QList<int> places = placesOf(m.captured(1));
             if (c.operation != "-" || places.size() < 2) return false;
             for (int i = 0; i < places.size(); ++i)
                 if (digitOf(c.f, places[i]) != 0 || digitOf(c.r, places[i]) != 9 ||
                     (i > 0 && places[i] != places[i - 1] - 1))
                     return false;
             return tenTo(Scale + places.last()) == c.n;
         }},
        {claim(QStringLiteral("Bij de ([a-z]+) wordt de ([0-9]) een ([0-9])\\.")),
         [](const Case& c, const QRegularExpressionMatch& m) {
             // The test for 99 has to come before digitOf, because the power of ten for that place
             // does not fit in a Value.
             const int place = placeOfName(m.captured(1));
             // Only about a digit that changes, from what it is to what it becomes.
             return place != 99 && m.captured(2) != m.captured(3) &&
                    digitOf(c.f, place) == m.captured(2).toInt() &&
                    digitOf(c.r, place) == m.captured(3).toInt();
         }},
    };
    return claims;
}

// Whether a line is one of the claims and true; the reason when not.
QString refusal(const Case& c, const QString& line, const QList<Claim>& claims) {
    // The first pattern that fits decides alone; if its check fails, later claims are not tried.
    // Where two patterns could fit the same line, their order in the list matters. An empty answer
    // means the line is accepted.
    for (const Claim& k : claims) {
        const QRegularExpressionMatch m = k.pattern.match(line);
        if (m.hasMatch()) return k.holds(c, m) ? QString() : QStringLiteral("false");
    }
    return QStringLiteral("not a claim this test can check");
}

// The numbers a child can click at a level, the operations too; op maat shows them all.
QStringList numbersAt(int level) {
    // All numbers are powers of ten and none is 0, which movedPlaces and the division in apply
    // rely on.
    QStringList numbers = {"1", "10", "100"};
    const ExerciseGenerator::Panels panels = ExerciseGenerator::PanelsFor(level);
    if (panels.getal2Shown)
        numbers << "1000"
                << "10000"
                << "100000";
    if (panels.getal3Shown)
        numbers << "0,1"
                << "0,01"
                << "0,001";
    return numbers;
}
// Like the numbers, the operations follow the panels of the level, so no choice is tried that its
// panels do not show.
QStringList operationsAt(int level) {
    QStringList operations = {"+", "-", "x"};
    if (ExerciseGenerator::PanelsFor(level).divisionShown) operations << ":";
    return operations;
}

}  // namespace

// Runs one test once per row of its data function, which Qt Test finds by the _data ending of its
// name.
class TestPlaceValueTruth : public QObject {
    Q_OBJECT
private slots:
    void everyLineIsTrue_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 3; ++level) QTest::addRow("level %d", level) << level;
        // Level 0 is no level of the generator but the mark for practice by skill, and the test
        // tells the two apart by level > 0.
        QTest::addRow("op maat") << 0;
    }
    void everyLineIsTrue() {
        QFETCH(int, level);
        ScriptedRandom random(20261218);
        QList<Exercise> exercises;
        if (level > 0) {
            for (int i = 0; i < 4000; ++i) exercises << ExerciseGenerator::Generate(level, random);
        } else {
            // Every skill is drawn 100 times, so none is left to chance. The result is used
            // without a test, so the generator must give an exercise for each skill in the list.
            for (int round = 0; round < 100; ++round)
                for (const Skill& skill : Skill::all())
                    exercises << *ExerciseGenerator::Generate(skill, random);
        }
        // Level 0 borrows the panels of level 3 here, because PanelsFor is asked about real levels
        // only.
        const QStringList operations = operationsAt(level > 0 ? level : 3);
        const QStringList numbers = numbersAt(level > 0 ? level : 3);
        int lines = 0;
        int choiceLines = 0;
        QStringList refused;
        int refusedCount = 0;
        // Keeps going after a refused line, so one run shows more than the first problem.
        const auto check = [&](const Case& c, const QString& line, const QList<Claim>& claims) {
            ++lines;
            const QString why = refusal(c, line, claims);
            if (why.isEmpty()) return;
            // Every refusal is counted, but only the first 12 are kept as text to keep the message
            // readable.
            if (refusedCount++ < 12)
                refused << QStringLiteral("%1 %2 %3 = %4, chosen %5 %6: \"%7\" (%8)")
                               .arg(c.first, c.operation, c.factor, c.result, c.chosenOperation,
                                    c.chosenNumber, line, why);
        };
        for (const Exercise& e : exercises) {
            Case c{e.firstNumber, e.operation, e.factor, e.result};
            // The values must be set before the first check, which compares with them and not with
            // the texts. An exercise text that valueOf cannot read would leave nothing to take
            // here.
            c.f = *valueOf(e.firstNumber);
            c.n = *valueOf(e.factor);
            c.r = *valueOf(e.result);
            const std::optional<PlaceValueChart> plain = PlaceValueChart::of(e);
            QVERIFY(plain);
            // Taken once from the chart without a choice and kept for all checks of this exercise.
            c.drawsComma = plain->hasDecimals();
            // The sentences about the sum are read from this chart only; from the charts made with
            // a choice below, only choiceSentence is read.
            for (const QString& sentence : plain->sentences) check(c, sentence, chartClaims());
            for (const QString& operation : operations)
                for (const QString& number : numbers) {
                    const std::optional<PlaceValueChart> chart =
                        PlaceValueChart::of(e, operation, number);
                    QVERIFY(chart);
                    // The verdict comes from Judgement and the sentence from the chart, so this
                    // also tests that the two agree on which choices are right.
                    const bool right = Judgement::IsRight(e, operation, number);
                    // A line for every wrong choice, none for a right one.
                    QCOMPARE(chart->choiceSentence.isEmpty(), right);
                    if (right) continue;
                    // Both chosen fields must be in place before check runs, because nearly every
                    // choice claim starts by comparing the line with them.
                    c.chosenOperation = operation;
                    c.chosenNumber = number;
                    ++choiceLines;
                    check(c, chart->choiceSentence, choiceClaims());
                }
        }
        // The counts show how much was really checked, as a run that reads no lines would also
        // have nothing refused.
        qInfo("%d lines checked (%d about a choice), %d refused", lines, choiceLines, refusedCount);
        QVERIFY2(refusedCount == 0, qPrintable(refused.join(u'\n')));
    }
};

// Makes a main without a graphical interface, so no display is needed. The .moc below it is
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPlaceValueTruth)
#include "test_placevaluetruth.moc"
