#include "core/practice/placevaluechart.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/mistake.h"

namespace {

using Cell = PlaceValueChart::Cell;
using Kind = PlaceValueChart::Kind;
using Operation = PlaceValueChart::Operation;
using Row = std::map<int, Cell>;  // place to cell

// From TM (place 7) down to m (place -6).
const std::array<const char*, 14> Headings = {"TM", "M", "HD", "TD", "D",  "H",  "T",
                                              "E",  "t", "h",  "d",  "td", "hd", "m"};
const std::array<const char*, 14> PlaceNames = {
    "tienmiljoenen",      "miljoenen",     "honderdduizendtallen",
    "tienduizendtallen",  "duizendtallen", "honderdtallen",
    "tientallen",         "eenheden",      "tienden",
    "honderdsten",        "duizendsten",   "tienduizendsten",
    "honderdduizendsten", "miljoensten"};

// The digits of a number as it is written: "0,05" is 0 at place 0, 0 at -1, 5 at -2.
Row writtenRow(const Decimal& number) {
    const Decimal d = number.canonical();
    QString digits = QString::number(static_cast<qulonglong>(d.units));
    if (digits.size() < d.decimals + 1)
        digits = QString(d.decimals + 1 - digits.size(), u'0') + digits;
    Row row;
    const bool zero = d.units == 0;
    bool leading = !zero;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int place = int(digits.size() - 1 - i) - d.decimals;
        const int digit = digits[i].unicode() - '0';
        if (digit != 0) leading = false;
        row[place] = {leading ? Kind::LeadingZero : Kind::Digit, digit};
    }
    return row;
}

// The number times 10^places, exactly.
Decimal shifted(const Decimal& number, int places) {
    Decimal d = number;
    for (; places > 0; --places) d.units *= 10;
    d.decimals -= places;
    return d;
}

int digitAt(const Row& row, int place) {
    const auto it = row.find(place);
    return it == row.end() ? 0 : it->second.digit;
}

bool has(const Row& row, int place) { return row.find(place) != row.end(); }

QString places(int count) {
    return count == 1 ? QStringLiteral("1 plaats") : QStringLiteral("%1 plaatsen").arg(count);
}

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

std::optional<Operation> operationOf(const QString& symbol) {
    if (symbol == QLatin1String("+")) return Operation::Plus;
    if (symbol == QLatin1String("-")) return Operation::Minus;
    if (symbol == QLatin1String("x")) return Operation::Times;
    if (symbol == QLatin1String(":")) return Operation::DividedBy;
    return std::nullopt;
}

// A power of ten as the game writes it: 2 "100", -2 "0,01".
QString powerText(int power) {
    if (power >= 0) return QStringLiteral("1") + QString(power, u'0');
    return QStringLiteral("0,") + QString(-power - 1, u'0') + QStringLiteral("1");
}

// The signed places a choice moves the digits, for x and : with a power of ten.
std::optional<int> movedPlaces(const QString& operation, const QString& number) {
    const std::optional<Decimal> factor = Decimal::parse(number);
    if (!factor) return std::nullopt;
    const std::optional<int> power = factor->powerOfTen();
    if (!power) return std::nullopt;
    if (operation == QLatin1String("x")) return *power;
    if (operation == QLatin1String(":")) return -*power;
    return std::nullopt;
}

// x and : : every significant digit of the first number moves `shift` places; the result's
// own digits are those moved ones, zeros the shift brought in, and a 0 before the comma.
// Returns whether zeros moved behind the comma at the end, where they are not written.
bool layOutShift(PlaceValueChart& chart, const Row& first, const Row& result) {
    Row top = first;
    Row bottom;
    // Nought stays nought: it has no digit that moves.
    const bool zero = first.size() == 1 && first.begin()->second.digit == 0;
    std::set<int> moved;
    if (!zero)
        for (const auto& [place, cell] : first)
            if (cell.kind == Kind::Digit) moved.insert(place + chart.shift);
    for (const auto& [place, cell] : result) {
        if (zero || moved.count(place))
            bottom[place] = {Kind::Digit, cell.digit};
        else if (cell.kind == Kind::LeadingZero)
            // The 0 before the comma, and zeros after it the shift left empty (0,0045).
            bottom[place] = {
                place == 0 || (has(first, place) && first.at(place).kind == Kind::LeadingZero)
                    ? Kind::LeadingZero
                    : Kind::NewZero,
                0};
        else
            bottom[place] = {Kind::NewZero, cell.digit};
    }
    std::set<int> all;
    for (const auto& [place, cell] : top) all.insert(place);
    for (const auto& [place, cell] : bottom) all.insert(place);
    all.insert(0);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        PlaceValueChart::Column column;
        column.place = *it;
        if (has(top, *it)) column.first = top.at(*it);
        if (has(bottom, *it)) column.result = bottom.at(*it);
        chart.columns.append(column);
    }
    return std::any_of(moved.begin(), moved.end(), [&](int place) { return !has(bottom, place); });
}

