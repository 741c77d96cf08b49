/*
 * Turns a chart that is already laid out into Dutch sentences for a child or a screen reader. The
 * chart's operation decides the path: x and : are told as digits that move by chart.shift places,
 * + and - as digits that change, with a carried or exchanged 1. PlaceValueChart::of calls about
 * and aboutChoice once the columns are filled, because the wording is read from cell kinds and
 * digits, not worked out again. The functions keep no state and change nothing in the chart.
 */
#include "core/practice/placevaluesentences.h"

#include <QList>
#include <algorithm>
#include <cstdlib>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/numbertext.h"
#include "core/practice/placevaluechart.h"

namespace {

using Kind = PlaceValueChart::Kind;
using Operation = PlaceValueChart::Operation;

// Expects a count of 1 or more: callers pass the absolute value of a shift and deal with a shift
// of 0 in a sentence of its own.
QString places(int count) {
    return count == 1 ? QStringLiteral("1 plaats") : QStringLiteral("%1 plaatsen").arg(count);
}

// A shift of 0 would read as "naar rechts", so callers sort that case out first.
QString sideOf(int shift) {
    return shift > 0 ? QStringLiteral("naar links") : QStringLiteral("naar rechts");
}

QString operationWord(Operation operation) {
    switch (operation) {
        case Operation::Plus:
            return QStringLiteral("Plus");
        case Operation::Minus:
            return QStringLiteral("Min");
        case Operation::Times:
            return QStringLiteral("Keer");
        case Operation::DividedBy:
            break;
    }
    return QStringLiteral("Gedeeld door");
}

// A power of ten as the game writes it: 2 "100", -2 "0,01".
QString powerText(int power) {
    // The 1 after the comma takes one place itself, hence one zero fewer than the power: -1 gives
    // "0,1" and -3 gives "0,001", while 0 gives a plain "1".
    if (power >= 0) return QStringLiteral("1") + QString(power, u'0');
    return QStringLiteral("0,") + QString(-power - 1, u'0') + QStringLiteral("1");
}

// "de tienden", "de tientallen en de eenheden", "de tienden, de honderdsten en de duizendsten".
QString placeList(const QList<int>& placesHighFirst) {
    QStringList names;
    for (int place : placesHighFirst)
        names << QStringLiteral("de ") + PlaceValueChart::placeName(place);
    // An empty list gives an empty text and a single name stands without "en"; takeLast below
    // needs at least one name.
    if (names.size() <= 1) return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" en ") + last;
}

// Looks at the digits in the cells, so zeros filled in or written before the first digit do not
// make a number count as more than nought.
bool firstIsZero(const PlaceValueChart& chart) {
    for (const PlaceValueChart::Column& c : chart.columns)
        if (c.first.shown() && c.first.digit != 0) return false;
    return true;
}

// The result as the chart shows it, the zeros left out at the end included: "7,0000".
QString shownResult(const PlaceValueChart& chart) {
    QString text;
    for (const PlaceValueChart::Column& c : chart.columns) {
        // Columns run from high to low, so the comma goes in just before the tenths, and only when
        // a digit already stands in front of it. Dropped zeros count as shown: 70000 : 10000 has a
        // 7 at place 0 and dropped zeros at -1 to -4, which gives "7,0000".
        if (c.place == -1 && !text.isEmpty()) text += u',';
        if (c.result.shown()) text += QString::number(c.result.digit);
    }
    return text;
}

