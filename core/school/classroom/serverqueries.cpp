/*
 * Reads one class from the school's server, either as totals per child and skill or as single
 * answers. The overloads that take settings go through onServer(), which opens a connection,
 * checks the schema and the login's access, and only then runs the overload that takes a database.
 * Failures do not throw here: they come back as a Dutch text in the result's error, with no rows.
 * A login without access to the class also sets notTeacher, so a caller can tell it from a server
 * that failed.
 */
#include "core/school/classroom/serverqueries.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/school/server/serverconnection.h"
#include "core/school/server/servererror.h"
#include "core/school/server/servergrants.h"
#include "core/school/server/serverschema.h"

namespace {
QString readError(const QSqlQuery& query) {
    return QStringLiteral("De klas is niet van de schoolserver te lezen: %1.")
        .arg(ServerError::dutch(query.lastError()));
}

// Opens, checks the schema, and runs `read` on the connection.
template <typename R, typename F>
R onServer(const SchoolSettings& settings, F read) {
    ServerConnection connection(settings);
    // The braces fill Result in member order: rows, error, notTeacher. A connection that fails to
    // open leaves notTeacher false, as nothing is known about the login yet.
    if (!connection.open()) return R{{}, connection.message()};
    R result;
    {
        // The call covers the checks as well as the read, and ends with this block, before
        // brokenOff() is asked below.
        const ServerConnection::Call call(connection);
        const ServerSchema::State schema = ServerSchema::check(connection.database());
        // Access is looked up only on a schema that passed. Otherwise an empty Access stands in,
        // which the first branch below keeps from being consulted.
        const ServerGrants::Access access =
            schema.ok() ? ServerGrants::accessOf(connection.database()) : ServerGrants::Access{};
        // The order decides which error is told: schema first, then a failed access lookup, then a
        // login that may not read the class. Only that last refusal sets notTeacher; a failed
        // lookup must not pass for a pupil's computer.
        if (!schema.ok())
            result = R{{}, schema.error};
        else if (!access.error.isEmpty())
            result = R{{}, access.error};
        else if (!access.mayRead(settings.school, settings.className))
            result = R{{},
                       QStringLiteral("Login \"%1\" is niet van de leerkracht van klas \"%2\": "
                                      "de klas is alleen met haar login van de schoolserver te "
                                      "lezen.")
                           .arg(access.login, settings.className),
                       true};
        else
            result = read(connection.database());
    }
    // A connection lost halfway shows up as an error of whichever step was running, so the text is
    // replaced by the connection's own account of it. The old text is passed along.
    if (!result.error.isEmpty() && connection.brokenOff())
        result.error = connection.failed(QStringLiteral("de klas lezen"), result.error);
    return result;
}
}  // namespace

ServerQueries::Result<ServerQueries::ClassCell> ServerQueries::classTable(QSqlDatabase db,
                                                                          const QString& school,
                                                                          const QString& className,
                                                                          const QDateTime& now) {
    Result<ClassCell> result;
    QSqlQuery query(db);
    // The rows are read once from front to back, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    // The inner join leaves out children who have no answers. FILTER counts all and recent answers
    // in one pass over the same rows.
    query.prepare(
        QStringLiteral("SELECT c.name, a.skill, count(*), count(*) FILTER (WHERE a.correct),"
                       " count(*) FILTER (WHERE a.shown_at >= ?),"
                       " count(*) FILTER (WHERE a.correct AND a.shown_at >= ?), max(a.shown_at)"
                       " FROM kwaffels.child c JOIN kwaffels.answer a ON a.child_id = c.id"
                       " WHERE c.school = ? AND c.class = ?"
                       " GROUP BY c.name, a.skill ORDER BY c.name, a.skill"));
    // A moving window, not a calendar month: at 12:00 UTC on 31 March it starts at 12:00 UTC on 1
    // March. An answer exactly at the start counts.
    const QDateTime since = now.toUTC().addDays(-RecentDays);
    // Placeholders are filled by position. `since` is bound twice because the query has it in two
    // filters, both ahead of the school and class.
    query.addBindValue(since);
    query.addBindValue(since);
    query.addBindValue(school);
    query.addBindValue(className);
    if (!query.exec()) {
        result.error = readError(query);
        return result;
    }
    while (query.next()) {
        ClassCell cell;
        cell.child = query.value(0).toString();
        cell.skill = query.value(1).toString();
        cell.answers = query.value(2).toInt();
        cell.correct = query.value(3).toInt();
        cell.recentAnswers = query.value(4).toInt();
        cell.recentCorrect = query.value(5).toInt();
        cell.lastAnswer = query.value(6).toDateTime();
        result.rows << cell;
    }
    return result;
}

