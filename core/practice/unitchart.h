#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/practice/placevaluechart.h"

struct Exercise;

// A conversion laid out on the chart of units that Dutch schools draw for measuring: one column
// per unit (km hm dam m dm cm mm), the first number written with its units digit under its
// unit, the result read off under the other unit. The amount stays what it is, so every digit
// keeps its column; what changes is the unit whose column holds the units digit, and with it
// the places of the digits in the number. Says so in sentences a child reads, and one more about
// the child's own choice when it was wrong.
struct UnitChart {
    // The cells are those of the place-value chart: a digit as written, a leading 0 (0,035), a
    // new 0 of the result where the first number shows nothing, and a dropped 0 of the first
    // number that the result no longer writes (3,500 km is 3,5 km).
    using Kind = PlaceValueChart::Kind;
    using Cell = PlaceValueChart::Cell;

    struct Column {
        QString unit;   // "km"; empty for a place beyond the quantity's units
        int place = 0;  // 0 the smallest unit (mm), 6 the largest (km), -1 a tenth of mm ...
        Cell first;
        Cell result;
    };

    QString first;              // "3,5 km"
    QString result;             // "3500 m"
    QString sum;                // "3,5 km x 1000 = 3500 m", as the wrong-answer box writes it
    QString firstUnit;          // "km"
    QString resultUnit;         // "m"
    int steps = 0;              // between the units, 1 to 6
    bool toSmallerUnit = true;  // km to m: the number gets bigger
    QList<Column> columns;      // largest place first
    int firstUnitColumn = 0;    // the column of the first number's units digit
    int resultUnitColumn = 0;   // the column of the result's units digit
    QStringList sentences;
    // About the child's own choice when it was wrong: what it does and what was needed.
    QString choiceSentence;

    // The chart of a conversion (an exercise with units); nothing for any other exercise or for
    // texts that are no conversion of the game. The choice is the child's ("?" when none).
    static std::optional<UnitChart> of(const Exercise& exercise,
                                       const QString& chosenOperation = QString(),
                                       const QString& chosenNumber = QString());

    // Whether a row writes a comma: it shows a place after its units digit.
    bool rowHasComma(bool firstRow) const;
    QStringList allSentences() const;
    // For a screen reader: "Schema van de maten: 3,5 km is 3500 m."
    QString accessibleName() const;
    // What the chart shows, in words.
    QString accessibleDescription() const;
};
