/*
 * Fills a history database with made-up answers for many children. One loop writes them all: it
 * opens a series at regular steps, and the answers that follow take their child, level and start
 * time from it until the next one opens. Every choice comes from one seeded source, so an extra
 * draw anywhere shifts all that come after it.
 */
#include "support/bighistory.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/practice/exercisegenerator.h"
#include "support/scriptedrandom.h"

namespace {

constexpr int DaysOfHistory = 120;
constexpr int SeriesLength = 20;

}  // namespace

QString BigHistory::childName(int i) {
    return QStringLiteral("Kind %1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void BigHistory::fill(HistoryDatabase& database, int count, const QDateTime& now) {
    QSqlQuery(database.connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    HistoryStore store(database);
    ScriptedRandom random(2024);
    const QStringList operations{"+", "-", "x", ":"};
    const QStringList numbers{"1", "10", "100", "1000", "10000", "100000", "0,1", "0,01", "0,001"};
    SeriesStart series;
    for (int i = 0; i < count; ++i) {
        // True at i = 0 as well, so series is filled before the first answer uses it.
        if (i % SeriesLength == 0) {
            const int level = random.draw(3, 1);
            const QDateTime start =
                now.addDays(-random.draw(DaysOfHistory, 0)).addSecs(-random.draw(20000, 0));
            series = {HistoryStore::newSeriesId(), childName(random.draw(Children, 0)), start,
                      level, SeriesLength};
        }
        JudgedAnswer a;
        a.exercise = ExerciseGenerator::Generate(series.mode, random);
        const bool right = random.next() < 0.7;
        // A wrong answer draws from all buttons, so by chance it can still be the right pair.
        a.chosenOperation = right ? a.exercise.operation : operations[random.draw(4, 0)];
        a.chosenNumber = right ? a.exercise.factor : numbers[random.draw(9, 0)];
        a.points = series.mode;
        // Eight seconds apart: the fifth answer of a series (i % 20 = 4) is shown 32 seconds after
        // its start.
        a.shownAt = series.startedAt.addSecs(8 * (i % SeriesLength));
        a.takenMs = random.draw(9000, 800);
        store.recordAnswer(series, JudgedAnswer::judge(a));
    }
    QSqlQuery(database.connection()).exec(QStringLiteral("PRAGMA synchronous=FULL"));
}