ServerQueries::Result<ServerQueries::ClassAnswer> ServerQueries::classAnswers(
    QSqlDatabase db, const QString& school, const QString& className) {
    Result<ClassAnswer> result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The columns are read by number below, so a change in this list must be made there too. The
    // answer's id comes last in the ordering to give equal times a fixed order.
    query.prepare(QStringLiteral(
        "SELECT a.id, c.name, s.id, s.started_at, s.mode, s.length, a.shown_at, a.taken_ms,"
        " a.first_number, a.result, a.drawn_operation, a.drawn_number, a.chosen_operation,"
        " a.chosen_number, a.correct, a.reading, a.points, a.skill, a.mistake, m.name"
        " FROM kwaffels.child c JOIN kwaffels.answer a ON a.child_id = c.id"
        " JOIN kwaffels.series s ON s.id = a.series_id"
        " JOIN kwaffels.computer m ON m.id = s.computer_id"
        " WHERE c.school = ? AND c.class = ?"
        " ORDER BY c.name, a.shown_at, a.id"));
    query.addBindValue(school);
    query.addBindValue(className);
    if (!query.exec()) {
        result.error = readError(query);
        return result;
    }
    while (query.next()) {
        ClassAnswer row;
        HistoryRow& a = row.answer;
        a.answerUuid = query.value(0).toString();
        a.child = query.value(1).toString();
        a.seriesUuid = query.value(2).toString();
        // Both times are turned to UTC, whatever zone the driver delivers them in.
        a.seriesStartedAt = query.value(3).toDateTime().toUTC();
        a.mode = query.value(4).toInt();
        a.length = query.value(5).toInt();
        a.shownAt = query.value(6).toDateTime().toUTC();
        a.takenMs = query.value(7).toLongLong();
        a.firstNumber = query.value(8).toString();
        a.result = query.value(9).toString();
        a.drawnOperation = query.value(10).toString();
        a.drawnNumber = query.value(11).toString();
        a.chosenOperation = query.value(12).toString();
        a.chosenNumber = query.value(13).toString();
        a.right = query.value(14).toBool();
        a.reading = query.value(15).toString();
        a.points = query.value(16).toInt();
        a.skill = query.value(17).toString();
        a.mistake = query.value(18).toString();
        // The computer comes by way of the series, so it is the one the whole series belongs to.
        // It is kept beside the HistoryRow, not in it.
        row.computer = query.value(19).toString();
        result.rows << row;
    }
    return result;
}

ServerQueries::Result<ServerQueries::ClassCell> ServerQueries::classTable(
    const SchoolSettings& settings, const QDateTime& now) {
    // The four arguments select the overload that takes a database, so this does not call itself.
    // Capturing by reference works because onServer() runs the lambda before it returns.
    return onServer<Result<ClassCell>>(settings, [&](QSqlDatabase db) {
        return classTable(db, settings.school, settings.className, now);
    });
}

ServerQueries::Result<ServerQueries::ClassAnswer> ServerQueries::classAnswers(
    const SchoolSettings& settings) {
    return onServer<Result<ClassAnswer>>(settings, [&](QSqlDatabase db) {
        return classAnswers(db, settings.school, settings.className);
    });
}
