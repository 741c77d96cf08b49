#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Exercise;

// A conversion laid out on the chart of units that Dutch schools draw for measuring: one column
// per unit (km hm dam m dm cm mm), the first number written with its units digit under its
// unit, the result read off under the other unit. The amount stays what it is, so every digit
// keeps its column; what changes is the unit whose column holds the units digit, and with it
// the places of the digits in the number. Says so in sentences a child reads, and one more about
// the child's own choice when it was wrong.
struct UnitChart {
    enum class Kind {
        Empty,
        Digit,        // a digit of the number as written
        LeadingZero,  // a 0 the number is written with before its first digit (0,035)
        NewZero,      // a 0 of the result on a place where the first number shows nothing
        DroppedZero,  // a 0 of the first number after the result's comma at the end: left out
    };

    struct Cell {
        Kind kind = Kind::Empty;
        int digit = 0;
        bool shown() const { return kind != Kind::Empty; }
        bool written() const { return shown() && kind != Kind::DroppedZero; }
    };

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
