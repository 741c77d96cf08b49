/*
 * Builds the place-value chart that explains a conversion: one column per place, with the first
 * number and the result written so that each digit stays under its own unit. UnitChart::of() lays
 * both numbers out as cells keyed by place, checks that they are the same amount, marks the zeros
 * that appear or vanish, and then writes the columns and the Dutch sentences. Places count up from
 * 0 at the smallest unit, while unit indexes count up from the largest, so placeOf() has to stand
 * between them. The remaining methods only read the finished chart.
 */
#include "core/practice/unitchart.h"

#include <QMap>
#include <algorithm>

#include "core/base/counted.h"
#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/measureunits.h"
#include "core/practice/numbertext.h"

namespace {

using Cell = UnitChart::Cell;
using Kind = UnitChart::Kind;
// These bound the unit columns only. Digits may fall outside them, at places below 0 or above 6.
constexpr int SmallestUnitPlace = 0;
constexpr int LargestUnitPlace = MeasureUnits::Count - 1;

// The place of a unit's column: the smallest unit 0, the largest 6.
int placeOf(int unitIndex) { return LargestUnitPlace - unitIndex; }

// The cells of a number written with its units digit at `unitsPlace`: a number below 1 has its
// 0 before the comma and the zeros after it up to its first digit as leading zeros.
std::optional<QMap<int, Cell>> cellsOf(const QString& text, int unitsPlace) {
    // A minus sign would take up a cell as if it were a digit, so negative numbers are refused.
    if (!Decimal::parse(text) || text.startsWith(QLatin1Char('-'))) return std::nullopt;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    const bool belowOne = whole == QLatin1String("0");
    QMap<int, Cell> cells;
    // The last whole digit lands on unitsPlace and the ones before it on higher places: "45" in km
    // (place 6) puts 5 at 6 and 4 at 7.
    for (qsizetype i = 0; i < whole.size(); ++i)
        cells[unitsPlace + int(whole.size() - 1 - i)] = {belowOne ? Kind::LeadingZero : Kind::Digit,
                                                         whole[i].digitValue()};
    bool leading = belowOne;
    for (qsizetype j = 0; j < fraction.size(); ++j) {
        const int digit = fraction[j].digitValue();
        // Once a digit other than 0 has passed, leading stays false, so later zeros are real
        // digits. "0,05" in km gives leading zeros at places 6 and 5 and the digit 5 at place 4.
        leading = leading && digit == 0;
        cells[unitsPlace - int(j + 1)] = {leading ? Kind::LeadingZero : Kind::Digit, digit};
    }
    return cells;
}

// "dam en m", "km, hm en dam".
QString listed(const QStringList& parts) {
    // value(0) gives an empty text for an empty list, where first() would not be allowed.
    if (parts.size() <= 1) return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" en ") +
           parts.last();
}

// The places a choice moves the digits: x 1000 three to the left (3), : 1000 or x 0,001 three
// to the right (-3); nothing for + and -, an open part or a number that is no power of ten.
std::optional<int> placesMoved(const QString& operation, const QString& number) {
    // Multiplying moves by the exponent and dividing by its opposite: for 0,001 the exponent is
    // -3, so x gives -3 and : gives 3.
    const std::optional<Decimal> d = Decimal::parse(number);
    const std::optional<int> exponent = d ? d->powerOfTen() : std::nullopt;
    if (!exponent) return std::nullopt;
    if (operation == QLatin1String("x")) return *exponent;
    if (operation == QLatin1String(":")) return -*exponent;
    return std::nullopt;
}