// + and - : the digits stay where they are; the places that differ are marked, and a place a
// row leaves empty between its digits and a changed place reads as 0.
void layOutChange(PlaceValueChart& chart, const Row& first, const Row& result) {
    std::set<int> all{0, chart.shift};
    for (const auto& [place, cell] : first) all.insert(place);
    for (const auto& [place, cell] : result) all.insert(place);
    std::set<int> changed;
    for (int place : all)
        if (digitAt(first, place) != digitAt(result, place)) changed.insert(place);
    const auto filled = [&changed](Row row) {
        if (changed.empty()) return row;
        const int low = std::min(row.begin()->first, *changed.begin());
        const int high = std::max(row.rbegin()->first, *changed.rbegin());
        for (int place = low; place <= high; ++place)
            if (!has(row, place)) row[place] = {Kind::FillZero, 0};
        return row;
    };
    const Row top = filled(first);
    const Row bottom = filled(result);
    for (const auto& [place, cell] : top) all.insert(place);
    for (const auto& [place, cell] : bottom) all.insert(place);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        PlaceValueChart::Column column;
        column.place = *it;
        if (has(top, *it)) column.first = top.at(*it);
        if (has(bottom, *it)) column.result = bottom.at(*it);
        column.changed = changed.count(*it) > 0;
        chart.columns.append(column);
    }
}

QStringList shiftSentences(const PlaceValueChart& chart, const QString& factor, bool dropped) {
    QStringList sentences;
    const QString opening = operationWord(chart.operation) + QLatin1Char(' ') + factor;
    const int power = chart.operation == Operation::Times ? chart.shift : -chart.shift;
    QString what;
    if (chart.shift == 0)
        what = QStringLiteral("elk cijfer blijft op zijn plaats.");
    else
        what = QStringLiteral("elk cijfer schuift %1 %2.")
                   .arg(places(std::abs(chart.shift)), sideOf(chart.shift));
    if (power < 0) {
        // x 0,1 and : 0,1 read more easily as their partner with a whole number.
        const QString partner = chart.operation == Operation::Times
                                    ? QStringLiteral("gedeeld door ")
                                    : QStringLiteral("keer ");
        sentences << opening + QStringLiteral(" is hetzelfde als ") + partner + powerText(-power) +
                         QStringLiteral(": ") + what;
    } else {
        sentences << opening + QStringLiteral(": ") + what;
    }
    bool brought = false;
    bool leading = false;
    for (const PlaceValueChart::Column& column : chart.columns) {
        brought |= column.result.kind == Kind::NewZero;
        leading |= column.place == 0 && column.result.kind == Kind::LeadingZero &&
                   column.first.kind != Kind::LeadingZero;
    }
    if (brought)
        sentences << QStringLiteral("Op een lege plaats tussen de cijfers en de komma komt een 0.");
    if (leading)
        sentences << QStringLiteral("Voor de komma staat nu niets meer: daar schrijf je een 0.");
    if (dropped)
        sentences << QStringLiteral("Nullen aan het eind achter de komma schrijf je niet op.");
    return sentences;
}

