/*
 * Reads an answer, joined with its series and child, from a query into a HistoryRow. selectFrom
 * gives the columns and joins, and fromQuery takes the values by position, so the two must change
 * together.
 */
#include "core/historyrow.h"

#include <QSqlQuery>
#include <QVariant>

// The text starts after the word SELECT and stops before any WHERE or ORDER BY, which the caller
// adds using the aliases a, s and c.
QString HistoryRow::selectFrom() {
    return QStringLiteral(
        "a.uuid, c.name, s.uuid, s.started_at, s.mode, s.length, a.shown_at, a.taken_ms, "
        "a.first_number, a.result, a.drawn_operation, a.drawn_number, a.chosen_operation, "
        "a.chosen_number, a.correct, a.reading, a.points, a.skill, a.mistake "
        "FROM answer a JOIN series s ON s.id = a.series_id JOIN child c ON c.id = a.child_id");
}

// The query must already stand on a row. Note that result is column 9, ahead of the drawn
// operation and number.
HistoryRow HistoryRow::fromQuery(const QSqlQuery& query) {
    HistoryRow row;
    row.answerUuid = query.value(0).toString();
    row.child = query.value(1).toString();
    row.seriesUuid = query.value(2).toString();
    // Times are stored as milliseconds since the epoch.
    row.seriesStartedAt = QDateTime::fromMSecsSinceEpoch(query.value(3).toLongLong());
    row.mode = query.value(4).toInt();
    row.length = query.value(5).toInt();
    row.shownAt = QDateTime::fromMSecsSinceEpoch(query.value(6).toLongLong());
    row.takenMs = query.value(7).toLongLong();
    row.firstNumber = query.value(8).toString();
    row.result = query.value(9).toString();
    row.drawnOperation = query.value(10).toString();
    row.drawnNumber = query.value(11).toString();
    row.chosenOperation = query.value(12).toString();
    row.chosenNumber = query.value(13).toString();
    row.right = query.value(14).toInt() != 0;
    row.reading = query.value(15).toString();
    row.points = query.value(16).toInt();
    row.skill = query.value(17).toString();
    row.mistake = query.value(18).toString();
    return row;
}
