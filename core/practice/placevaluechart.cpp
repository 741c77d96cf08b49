#include "core/practice/placevaluechart.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/placevaluesentences.h"

namespace {

using Cell = PlaceValueChart::Cell;
using Kind = PlaceValueChart::Kind;
using Operation = PlaceValueChart::Operation;
using Row = std::map<int, Cell>;  // place to cell

// From place 7 down to place -6. Schools head the columns E T H D TD HD M and t h d; the
// places beyond those are headed by their value, so that no heading is taken for another
// (m is the metre, and hd would differ from HD by a capital only).
const std::array<const char*, 14> Headings = {"10\u00A0000\u00A0000",
                                              "M",
                                              "HD",
                                              "TD",
                                              "D",
                                              "H",
                                              "T",
                                              "E",
                                              "t",
                                              "h",
                                              "d",
                                              "1/10\u00A0000",
                                              "1/100\u00A0000",
                                              "1/1\u00A0000\u00A0000"};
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

std::optional<Operation> operationOf(const QString& symbol) {
    if (symbol == QLatin1String("+")) return Operation::Plus;
    if (symbol == QLatin1String("-")) return Operation::Minus;
    if (symbol == QLatin1String("x")) return Operation::Times;
    if (symbol == QLatin1String(":")) return Operation::DividedBy;
    return std::nullopt;
}

void appendColumns(PlaceValueChart& chart, const Row& top, const Row& bottom, std::set<int> all) {
    for (const auto& [place, cell] : top) all.insert(place);
    for (const auto& [place, cell] : bottom) all.insert(place);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        PlaceValueChart::Column column;
        column.place = *it;
        if (has(top, *it)) column.first = top.at(*it);
        if (has(bottom, *it)) column.result = bottom.at(*it);
        chart.columns.append(column);
    }
}

// x and : : every digit of the first number moves `shift` places; the result's own digits are
// those moved ones and zeros on the places the shift left empty. Zeros that moved behind the
// comma at the end are shown where they landed, as left out.
void layOutShift(PlaceValueChart& chart, const Row& first, const Row& result) {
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
        else if (cell.kind == Kind::LeadingZero && has(first, place) &&
                 first.at(place).kind == Kind::LeadingZero)
            bottom[place] = {Kind::LeadingZero, 0};  // 0,05 : 10 = 0,005 keeps its 0 and 0,0
        else
            bottom[place] = {Kind::NewZero, cell.digit};
    }
    for (int place : moved)
        if (!has(bottom, place)) bottom[place] = {Kind::DroppedZero, 0};
    appendColumns(chart, first, bottom, {0});
}

// + and - : the digits stay where they are; the places that differ are marked, and a place a
// row leaves empty between its digits and a changed place reads as 0. A 1 carried (+) or taken
// in exchange (-) is marked on each column it comes into.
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
    appendColumns(chart, filled(first), filled(result), all);
    const bool plus = chart.operation == Operation::Plus;
    std::set<int> carried;
    // + : a 9 becomes 0 and passes 1 to its left; - : a 0 takes 1 from its left.
    for (int place = chart.shift; digitAt(first, place) == (plus ? 9 : 0); ++place)
        carried.insert(plus ? place + 1 : place);
    for (PlaceValueChart::Column& column : chart.columns) {
        column.changed = changed.count(column.place) > 0;
        column.carry = carried.count(column.place) > 0;
    }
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
                exercise.factor + QStringLiteral(" = ") + exercise.result;
    const Row top = writtenRow(*first);
    const Row bottom = writtenRow(*result);
    if (chart.moves())
        layOutShift(chart, top, bottom);
    else
        layOutChange(chart, top, bottom);
    if (chart.columns.first().place > HighestPlace || chart.columns.last().place < LowestPlace)
        return std::nullopt;
    chart.sentences = PlaceValueSentences::about(chart, exercise.factor);
    chart.choiceSentence =
        PlaceValueSentences::aboutChoice(chart, exercise, chosenOperation, chosenNumber);
    return chart;
}

bool PlaceValueChart::rowHasDecimals(bool first) const {
    return std::any_of(columns.begin(), columns.end(), [first](const Column& c) {
        return c.place < 0 && (first ? c.first : c.result).shown();
    });
}

bool PlaceValueChart::hasCarries() const {
    return std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.carry; });
}

QStringList PlaceValueChart::allSentences() const {
    QStringList all = sentences;
    if (!choiceSentence.isEmpty()) all << choiceSentence;
    return all;
}

QString PlaceValueChart::accessibleName() const {
    return QStringLiteral("Positieschema: %1 wordt %2.")
        .arg(PlaceValueSentences::numberText(first), PlaceValueSentences::numberText(result));
}

QString PlaceValueChart::accessibleDescription() const {
    return PlaceValueSentences::description(*this);
}

QString PlaceValueChart::heading(int place) {
    if (place > HighestPlace || place < LowestPlace) return QString();
    return QString::fromUtf8(Headings[size_t(HighestPlace - place)]);
}

bool PlaceValueChart::wideHeading(int place) { return place > 6 || place < -3; }

QString PlaceValueChart::placeName(int place) {
    if (place > HighestPlace || place < LowestPlace) return QString();
    return QLatin1String(PlaceNames[size_t(HighestPlace - place)]);
}