QStringList shiftSentences(const PlaceValueChart& chart, const QString& factor) {
    if (firstIsZero(chart)) return {QStringLiteral("0 blijft 0, bij keer en bij gedeeld door.")};
    // Undoes the sign change that PlaceValueChart::of makes for division, which gives back the
    // power of ten of the factor itself. Both : 100 and x 0,01 have shift -2, but here the first
    // gives 2 and the second -2, so only the second gets the "is hetzelfde als" part.
    const int power = chart.operation == Operation::Times ? chart.shift : -chart.shift;
    QString opening =
        operationWord(chart.operation) + QLatin1Char(' ') + PlaceValueSentences::numberText(factor);
    if (power < 0) {
        // x 0,1 and : 0,1 read more easily as their partner with a whole number.
        opening += chart.operation == Operation::Times
                       ? QStringLiteral(" is hetzelfde als gedeeld door ")
                       : QStringLiteral(" is hetzelfde als keer ");
        // The partner has the opposite power and the opposite operation: x 0,01 has power -2 and
        // becomes "gedeeld door 100".
        opening += PlaceValueSentences::numberText(powerText(-power));
    }
    QStringList sentences;
    const int count = std::abs(chart.shift);
    // The count is 0 only for x 1 and : 1. With decimals in the chart the sentence also names the
    // way the comma seems to go, which is the opposite side, hence sideOf with the negated shift.
    if (count == 0)
        sentences << opening + QStringLiteral(": elk cijfer blijft op zijn plaats.");
    else if (chart.hasDecimals())
        // Many classrooms say the comma moves; the chart keeps it still and moves the digits.
        sentences << opening + QStringLiteral(
                                   ": de komma blijft staan, elk cijfer schuift %1 %2. (Het "
                                   "lijkt alsof de komma %1 %3 gaat.)")
                                   .arg(places(count), sideOf(chart.shift), sideOf(-chart.shift));
    else
        sentences << opening + QStringLiteral(": elk cijfer schuift %1 %2.")
                                   .arg(places(count), sideOf(chart.shift));

    // Filled in column order, so highest place first, as placeList expects.
    QList<int> emptied;
    bool beforeComma = false;
    bool dropped = false;
    // Tells two kinds of new zero at place 0 apart. In 4,5 : 10 = 0,45 no other digit stands
    // before the comma, so that zero gets the sentence about the comma; in 4,5 x 1000 = 4500 the 4
    // at place 3 makes this false, and the units join the tens in the list of emptied places.
    const bool belowOne = std::none_of(
        chart.columns.begin(), chart.columns.end(), [](const PlaceValueChart::Column& c) {
            return c.place >= 0 && c.result.written() && c.result.digit != 0;
        });
    for (const PlaceValueChart::Column& c : chart.columns) {
        // Must come before the continue below, which skips every cell that is not a new zero,
        // dropped zeros included.
        dropped |= c.result.kind == Kind::DroppedZero;
        if (c.result.kind != Kind::NewZero) continue;
        if (c.place == 0 && belowOne)
            beforeComma = true;
        else
            emptied << c.place;
    }
    // Both this sentence and the next can appear: 4,5 : 1000 = 0,0045 has new zeros at the tenths
    // and hundredths, listed here, and one before the comma, told below.
    if (!emptied.isEmpty())
        sentences << QStringLiteral(
                         "Bij %1 staat nu niets: daar schrijf je %2 0, zodat elk "
                         "cijfer op zijn plaats blijft.")
                         .arg(placeList(emptied), emptied.size() == 1
                                                      ? QStringLiteral("een")
                                                      : QStringLiteral("telkens een"));
    if (beforeComma)
        sentences << QStringLiteral("Voor de komma staat nu niets meer: daar schrijf je een 0.");
    if (dropped)
        sentences << QStringLiteral(
                         "%1 is hetzelfde als %2: nullen aan het eind achter de komma schrijf je "
                         "niet op.")
                         .arg(PlaceValueSentences::numberText(shownResult(chart)),
                              PlaceValueSentences::numberText(chart.result));
    return sentences;
}

// The pointer points into the chart's own list, so it holds only while that list is left alone.
// Null means the chart has no such column.
const PlaceValueChart::Column* columnAt(const PlaceValueChart& chart, int place) {
    for (const PlaceValueChart::Column& c : chart.columns)
        if (c.place == place) return &c;
    return nullptr;
}

QStringList changeSentences(const PlaceValueChart& chart, const QString& factor) {
    const bool plus = chart.operation == Operation::Plus;
    const QString opening =
        operationWord(chart.operation) + QLatin1Char(' ') + PlaceValueSentences::numberText(factor);
    const QString place = PlaceValueChart::placeName(chart.shift);
    // The places a 9 (+) or a 0 (-) passes the 1 on from, from the place of the factor up.
    QList<int> chain;
    // A place without a shown digit reads as 0. For + that ends the loop, since 0 is not 9. For -
    // it would go on, so the loop relies on a true sum with no negative result: the first number
    // is then at least as large as the factor and has a digit other than 0 at or above the
    // factor's place.
    for (int p = chart.shift;; ++p) {
        const PlaceValueChart::Column* c = columnAt(chart, p);
        const int digit = c && c->first.shown() ? c->first.digit : 0;
        if (digit != (plus ? 9 : 0)) break;
        // Prepending keeps the highest place first, both for placeList and for chain.first()
        // below.
        chain.prepend(p);
    }
    // No 9 or 0 in the way means one digit changes and nothing is passed on: 45,6 + 0,1 only makes
    // the tenths 1 larger.
    if (chain.isEmpty())
        return {opening +
                QStringLiteral(": alleen het cijfer van de %1 wordt 1 %2.")
                    .arg(place, plus ? QStringLiteral("groter") : QStringLiteral("kleiner"))};
    // The column left of the chain takes the carried 1 or gives the exchanged one. In 2000 - 1 the
    // chain is places 2, 1 and 0, so this is place 3, where the 2 becomes a 1.
    const int last = chain.first() + 1;
    const PlaceValueChart::Column* end = columnAt(chart, last);
    // A missing or empty cell counts as 0, so a number that grows a place still reads well: in 99
    // + 1 the hundreds go from 0 to 1.
    const int from = end && end->first.shown() ? end->first.digit : 0;
    const int to = end && end->result.shown() ? end->result.digit : 0;
    QStringList sentences;
    if (plus) {
        sentences << opening + QStringLiteral(": er komt 1 bij het cijfer van de %1.").arg(place);
        // With one place in the chain, "Daar" refers to the place named in the sentence before and
        // the receiving column is named. A longer chain lists its places instead, because the 1
        // then passes through several columns.
        if (chain.size() == 1)
            sentences << QStringLiteral(
                             "Daar staat een 9: 9 + 1 = 10. Daar komt een 0, en de 1 "
                             "gaat naar %1.")
                             .arg(placeList({last}));
        else
            sentences << QStringLiteral(
                             "Bij %1 staat een 9: 9 + 1 = 10. Daar komt telkens een "
                             "0, en de 1 gaat naar het cijfer links ervan.")
                             .arg(placeList(chain));
    } else {
        sentences << opening +
                         QStringLiteral(": er gaat 1 af van het cijfer van de %1.").arg(place);
        if (chain.size() == 1)
            sentences << QStringLiteral(
                             "Daar staat een 0: je wisselt 1 van %1 in voor 10, en "
                             "10 - 1 = 9.")
                             .arg(placeList({last}));
        else
            sentences << QStringLiteral(
                             "Bij %1 staat een 0: je wisselt telkens 1 van het cijfer "
                             "links ervan in voor 10. Daar komt een 9.")
                             .arg(placeList(chain));
    }
    sentences
        << QStringLiteral("Bij %1 wordt de %2 een %3.").arg(placeList({last})).arg(from).arg(to);
    return sentences;
}

