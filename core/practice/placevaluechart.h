#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Exercise;

// A sum laid out on a place-value chart (positieschema), the way Dutch schools teach it: one
// column per place, the comma fixed between E and t, the first number above the result. It says
// how the digits move (x and :) or which digit changes (+ and -), in sentences a child reads,
// and, for a wrong choice of a known kind, one more sentence about that choice.
struct PlaceValueChart {
    // What a cell of the chart holds.
    enum class Kind {
        Empty,
        Digit,        // a digit of the number as written
        LeadingZero,  // the 0 before the comma of a number below 1, and the zeros after the
                      // comma that stand before its first digit (0,05)
        NewZero,      // a zero of the result that the shift brings in (4500, 0,0045)
        FillZero,     // an empty place as 0, so that + and - show what changes there (84,00)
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
    // the chart shows besides (zeros brought in, a carried 1) or what it cannot show: zeros
    // that moved behind the comma at the end (4500 : 100 = 45) are not written, so they have no
    // column.
    QStringList sentences;
    // About the child's own choice, when it is a known kind of mistake; empty otherwise.
    QString choiceSentence;

    // The sum of a valid exercise as drawn; nothing for texts that are no sum of the game.
    // The choice is the child's ("?" when none), for the sentence about it.
    static std::optional<PlaceValueChart> of(const Exercise& exercise,
                                             const QString& chosenOperation = QString(),
                                             const QString& chosenNumber = QString());

    bool moves() const {
        return operation == Operation::Times || operation == Operation::DividedBy;
    }
    bool hasDecimals() const { return !columns.isEmpty() && columns.last().place < 0; }
    // Every sentence, the one about the choice last.
    QStringList allSentences() const;
    // For a screen reader: "Positieschema: 45,6 wordt 0,456."
    QString accessibleName() const;
    // What the chart shows, in words: "Elk cijfer schuift 2 plaatsen naar rechts."
    QString accessibleDescription() const;

    // The heading of a place: "E", "T", "HD", "t", "td" ...; empty beyond the game's range.
    static QString heading(int place);
    // The name of a place in a sentence: "eenheden", "tientallen", "honderdsten" ...
    static QString placeName(int place);
    static constexpr int HighestPlace = 7;  // TM: 100 x 100000
    static constexpr int LowestPlace = -6;  // m: 0,001 x 0,001
};
