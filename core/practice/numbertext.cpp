#include "core/practice/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether the digits d1 d2 d3 ... with the first standing for 10^exponent make a finite double.
bool readsBack(const QByteArray& digits, int exponent) {
    const QByteArray text =
        digits.left(1) + '.' + digits.mid(1) + 'e' + QByteArray::number(exponent);
    double value = 0;
    const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
    return result.ec != std::errc::result_out_of_range;
}

// Rounds to the given number of significant digits and writes the result in plain decimal form.
QString plainDecimal(double value, int significantDigits) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0.0) return QStringLiteral("0");

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    // buffer looks like "-4.56000000000000e+00"
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    QByteArray digits;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
    if (digits == "0") return QStringLiteral("0");
    // Next to the largest double, rounding up can pass it, and the text would no longer read
    // back as a number: round down there instead. The last digit is not 0, so no borrow.
    if (exponent >= 308 && !readsBack(digits, exponent))
        digits.back() = static_cast<char>(digits.back() - 1);

    // The first digit stands for 10^exponent.
    QByteArray text;
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        text = "0," + QByteArray(-integerDigits, '0') + digits;
    } else if (integerDigits >= digits.size()) {
        text = digits + QByteArray(integerDigits - digits.size(), '0');
    } else {
        text = digits.left(integerDigits) + ',' + digits.mid(integerDigits);
    }
    if (negative) text.prepend('-');
    return QString::fromLatin1(text);
}

}  // namespace

QString NumberToText(double value) { return plainDecimal(value, 15); }

QString NumberToText(float value) { return plainDecimal(static_cast<double>(value), 7); }

double TextToNumber(const QString& text) {
    QString normal = text.trimmed();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normal.toDouble(&ok);  // QString::toDouble always reads the C form
    return ok ? value : 0.0;
}

QString GroupThousands(const QString& text) {
    constexpr qsizetype FirstGrouped = 5;  // "1000" reads at a glance, "10000" does not
    QString out;
    out.reserve(text.size() + text.size() / 3);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].isDigit()) ++end;
        // Digits right after a decimal comma are a fraction: they are never grouped.
        const bool fraction = i >= 2 && text[i - 1] == u',' && text[i - 2].isDigit();
        const qsizetype length = end - i;
        for (qsizetype k = 0; k < length; ++k) {
            if (!fraction && length >= FirstGrouped && k > 0 && (length - k) % 3 == 0)
                out += QChar(GroupSeparator);
            out += text[i + k];
        }
        i = end;
    }
    return out;
}
