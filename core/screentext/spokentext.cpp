#include "core/screentext/spokentext.h"

#include "core/practice/series.h"

namespace {

QString word(const QString& part) {
    if (part == QLatin1String("+")) return QStringLiteral("plus");
    if (part == QLatin1String("-")) return QStringLiteral("min");
    if (part == QLatin1String("x")) return QStringLiteral("keer");
    if (part == QLatin1String(":")) return QStringLiteral("gedeeld door");
    if (part == QLatin1String("?")) return QStringLiteral("vraagteken");
    return part;
}

}  // namespace

namespace SpokenText {

QString sum(const Series& series) {
    if (series.state() == Series::State::NoSeries) return QString();
    const Exercise& e = series.exercise();
    return e.firstNumber + QLatin1Char(' ') + word(series.chosenOperation()) + QLatin1Char(' ') +
           word(series.chosenNumber()) + QStringLiteral(" is ") + e.result;
}

QString exercise(const Series& series) {
    if (!series.choosing()) return sum(series);
    if (series.operationChosen() || series.numberChosen()) return sum(series);
    return QStringLiteral("Oefening %1 van %2: ")
               .arg(series.exerciseCount() + 1)
               .arg(series.seriesLength()) +
           sum(series);
}

QString points(int score) { return QStringLiteral("Je punten: %1").arg(score); }

}  // namespace SpokenText
