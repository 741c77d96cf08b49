/*
 * Builds the Dutch sentences from the state of a Series, which is only read. A sum is put together
 * from the exercise's numbers with their units and the two parts the child chooses; the sentence
 * for a fresh exercise puts its number in front of that same sum.
 */
#include "core/screentext/spokentext.h"

#include "core/practice/measureunits.h"
#include "core/practice/series.h"

namespace {

// Anything but a sign or "?" comes back unchanged, so a chosen number can go through here as well
// as an operation.
QString word(const QString& part) {
    if (part == QLatin1String("+")) return QStringLiteral("plus");
    if (part == QLatin1String("-")) return QStringLiteral("min");
    if (part == QLatin1String("x")) return QStringLiteral("keer");
    if (part == QLatin1String(":")) return QStringLiteral("gedeeld door");
    if (part == QLatin1String("?")) return QStringLiteral("vraagteken");
    return part;
}

// A number with its unit named in full, as one says it: "3,5 kilometer".
QString withUnit(const QString& number, const QString& unit) {
    if (unit.isEmpty()) return number;
    const std::optional<MeasureUnits::Unit> u = MeasureUnits::find(unit);
    // A unit the table does not know is said as written, not dropped.
    return number + QLatin1Char(' ') + (u ? MeasureUnits::name(u->quantity, u->index) : unit);
}

}  // namespace

namespace SpokenText {

QString sum(const Series& series) {
    // Without a series there is no sum to say, so the exercise is not read at all.
    if (series.state() == Series::State::NoSeries) return QString();
    const Exercise& e = series.exercise();
    return withUnit(e.firstNumber, e.firstUnit) + QLatin1Char(' ') +
           word(series.chosenOperation()) + QLatin1Char(' ') + word(series.chosenNumber()) +
           QStringLiteral(" is ") + withUnit(e.result, e.resultUnit);
}

QString exercise(const Series& series) {
    if (!series.choosing()) return sum(series);
    // One chosen part is enough to drop the opening words.
    if (series.operationChosen() || series.numberChosen()) return sum(series);
    return QStringLiteral("Oefening %1 van %2: ")
               .arg(series.exerciseCount() + 1)
               .arg(series.seriesLength()) +
           sum(series);
}

QString points(int score) { return QStringLiteral("Je punten: %1").arg(score); }

}  // namespace SpokenText
