/*
 * Builds the exercises, judged answers and series starts of the history tests from short texts,
 * split at single spaces.
 */
#include "support/historyfixture.h"

#include <QStringList>

namespace HistoryFixture {

Exercise sum(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    Exercise e;
    e.firstNumber = parts.value(0);
    e.operation = parts.value(1);
    // The sign's place in "+-x:" counted from 1, so "x" gives "3"; a sign that is not in it gives
    // "0".
    e.operationCode = QString::number(QStringLiteral("+-x:").indexOf(e.operation) + 1);
    e.factor = parts.value(2);
    // Part 3 is the "=" itself. A part the text lacks comes out empty.
    e.result = parts.value(4);
    return e;
}

JudgedAnswer answer(const QString& sumText, const QString& chosen, int points,
                    const QDateTime& shownAt, qint64 takenMs) {
    const QStringList choice = chosen.split(QLatin1Char(' '));
    JudgedAnswer a;
    a.exercise = sum(sumText);
    a.chosenOperation = choice.value(0);
    a.chosenNumber = choice.value(1);
    a.points = points;
    a.shownAt = shownAt;
    a.takenMs = takenMs;
    return JudgedAnswer::judge(a);
}

SeriesStart series(const QString& child, const QDateTime& startedAt, int mode, int length) {
    return {HistoryStore::newSeriesId(), child, startedAt, mode, length};
}

}  // namespace HistoryFixture