QStringList changeSentences(const PlaceValueChart& chart, const QString& factor) {
    const bool plus = chart.operation == Operation::Plus;
    const QString opening = operationWord(chart.operation) + QLatin1Char(' ') + factor;
    const QString bigger = plus ? QStringLiteral("groter") : QStringLiteral("kleiner");
    const QString place = PlaceValueChart::placeName(chart.shift);
    int changed = 0;
    for (const PlaceValueChart::Column& column : chart.columns) changed += column.changed;
    if (changed <= 1)
        return {opening +
                QStringLiteral(": alleen het cijfer van de %1 wordt 1 %2.").arg(place, bigger)};
    return {opening + QStringLiteral(": het cijfer van de %1 wordt 1 %2.").arg(place, bigger),
            plus ? QStringLiteral("Was het een 9? Dan wordt het 0, en het cijfer links ervan "
                                  "wordt 1 groter.")
                 : QStringLiteral("Was het een 0? Dan wordt het 9, en het cijfer links ervan "
                                  "wordt 1 kleiner.")};
}

// What a known kind of mistake says about the child's own choice.
QString aboutChoice(const PlaceValueChart& chart, const Exercise& exercise,
                    const QString& chosenOperation, const QString& chosenNumber) {
    const std::optional<Mistake> mistake = Mistakes::of(exercise, chosenOperation, chosenNumber);
    if (!mistake) return QString();
    const std::optional<Operation> chosen = operationOf(chosenOperation);
    const std::optional<Decimal> number = Decimal::parse(chosenNumber);
    const std::optional<int> power = number ? number->powerOfTen() : std::nullopt;
    if (!chosen || !power) return QString();
    const QString choice = chosenOperation + QLatin1Char(' ') + chosenNumber;
    const bool bigger = chart.moves() ? chart.shift >= 0 : chart.operation == Operation::Plus;
    const QString result = chart.result;
    const QString first = chart.first;
    if (chart.moves()) {
        const std::optional<int> got = movedPlaces(chosenOperation, chosenNumber);
        const int want = chart.shift;
        const QString amount = got && std::abs(*got) > std::abs(want) ? QStringLiteral("te veel")
                                                                      : QStringLiteral("te weinig");
        switch (*mistake) {
            case Mistake::WrongDirection: {
                const bool wholeFactors =
                    *power >= 1 && Decimal::parse(exercise.factor)->powerOfTen().value_or(0) >= 1;
                if (wholeFactors)
                    return QStringLiteral(
                        "Jij schoof de andere kant op. Keer maakt groter, gedeeld "
                        "door maakt kleiner.");
                return QStringLiteral(
                           "Jij schoof de andere kant op. %1 %2 maakt %3, maar %4 is "
                           "%5 dan %6.")
                    .arg(operationWord(*chosen), chosenNumber,
                         want > 0 ? QStringLiteral("kleiner") : QStringLiteral("groter"), result,
                         want > 0 ? QStringLiteral("groter") : QStringLiteral("kleiner"), first);
            }
            case Mistake::PowerOff:
                return QStringLiteral("Jij schoof 1 plaats %1.").arg(amount);
            case Mistake::Both:
                return QStringLiteral("Jij schoof de andere kant op, en ook nog 1 plaats %1.")
                    .arg(amount);
            case Mistake::AddSubForMulDiv:
                return QStringLiteral(
                           "Jij koos %1. Maar hier schuift elk cijfer, en dat doen "
                           "keer en gedeeld door.")
                    .arg(choice);
            case Mistake::Other:
                break;
        }
        return QString();
    }
    const QString wanted = PlaceValueChart::placeName(chart.shift);
    const QString got = PlaceValueChart::placeName(*power);
    switch (*mistake) {
        case Mistake::WrongDirection:
            return bigger
                       ? QStringLiteral("Jij koos min, maar %1 is groter dan %2: dan is het plus.")
                             .arg(result, first)
                       : QStringLiteral("Jij koos plus, maar %1 is kleiner dan %2: dan is het min.")
                             .arg(result, first);
        case Mistake::PowerOff:
            if (got.isEmpty()) return QString();
            return QStringLiteral(
                       "Jij koos %1: dat verandert het cijfer van de %2, niet dat van de %3.")
                .arg(choice, got, wanted);
        case Mistake::Both:
            if (got.isEmpty()) return QString();
            return QStringLiteral(
                       "Jij koos %1: dat maakt %2, bij de %3. Hier wordt het %4, bij de %5.")
                .arg(choice, bigger ? QStringLiteral("kleiner") : QStringLiteral("groter"), got,
                     bigger ? QStringLiteral("groter") : QStringLiteral("kleiner"), wanted);
        case Mistake::AddSubForMulDiv:
            break;
        case Mistake::Other:
            // x or : where + or - was meant: not one of the kinds the history counts, but the
            // chart shows plainly what went wrong.
            if (*chosen == Operation::Times || *chosen == Operation::DividedBy)
                return (bigger ? QStringLiteral("Jij koos %1: dan schuift elk cijfer. Hier schuift "
                                                "niets, er komt alleen %2 bij.")
                               : QStringLiteral("Jij koos %1: dan schuift elk cijfer. Hier schuift "
                                                "niets, er gaat alleen %2 af."))
                    .arg(choice, exercise.factor);
            break;
    }
    return QString();
}

}  // namespace