// One sentence on what the child's wrong choice would have done, or an empty text when a half is
// open, the choice is right or the number is no power of ten. It reads the units, steps and
// direction from the chart, so those must be filled in before the call.
QString choiceLine(const Exercise& e, const UnitChart& chart, const QString& operation,
                   const QString& number) {
    if (operation == QLatin1String("?") || number == QLatin1String("?") || operation.isEmpty() ||
        number.isEmpty() || Judgement::IsRight(e, operation, number))
        return QString();
    const QString chosen = QStringLiteral("Je koos %1 %2").arg(operation, number);
    // Signed like placesMoved(), positive to the left: km to m needs 3, m to km needs -3.
    const int needed = chart.toSmallerUnit ? chart.steps : -chart.steps;
    const QString stepsLine =
        QStringLiteral("Van %1 naar %2 is %3.")
            .arg(chart.firstUnit, chart.resultUnit,
                 Counted::of(chart.steps, QStringLiteral("stap"), QStringLiteral("stappen")));
    if (operation == QLatin1String("+") || operation == QLatin1String("-")) {
        const std::optional<Decimal> first = Decimal::parse(e.firstNumber);
        const std::optional<Decimal> n = Decimal::parse(number);
        // Taking away more than there is gets its own sentence, since "dan gaat er 10 af" makes no
        // sense for 5 - 10.
        if (operation == QLatin1String("-") && first && n &&
            TextToNumber(number) > TextToNumber(e.firstNumber))
            return QStringLiteral("%1 - %2 kan niet: %2 is meer dan %1. %3")
                .arg(e.firstNumber, number, stepsLine);
        const QString change = operation == QLatin1String("+")
                                   ? QStringLiteral("dan komt er %1 bij").arg(number)
                                   : QStringLiteral("dan gaat er %1 af").arg(number);
        return QStringLiteral("%1: %2. Bij meten is het keer of gedeeld door. %3")
            .arg(chosen, change, stepsLine);
    }
    const std::optional<int> moved = placesMoved(operation, number);
    if (!moved) return QString();
    // Must come before the direction test: 0 is not above 0, so x 1 would otherwise count as a
    // move to the right and be called the wrong way for km to m.
    if (*moved == 0)
        return QStringLiteral("%1: dan blijft het getal hetzelfde. %2").arg(chosen, stepsLine);
    // For 3,5 km = 3500 m the choice : 10 moves -1 where 3 is needed: "gedeeld door 10 maakt 3,5
    // kleiner, maar 3500 is groter dan 3,5".
    if ((*moved > 0) != (needed > 0))
        return QStringLiteral(
                   "Je schoof de verkeerde kant op: %1 maakt %2 %3, maar %4 is %5 "
                   "dan %2.")
            .arg((operation == QLatin1String("x") ? QStringLiteral("keer ")
                                                  : QStringLiteral("gedeeld door ")) +
                     number,
                 e.firstNumber, *moved > 0 ? QStringLiteral("groter") : QStringLiteral("kleiner"),
                 e.result, needed > 0 ? QStringLiteral("groter") : QStringLiteral("kleiner"));
    const int by = std::abs(*moved);
    const QString places = Counted::of(by, QStringLiteral("plaats"), QStringLiteral("plaatsen"));
    // The direction is right from here on, so only the distance is left to explain. With 3 steps
    // needed, x 100 moves too few places (2) and x 10000 too many (4).
    if (by < chart.steps)
        return QStringLiteral("%1: dan schuift elk cijfer maar %2. %3")
            .arg(chosen, places, stepsLine);
    return QStringLiteral("%1: dan schuift elk cijfer %2. Van %3 naar %4 is maar %5.")
        .arg(chosen, places, chart.firstUnit, chart.resultUnit,
             Counted::of(chart.steps, QStringLiteral("stap"), QStringLiteral("stappen")));
}

}  // namespace

