/*
 * Decides whether an answer is right, what it earns and when a series is over, and builds the
 * Dutch message boxes. IsRight reads the number texts into exact decimals and checks the chosen
 * operation by adding or multiplying only, so no binary fraction takes part in the verdict. The
 * functions keep no state between calls.
 */
#include "core/judgement.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace Judgement {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString ToNext = QStringLiteral("Klik op 'Volgende' om verder te gaan.");

// A number text held exactly: units / 10^decimals. The game's numbers have at most eight
// whole and six decimal digits; eighteen significant digits and eighteen decimals keep every
// sum and product of two such numbers well inside 128 bits.
struct Decimal {
    __int128 units = 0;
    int decimals = 0;
};

// Limits the significant digits and, separately, the decimals. Units stay below 10^18 and a sum
// scales them by at most 10^18, so one sum or product stays within 2 x 10^36, where 128 bits reach
// about 1.7 x 10^38.
constexpr int MaxDigits = 18;

// Reads "-"? digits ("," digits)?; anything else is no number.
std::optional<Decimal> parseDecimal(const QString& text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView body = QStringView(text).mid(negative ? 1 : 0);
    const qsizetype comma = body.indexOf(QLatin1Char(','));
    const QStringView whole = comma < 0 ? body : body.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : body.mid(comma + 1);
    // Refuses an empty text, a lone "-", ",5" and "5,": a comma needs digits on both sides.
    if (whole.isEmpty() || (comma >= 0 && fraction.isEmpty()) || fraction.size() > MaxDigits)
        return std::nullopt;
    Decimal d;
    int significant = 0;
    for (const QStringView part : {whole, fraction}) {
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            d.units = d.units * 10 + (c.unicode() - '0');
            // Leading zeros are not counted, as units is still 0 there: "0,001" has one
            // significant digit, "100" has three.
            if (d.units != 0 && ++significant > MaxDigits) return std::nullopt;
        }
    }
    d.decimals = int(fraction.size());
    if (negative) d.units = -d.units;
    return d;
}

__int128 powerOfTen(int exponent) {
    __int128 p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

// The one way of writing a value: no trailing zero after the decimal sign.
Decimal canonical(Decimal d) {
    // 12,50 is held as 1250 with 2 decimals and becomes 125 with 1. Zeros of the whole part stay,
    // since the loop stops at 0 decimals.
    while (d.decimals > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.decimals;
    }
    if (d.units == 0) d.decimals = 0;
    return d;
}

bool operator==(const Decimal& a, const Decimal& b) {
    const Decimal x = canonical(a);
    const Decimal y = canonical(b);
    return x.units == y.units && x.decimals == y.decimals;
}

// Brings both to the larger number of decimals first: 1,5 + 0,25 is 150 + 25 with 2 decimals, or
// 1,75.
Decimal operator+(const Decimal& a, const Decimal& b) {
    const int decimals = std::max(a.decimals, b.decimals);
    return {
        a.units * powerOfTen(decimals - a.decimals) + b.units * powerOfTen(decimals - b.decimals),
        decimals};
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return {a.units * b.units, a.decimals + b.decimals};
}

}  // namespace

// Judges by value and not by the drawn operation: from 50 to 5, both ": 10" and "x 0,1" are right.
bool IsRight(const Exercise& exercise, const QString& chosenOperation,
             const QString& chosenNumber) {
    const std::optional<Decimal> number = parseDecimal(chosenNumber);
    const std::optional<Decimal> first = parseDecimal(exercise.Getal1);
    const std::optional<Decimal> result = parseDecimal(exercise.Getal2);
    // A text that is no number, an empty choice included, makes the answer wrong.
    if (!number || !first || !result) return false;
    // Subtraction and division are checked the other way round, so that nothing is ever
    // divided and no rounding can creep in.
    if (chosenOperation == QLatin1String("+")) return *first + *number == *result;
    if (chosenOperation == QLatin1String("-")) return *result + *number == *first;
    if (chosenOperation == QLatin1String("x")) return *first * *number == *result;
    if (chosenOperation == QLatin1String(":"))
        return number->units != 0 && *result * *number == *first;
    return false;
}

// Levels other than 2 and 3 earn one point.
int Points(int level) {
    switch (level) {
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return 1;
    }
}

// True only when the two counts are equal, so it has to be asked at each exercise.
bool SeriesEnded(int seriesLength, int exerciseCount) { return seriesLength == exerciseCount; }

// An empty string in the list becomes a blank line. The last value of the box is true for a wrong
// answer only.
Box RightBox() {
    return {
        QStringLiteral("PRIMA !"),
        QStringList{QStringLiteral("Je hebt de oefening JUIST opgelost."), QString(), ToNext}.join(
            Crlf),
        false};
}

// The texts are placed in the order given: "50", ":", "10" and "5" make "50 : 10 = 5".
Box WrongBox(const QString& getal1, const QString& operand2, const QString& getal,
             const QString& getal2) {
    const QString sum = getal1 + QLatin1Char(' ') + operand2 + QLatin1Char(' ') + getal +
                        QStringLiteral(" = ") + getal2;
    return {QStringLiteral("OEPS ! FOUT !"),
            QStringList{QStringLiteral("Je hebt de oefening NIET JUIST opgelost."),
                        QStringLiteral("Kijk het maar eens na."), QString(),
                        QStringLiteral("Het juiste antwoord is : "), sum, QString(), ToNext}
                .join(Crlf),
            true};
}

Box EndBox(int seriesLength) {
    return {QStringLiteral("EINDE VAN DE OEFENING !"),
            QStringList{QStringLiteral("Je hebt %1 oefeningen gemaakt.").arg(seriesLength),
                        QString(), QStringLiteral("Klik op 'Nog eens' of sluit af.")}
                .join(Crlf),
            false};
}

}  // namespace Judgement