std::optional<PlaceValueChart> PlaceValueChart::of(const Exercise& exercise,
                                                   const QString& chosenOperation,
                                                   const QString& chosenNumber) {
    const std::optional<Operation> operation = operationOf(exercise.operation);
    const std::optional<Decimal> first = Decimal::parse(exercise.firstNumber);
    const std::optional<Decimal> factor = Decimal::parse(exercise.factor);
    const std::optional<Decimal> result = Decimal::parse(exercise.result);
    if (!operation || !first || !factor || !result) return std::nullopt;
    if (first->units < 0 || result->units < 0) return std::nullopt;
    const std::optional<int> power = factor->powerOfTen();
    if (!power) return std::nullopt;
    const QString drawnNumber = exercise.factor;
    PlaceValueChart chart;
    chart.operation = *operation;
    chart.shift = *operation == Operation::DividedBy ? -*power : *power;
    const bool isTrue = chart.moves()                   ? shifted(*first, chart.shift) == *result
                        : *operation == Operation::Plus ? *first + *factor == *result
                                                        : *result + *factor == *first;
    // Only a true sum is drawn: a chart of a false one would teach the wrong thing.
    if (!isTrue) return std::nullopt;
    chart.first = exercise.firstNumber;
    chart.result = exercise.result;
    chart.sum = exercise.firstNumber + QLatin1Char(' ') + exercise.operation + QLatin1Char(' ') +
                drawnNumber + QStringLiteral(" = ") + exercise.result;
    const Row top = writtenRow(*first);
    const Row bottom = writtenRow(*result);
    const bool dropped = chart.moves() && layOutShift(chart, top, bottom);
    if (!chart.moves()) layOutChange(chart, top, bottom);
    if (chart.columns.first().place > HighestPlace || chart.columns.last().place < LowestPlace)
        return std::nullopt;
    chart.sentences = chart.moves() ? shiftSentences(chart, drawnNumber, dropped)
                                    : changeSentences(chart, drawnNumber);
    chart.choiceSentence = aboutChoice(chart, exercise, chosenOperation, chosenNumber);
    return chart;
}

QStringList PlaceValueChart::allSentences() const {
    QStringList all = sentences;
    if (!choiceSentence.isEmpty()) all << choiceSentence;
    return all;
}

QString PlaceValueChart::accessibleName() const {
    return QStringLiteral("Positieschema: %1 wordt %2.").arg(first, result);
}

QString PlaceValueChart::accessibleDescription() const {
    if (moves()) {
        if (shift == 0) return QStringLiteral("Elk cijfer blijft op zijn plaats.");
        return QStringLiteral("Elk cijfer schuift %1 %2.")
            .arg(places(std::abs(shift)), sideOf(shift));
    }
    QStringList parts;
    for (const Column& column : columns)
        if (column.changed)
            parts << QStringLiteral("Bij de %1 wordt %2 een %3.")
                         .arg(placeName(column.place))
                         .arg(column.first.digit)
                         .arg(column.result.digit);
    return parts.join(QLatin1Char(' '));
}

QString PlaceValueChart::heading(int place) {
    if (place > HighestPlace || place < LowestPlace) return QString();
    return QLatin1String(Headings[size_t(HighestPlace - place)]);
}

QString PlaceValueChart::placeName(int place) {
    if (place > HighestPlace || place < LowestPlace) return QString();
    return QLatin1String(PlaceNames[size_t(HighestPlace - place)]);
}
