/*
 * Reads, compares, adds and multiplies decimal numbers as scaled integers, without rounding.
 * Values may carry trailing zeros; comparison and powerOfTen go through canonical first, so "1,50"
 * equals "1,5".
 */
#include "core/practice/decimal.h"

#include <QStringView>
#include <algorithm>

namespace {

__int128 tenTo(int exponent) {
    __int128 p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

}  // namespace

std::optional<Decimal> Decimal::parse(const QString& text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView body = QStringView(text).mid(negative ? 1 : 0);
    const qsizetype comma = body.indexOf(QLatin1Char(','));
    const QStringView whole = comma < 0 ? body : body.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : body.mid(comma + 1);
    // Only the fraction's length is tested here; zeros in it count too, which keeps decimals at 18
    // or less.
    if (whole.isEmpty() || (comma >= 0 && fraction.isEmpty()) || fraction.size() > MaxDigits)
        return std::nullopt;
    Decimal d;
    int significant = 0;
    for (const QStringView part : {whole, fraction}) {
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            d.units = d.units * 10 + (c.unicode() - '0');
            // Counting starts at the first digit that is not zero, so leading zeros are free.
            if (d.units != 0 && ++significant > MaxDigits) return std::nullopt;
        }
    }
    d.decimals = int(fraction.size());
    if (negative) d.units = -d.units;
    return d;
}

Decimal Decimal::canonical() const {
    Decimal d = *this;
    while (d.decimals > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.decimals;
    }
    if (d.units == 0) d.decimals = 0;
    return d;
}

std::optional<int> Decimal::powerOfTen() const {
    Decimal d = canonical();
    // Zero must leave here: 0 % 10 is 0, so the loop below would never end.
    if (d.units <= 0) return std::nullopt;
    int zeros = 0;
    while (d.units % 10 == 0) {
        d.units /= 10;
        ++zeros;
    }
    if (d.units != 1) return std::nullopt;
    // "100" strips to 1 with 2 zeros and gives 2; "0,01" is 1 with 2 decimals and gives -2; "20"
    // strips to 2 and gives nothing.
    return zeros - d.decimals;
}

bool operator==(const Decimal& a, const Decimal& b) {
    const Decimal x = a.canonical();
    const Decimal y = b.canonical();
    return x.units == y.units && x.decimals == y.decimals;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int decimals = std::max(a.decimals, b.decimals);
    return {a.units * tenTo(decimals - a.decimals) + b.units * tenTo(decimals - b.decimals),
            decimals};
}

// Decimals add up and are not trimmed: 1,5 x 0,2 is 30 with 2 decimals, equal to 0,3.
Decimal operator*(const Decimal& a, const Decimal& b) {
    return {a.units * b.units, a.decimals + b.decimals};
}