// What a choice does to the first number, in value.
QString whatItDoes(const QString& operation, const QString& number, int power, bool firstZero) {
    const QString amount = PlaceValueSentences::numberText(number);
    if (operation == QLatin1String("+")) return QStringLiteral("dan komt er %1 bij.").arg(amount);
    if (operation == QLatin1String("-")) return QStringLiteral("dan gaat er %1 af.").arg(amount);
    // Comes after + and -, because adding to nought does change it; only x and : leave it as it
    // is.
    if (firstZero) return QStringLiteral("0 blijft 0, bij keer en bij gedeeld door.");
    // The power belongs to the chosen number; dividing turns it round, so x 0,1 and : 10 both give
    // -1.
    const int shift = operation == QLatin1String("x") ? power : -power;
    if (shift == 0) return QStringLiteral("dan blijft het getal hetzelfde.");
    return QStringLiteral("dan schuift elk cijfer %1 %2.")
        .arg(places(std::abs(shift)), sideOf(shift));
}

// What this sum needed, in value.
QString whatWasNeeded(const PlaceValueChart& chart, const QString& factor) {
    const QString amount = PlaceValueSentences::numberText(factor);
    switch (chart.operation) {
        case Operation::Plus:
            return QStringLiteral("Hier komt er %1 bij.").arg(amount);
        case Operation::Minus:
            return QStringLiteral("Hier gaat er %1 af.").arg(amount);
        case Operation::Times:
        case Operation::DividedBy:
            break;
    }
    // Times and divided by share this part, since chart.shift already holds the direction for
    // both.
    if (chart.shift == 0 || firstIsZero(chart))
        return QStringLiteral("Hier blijft het getal hetzelfde.");
    return QStringLiteral("Hier schuift elk cijfer %1 %2.")
        .arg(places(std::abs(chart.shift)), sideOf(chart.shift));
}

int compare(const Decimal& a, const Decimal& b) {
    // Adds b with its units negated, so the sign of the units of the sum tells which number is
    // larger, and 0 means equal in value.
    const Decimal difference = a + Decimal{-b.units, b.decimals};
    return difference.units > 0 ? 1 : difference.units < 0 ? -1 : 0;
}

}  // namespace

