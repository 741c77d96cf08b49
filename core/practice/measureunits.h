#pragma once

#include <QList>
#include <QString>
#include <optional>

// The metric units a child converts between, per quantity, from the largest down; each is a
// tenth of the one before it, as on the chart ("trap") schools draw: km hm dam m dm cm mm.
namespace MeasureUnits {

enum class Quantity { Length, Mass, Capacity };

constexpr int Count = 7;  // units per quantity

struct Unit {
    Quantity quantity = Quantity::Length;
    int index = 0;  // 0 the largest (km), 6 the smallest (mm)
};

QList<Quantity> quantities();
QString symbol(Quantity quantity, int index);  // "km", "dag", "ml"
QString name(Quantity quantity, int index);    // "kilometer", "decagram", "milliliter"
// The unit the others are named after: "m", "g", "l"; it names the quantity in skill keys.
QString baseSymbol(Quantity quantity);
std::optional<Quantity> quantityOfBase(const QString& symbol);
// The unit a symbol stands for; nothing for any other text.
std::optional<Unit> find(const QString& symbol);

}  // namespace MeasureUnits
