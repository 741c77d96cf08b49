#pragma once

#include <QString>
#include <optional>

// A number text held exactly: units / 10^decimals. The game's numbers have at most eight whole
// and six decimal digits; eighteen significant digits and eighteen decimals keep every sum and
// product of two such numbers well inside 128 bits.
struct Decimal {
    __int128 units = 0;
    int decimals = 0;

    static constexpr int MaxDigits = 18;

    // Reads "-"? digits ("," digits)?, the way the game writes numbers; anything else is no
    // number.
    static std::optional<Decimal> parse(const QString& text);

    // The one way of writing a value: no trailing zero after the decimal sign.
    Decimal canonical() const;
    // Whether the value has no decimals once trailing zeros are gone ("12,000" is whole).
    bool isWhole() const { return canonical().decimals == 0; }
    // e when the value is exactly 10^e ("100" 2, "1" 0, "0,01" -2); nothing otherwise.
    std::optional<int> powerOfTen() const;

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
};