// Gives nothing when there is no conversion to draw: an unknown unit, two quantities, the same
// unit twice, a number that cannot be laid out, or two sides that are not the same amount. The
// child's choice affects only choiceSentence.
std::optional<UnitChart> UnitChart::of(const Exercise& exercise, const QString& chosenOperation,
                                       const QString& chosenNumber) {
    const auto from = MeasureUnits::find(exercise.firstUnit);
    const auto to = MeasureUnits::find(exercise.resultUnit);
    if (!from || !to || from->quantity != to->quantity || from->index == to->index)
        return std::nullopt;
    const auto firstCells = cellsOf(exercise.firstNumber, placeOf(from->index));
    // Not const, unlike firstCells: the loops below change kinds in it and add the dropped zeros.
    auto resultCells = cellsOf(exercise.result, placeOf(to->index));
    if (!firstCells || !resultCells) return std::nullopt;

    UnitChart chart;
    chart.first = exercise.firstText();
    chart.result = exercise.resultText();
    chart.sum = exercise.firstText() + QLatin1Char(' ') + exercise.operation + QLatin1Char(' ') +
                exercise.factor + QStringLiteral(" = ") + exercise.resultText();
    chart.firstUnit = exercise.firstUnit;
    chart.resultUnit = exercise.resultUnit;
    chart.steps = std::abs(from->index - to->index);
    chart.toSmallerUnit = to->index > from->index;

    // The same amount: every place both rows show holds one digit, and what only one row shows
    // is a 0 (the result's new zeros, the first number's zeros the result leaves out).
    QStringList newZeros;
    QStringList dropped;
    // For 3,5 km = 3500 m both rows have 3 at place 6 and 5 at place 5; the zeros at 4 and 3 are
    // in the result alone and become new zeros. Leading zeros change kind too: in 5 m = 0,005 km
    // the zeros under km, hm and dam all end up as NewZero.
    for (auto it = resultCells->begin(); it != resultCells->end(); ++it) {
        const auto above = firstCells->constFind(it.key());
        if (above != firstCells->constEnd() && above->digit != it->digit) return std::nullopt;
        if (above == firstCells->constEnd()) {
            if (it->digit != 0) return std::nullopt;
            it->kind = Kind::NewZero;
        }
    }
    // The other way round, for 3500 m = 3,5 km, the zeros under dam and m have no place in the
    // result. They are added to its row as DroppedZero so that the chart can show them. Inserting
    // into resultCells while looping is fine because the loop walks firstCells.
    for (auto it = firstCells->constBegin(); it != firstCells->constEnd(); ++it) {
        if (resultCells->contains(it.key())) continue;
        if (it->digit != 0) return std::nullopt;
        (*resultCells)[it.key()] = {Kind::DroppedZero, 0};
    }

    // Covers at least the seven unit places and widens for digits that stick out: 45 km needs
    // place 7, and 3,5 mm needs place -1. Such extra columns have no unit.
    const int high = std::max({LargestUnitPlace, firstCells->lastKey(), resultCells->lastKey()});
    const int low = std::min({SmallestUnitPlace, firstCells->firstKey(), resultCells->firstKey()});
    for (int place = high; place >= low; --place) {
        Column c;
        c.place = place;
        if (place >= SmallestUnitPlace && place <= LargestUnitPlace)
            c.unit = MeasureUnits::symbol(from->quantity, LargestUnitPlace - place);
        // value() returns a default Cell for a place the row does not use.
        c.first = firstCells->value(place);
        c.result = resultCells->value(place);
        if (c.result.kind == Kind::NewZero) newZeros << c.unit;
        if (c.result.kind == Kind::DroppedZero) dropped << c.unit;
        // Taken before the column is appended, so the current size is its index. This is a
        // position in columns, not a place: km is column 0 in a plain chart but column 1 when 45
        // km adds a column in front.
        if (place == placeOf(from->index)) chart.firstUnitColumn = int(chart.columns.size());
        if (place == placeOf(to->index)) chart.resultUnitColumn = int(chart.columns.size());
        chart.columns << c;
    }

    // Written out: km to mm (1000000) is more than the number panel's largest power.
    const QString factor =
        GroupThousands(QLatin1Char('1') + QString(chart.steps, QLatin1Char('0')));
    // The factor is a 1 followed by one zero per step, so 3 steps read "1000". It always stands as
    // a whole power; the direction is told by "keer" or "gedeeld door".
    chart.sentences << QStringLiteral("Van %1 naar %2 is %3: %4 %5.")
                           .arg(chart.firstUnit, chart.resultUnit,
                                Counted::of(chart.steps, QStringLiteral("stap"),
                                            QStringLiteral("stappen")),
                                chart.toSmallerUnit ? QStringLiteral("keer")
                                                    : QStringLiteral("gedeeld door"),
                                factor);
    chart.sentences << QStringLiteral("Elk cijfer schuift %1 naar %2.")
                           .arg(Counted::of(chart.steps, QStringLiteral("plaats"),
                                            QStringLiteral("plaatsen")),
                                chart.toSmallerUnit ? QStringLiteral("links")
                                                    : QStringLiteral("rechts"));
    chart.sentences << QStringLiteral(
                           "In het schema blijft elk cijfer onder zijn maat; de eenheden staan "
                           "nu onder %1: %2.")
                           .arg(chart.resultUnit, GroupThousands(chart.result));
    // The units are listed from large to small, as the columns were made; one zero and several
    // need different Dutch.
    if (!newZeros.isEmpty())
        chart.sentences << (newZeros.size() == 1
                                ? QStringLiteral("Onder %1 stond nog niets: daar komt een 0.")
                                : QStringLiteral("Onder %1 stond nog niets: daar komen nullen."))
                               .arg(listed(newZeros));
    if (!dropped.isEmpty())
        chart.sentences << (dropped.size() == 1
                                ? QStringLiteral("De 0 onder %1 schrijf je niet meer.")
                                : QStringLiteral("De nullen onder %1 schrijf je niet meer."))
                               .arg(listed(dropped));
    // Filled in last because choiceLine() reads the chart. It stays out of sentences, so that
    // accessibleDescription() gives the explanation without the child's choice.
    chart.choiceSentence =
        GroupThousands(choiceLine(exercise, chart, chosenOperation, chosenNumber));
    return chart;
}

// Columns run from large to small, so anything written after the units column stands behind the
// comma. 3,5 km has its 5 in the next column and gets one; 3500 m ends in its units column and
// does not. It relies on written() to pass over dropped zeros: in 3000 m = 3 km the result row has
// cells after km, yet 3 has no comma.
bool UnitChart::rowHasComma(bool firstRow) const {
    const int unitsColumn = firstRow ? firstUnitColumn : resultUnitColumn;
    for (int i = unitsColumn + 1; i < columns.size(); ++i)
        if ((firstRow ? columns[i].first : columns[i].result).written()) return true;
    return false;
}

// The explanation first, then the remark on the child's choice when there is one.
QStringList UnitChart::allSentences() const {
    QStringList all = sentences;
    if (!choiceSentence.isEmpty()) all << choiceSentence;
    return all;
}

QString UnitChart::accessibleName() const {
    return GroupThousands(QStringLiteral("Schema van de maten: %1 is %2.").arg(first, result));
}

QString UnitChart::accessibleDescription() const { return sentences.join(QLatin1Char(' ')); }
