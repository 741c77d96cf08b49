#include "core/history/historyrow.h"

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>

#include "core/practice/mistake.h"
#include "core/practice/skill.h"

HistoryRow HistoryRow::judged(const SeriesStart& series, const JudgedAnswer& answer) {
    const Exercise& e = answer.exercise;
    HistoryRow row;
    row.answerUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.child = series.child;
    row.seriesUuid = series.uuid;
    row.seriesStartedAt = series.startedAt.toUTC();
    row.mode = series.mode;
    row.length = series.length;
    row.shownAt = answer.shownAt.toUTC();
    row.takenMs = std::max<qint64>(answer.takenMs, 0);
    // A conversion keeps its units with its numbers, as shown ("3,5 km"), so every reader of
    // the history and of the school's server shows it whole without a column of its own.
    row.firstNumber = e.firstText();
    row.result = e.resultText();
    row.drawnOperation = e.operation;
    row.drawnNumber = e.factor;
    row.chosenOperation = answer.chosenOperation;
    row.chosenNumber = answer.chosenNumber;
    row.right = answer.right;
    row.reading = Mistakes::key(answer.reading);
    row.points = answer.right ? answer.points : 0;
    row.skill = answer.skill ? answer.skill->key() : QString();
    row.mistake = answer.mistake ? Mistakes::key(*answer.mistake) : QString();
    return row;
}

QString HistoryRow::selectFrom() {
    return QStringLiteral(
        "a.id, a.uuid, c.name, s.uuid, s.started_at, s.mode, s.length, a.shown_at, a.taken_ms, "
        "a.first_number, a.result, a.drawn_operation, a.drawn_number, a.chosen_operation, "
        "a.chosen_number, a.correct, a.reading, a.points, a.skill, a.mistake "
        "FROM answer a JOIN series s ON s.id = a.series_id JOIN child c ON c.id = a.child_id");
}

namespace {
// In UTC: the local time zone is looked up per conversion, which would cost the export more
// than all the rest; whoever shows the time converts it.
QDateTime utc(const QVariant& ms) {
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}
}  // namespace

HistoryRow HistoryRow::fromQuery(const QSqlQuery& query) {
    HistoryRow row;
    int i = 0;
    row.id = query.value(i++).toLongLong();
    row.answerUuid = query.value(i++).toString();
    row.child = query.value(i++).toString();
    row.seriesUuid = query.value(i++).toString();
    row.seriesStartedAt = utc(query.value(i++));
    row.mode = query.value(i++).toInt();
    row.length = query.value(i++).toInt();
    row.shownAt = utc(query.value(i++));
    row.takenMs = query.value(i++).toLongLong();
    row.firstNumber = query.value(i++).toString();
    row.result = query.value(i++).toString();
    row.drawnOperation = query.value(i++).toString();
    row.drawnNumber = query.value(i++).toString();
    row.chosenOperation = query.value(i++).toString();
    row.chosenNumber = query.value(i++).toString();
    row.right = query.value(i++).toInt() != 0;
    row.reading = query.value(i++).toString();
    row.points = query.value(i++).toInt();
    row.skill = query.value(i++).toString();
    row.mistake = query.value(i++).toString();
    return row;
}
