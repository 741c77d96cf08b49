#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Exercise;

// A sum laid out on a place-value chart (positieschema), the way Dutch schools teach it: one
// column per place, the comma fixed between E and t, the first number above the result. It says
// how the digits move (x and :) or which digits change (+ and -), in sentences a child reads,
// and one more line about the child's own choice: what that choice does, and what was needed.
struct PlaceValueChart {
    // What a cell of the chart holds.
    enum class Kind {
        Empty,
        Digit,        // a digit of the number as written
        LeadingZero,  // the 0 before the comma of a number below 1, and the zeros after the
                      // comma that stand before its first digit (0,05)
        NewZero,      // a zero of the result on a place the shift left empty (4500, 0,0045),
                      // the 0 before the comma included (4,5 : 10 = 0,45)
        FillZero,     // an empty place as 0, so that + and - show what changes there (84,00)
        DroppedZero,  // a zero that moved behind the comma at the end: shown, then left out
                      // (70000 : 10000 = 7,0000 = 7)
    };

    struct Cell {
        Kind kind = Kind::Empty;
        int digit = 0;
        bool shown() const { return kind != Kind::Empty; }
        // Whether the digit belongs to the number as written.
        bool written() const {
            return kind == Kind::Digit || kind == Kind::LeadingZero || kind == Kind::NewZero;
        }
    };

    struct Column {
        int place = 0;  // 0 the units, 1 the tens, -1 the tenths ...
        Cell first;
        Cell result;
        bool changed = false;  // + and - : the digit is not the same in both rows
        // + : a carried 1 comes into this column; - : this column had a 0 and took 1 in
        // exchange from the column on its left. Drawn as a small 1 above the column.
        bool carry = false;
    };

    enum class Operation { Plus, Minus, Times, DividedBy };

    QString first;   // "45,6"
    QString result;  // "0,456"
    QString sum;     // "45,6 : 100 = 0,456", as the wrong-answer box writes it
    Operation operation = Operation::Times;
    // The place the digits move, for x and : (2 is two places to the left, -2 two to the right;
    // the same for x 0,01 and : 100); for + and - the place of the number added or taken away.
    int shift = 0;
    QList<Column> columns;  // highest place first; the comma stands after place 0
    // What happens, for the child: the first says what the operation does; the others add what
    // the chart shows besides (zeros brought in or left out, a carried or exchanged 1).
    QStringList sentences;
    // About the child's own choice: what it does and what this sum needed; empty when there
    // is no choice or it is right.
    QString choiceSentence;

    // The sum of a valid exercise as drawn; nothing for texts that are no sum of the game.
    // The choice is the child's ("?" when none), for the line about it.
    static std::optional<PlaceValueChart> of(const Exercise& exercise,
                                             const QString& chosenOperation = QString(),
                                             const QString& chosenNumber = QString());

    bool moves() const {
        return operation == Operation::Times || operation == Operation::DividedBy;
    }
    // Whether the chart draws the comma: some place after it is shown.
    bool hasDecimals() const { return !columns.isEmpty() && columns.last().place < 0; }
    // Whether one row shows something after the comma, so that the comma is written there.
    bool rowHasDecimals(bool first) const;
    bool hasCarries() const;
    // Every sentence, the one about the choice last.
    QStringList allSentences() const;
    // For a screen reader: "Positieschema: 45,6 wordt 0,456."
    QString accessibleName() const;
    // What the chart shows, in words: "Elk cijfer schuift 2 plaatsen naar rechts."
    QString accessibleDescription() const;

    // The heading of a place as schools write it: "E", "T", "HD", "t", "d"; the places beyond
    // those as their value ("10 000 000", "1/10 000"); empty beyond the game's range.
    static QString heading(int place);
    // Whether the heading is a written-out value, which needs a wider column.
    static bool wideHeading(int place);
    // The name of a place in a sentence: "eenheden", "tientallen", "honderdsten" ...
    static QString placeName(int place);
    static constexpr int HighestPlace = 7;  // 100 x 100000
    static constexpr int LowestPlace = -6;  // 0,001 x 0,001
};
