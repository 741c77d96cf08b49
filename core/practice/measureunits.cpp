/*
 * Builds the symbols and names of the metric units from prefix tables and a base per quantity, and
 * finds a unit back from its symbol. An index outside 0 to 6 gives an empty text. The reverse
 * lookups rebuild the symbols through the same functions, so the two directions cannot drift
 * apart.
 */
#include "core/practice/measureunits.h"

#include <array>

namespace MeasureUnits {

namespace {

// Both tables share Unit's index, and neighbours must stay a factor ten apart: MeasureGenerator
// turns an index difference into a power of ten.
constexpr std::array<const char*, Count> Prefixes = {"kilo", "hecto", "deca", "",
                                                     "deci", "centi", "milli"};
constexpr std::array<const char*, Count> Short = {"k", "h", "da", "", "d", "c", "m"};

QString baseName(Quantity quantity) {
    switch (quantity) {
        case Quantity::Length:
            return QStringLiteral("meter");
        case Quantity::Mass:
            return QStringLiteral("gram");
        case Quantity::Capacity:
            break;
    }
    return QStringLiteral("liter");
}

bool valid(int index) { return index >= 0 && index < Count; }

}  // namespace

QList<Quantity> quantities() { return {Quantity::Length, Quantity::Mass, Quantity::Capacity}; }

QString baseSymbol(Quantity quantity) {
    switch (quantity) {
        case Quantity::Length:
            return QStringLiteral("m");
        case Quantity::Mass:
            return QStringLiteral("g");
        case Quantity::Capacity:
            break;
    }
    return QStringLiteral("l");
}

QString symbol(Quantity quantity, int index) {
    if (!valid(index)) return QString();
    return QLatin1String(Short[size_t(index)]) + baseSymbol(quantity);
}

QString name(Quantity quantity, int index) {
    if (!valid(index)) return QString();
    return QLatin1String(Prefixes[size_t(index)]) + baseName(quantity);
}

std::optional<Quantity> quantityOfBase(const QString& text) {
    for (const Quantity q : quantities())
        if (baseSymbol(q) == text) return q;
    return std::nullopt;
}

// The whole symbol must match, case included. No two units share one, so the search order does not
// matter.
std::optional<Unit> find(const QString& text) {
    for (const Quantity q : quantities())
        for (int i = 0; i < Count; ++i)
            if (symbol(q, i) == text) return Unit{q, i};
    return std::nullopt;
}

}  // namespace MeasureUnits