namespace PlaceValueSentences {

QStringList about(const PlaceValueChart& chart, const QString& factor) {
    return chart.moves() ? shiftSentences(chart, factor) : changeSentences(chart, factor);
}

QString aboutChoice(const PlaceValueChart& chart, const Exercise& exercise,
                    const QString& chosenOperation, const QString& chosenNumber) {
    const bool known =
        chosenOperation == QLatin1String("+") || chosenOperation == QLatin1String("-") ||
        chosenOperation == QLatin1String("x") || chosenOperation == QLatin1String(":");
    const std::optional<Decimal> number = Decimal::parse(chosenNumber);
    const std::optional<int> power = number ? number->powerOfTen() : std::nullopt;
    const std::optional<Decimal> first = Decimal::parse(exercise.firstNumber);
    // The number must be a power of ten, because the sentences below count places. Anything else,
    // such as the "?" of no choice, gives an empty text, which allSentences leaves out.
    if (!known || !power || !first) return QString();
    if (Judgement::IsRight(exercise, chosenOperation, chosenNumber)) return QString();
    const QString choice = chosenOperation + QLatin1Char(' ') + numberText(chosenNumber);
    const QString needed = whatWasNeeded(chart, exercise.factor);
    const bool firstZero = first->units == 0;
    const bool chosenMoves =
        chosenOperation == QLatin1String("x") || chosenOperation == QLatin1String(":");
    // Only when choice and sum both move the digits of a number other than nought can the two
    // shifts be compared. Other cases fall through to the sentences below.
    if (chosenMoves && chart.moves() && !firstZero) {
        const int got = chosenOperation == QLatin1String("x") ? *power : -*power;
        const int want = chart.shift;
        // Different signs mean opposite directions. For 45,6 : 100 with the choice x 100, got is 2
        // and want is -2: "keer 100 maakt 45,6 groter, maar 0,456 is kleiner dan 45,6".
        if (got != 0 && want != 0 && (got > 0) != (want > 0)) {
            // The wrong way: said with this sum's own numbers, since x 0,1 makes smaller too.
            const QString word = chosenOperation == QLatin1String("x")
                                     ? QStringLiteral("keer")
                                     : QStringLiteral("gedeeld door");
            const QString firstText = numberText(chart.first);
            return QStringLiteral(
                       "Je schoof de verkeerde kant op: %1 %2 maakt %3 %4, maar %5 is "
                       "%6 dan %3.")
                .arg(word, numberText(chosenNumber), firstText,
                     got > 0 ? QStringLiteral("groter") : QStringLiteral("kleiner"),
                     numberText(chart.result),
                     want > 0 ? QStringLiteral("groter") : QStringLiteral("kleiner"));
        }
        // Same direction, wrong distance, so the side is named once. The word "maar" goes with the
        // smaller distance: for 45,6 : 100, the choice : 10 moves "maar 1 plaats" where 2 are
        // needed, while : 1000 moves 3 where it should be "maar 2 plaatsen". A shift of 0 on
        // either side goes to the last sentence instead.
        if (got != 0 && want != 0) {
            const QString form =
                std::abs(got) < std::abs(want)
                    ? QStringLiteral(
                          "Je koos %1: dan schuift elk cijfer maar %2 %3. Hier moet het %4.")
                    : QStringLiteral(
                          "Je koos %1: dan schuift elk cijfer %2 %3. Hier moet het maar %4.");
            return form.arg(choice, places(std::abs(got)), sideOf(got), places(std::abs(want)));
        }
    }
    // Taking away more than there is gets its own answer, whatever the sum's operation: 4,5 with
    // the choice - 10 gives "4,5 - 10 kan niet". Equal amounts are left to the last sentence,
    // since their difference is simply 0.
    if (chosenOperation == QLatin1String("-") && compare(*number, *first) > 0) {
        const QString firstText = numberText(exercise.firstNumber);
        const QString amount = numberText(chosenNumber);
        return QStringLiteral("Je koos %1, maar %2 - %3 kan niet: %3 is meer dan %2. %4")
            .arg(choice, firstText, amount, needed);
    }
    // The general form puts effect and need side by side: 45,6 : 100 with the choice + 1 says that
    // 1 is added, then that each digit moves 2 places to the right.
    return QStringLiteral("Je koos %1: %2 %3")
        .arg(choice, whatItDoes(chosenOperation, chosenNumber, *power, firstZero), needed);
}

QString description(const PlaceValueChart& chart) {
    if (chart.moves()) {
        // Nought is tested before the shift, because its zero does not move however large the
        // shift is.
        if (firstIsZero(chart)) return QStringLiteral("0 blijft 0.");
        if (chart.shift == 0) return QStringLiteral("Elk cijfer blijft op zijn plaats.");
        return QStringLiteral("Elk cijfer schuift %1 %2.")
            .arg(places(std::abs(chart.shift)), sideOf(chart.shift));
    }
    // One sentence for each changed column, highest place first: 4,95 + 0,1 = 5,05 gives the units
    // from 4 to 5, then the tenths from 9 to 0.
    QStringList parts;
    for (const PlaceValueChart::Column& column : chart.columns)
        if (column.changed)
            parts << QStringLiteral("Bij de %1 wordt %2 een %3.")
                         .arg(PlaceValueChart::placeName(column.place))
                         .arg(column.first.digit)
                         .arg(column.result.digit);
    return parts.join(QLatin1Char(' '));
}

// For showing only: the grouping spaces do not read back as a number, so aboutChoice parses the
// raw texts and groups them only when it builds a sentence.
QString numberText(const QString& number) { return GroupThousands(number); }

}  // namespace PlaceValueSentences
