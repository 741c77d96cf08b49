#include "core/school/sync/serverupload.h"

#include <QSet>

#include "core/base/childname.h"
#include "core/base/logcategories.h"
#include "core/school/server/serverconnection.h"

namespace {
constexpr int AnswerColumns = 16;  // as in storeAnswers
constexpr int SeriesColumns = 6;

// A computer's login may not read what is on the server, so the batches say ON CONFLICT DO
// NOTHING without naming the key (naming it would need reading rights on it): an id already
// there is the one unique key a row can meet.

// "($1, $2, $3), ($4, $5, $6)": the text depends only on the counts, never on a value.
QByteArray placeholderRows(int rows, int columns) {
    QByteArray all;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        all += r == 0 ? "(" : ", (";
        for (int c = 0; c < columns; ++c) {
            if (c > 0) all += ", ";
            all += '$' + QByteArray::number(++n);
        }
        all += ')';
    }
    return all;
}

QByteArray text(const QString& value) { return PgSession::text(value); }
QByteArray number(qint64 value) { return QByteArray::number(value); }
QByteArray utc(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}
}  // namespace

ServerUpload::ServerUpload(ServerConnection& connection, QString school, QString className,
                           ComputerIdentity computer)
    : connection_(connection),
      school_(std::move(school)),
      className_(std::move(className)),
      computer_(std::move(computer)) {}

bool ServerUpload::run(const QByteArray& sql, const QList<QByteArray>& values, PgResult* result) {
    PgResult got = connection_.exec(sql, values);
    if (!got.ok()) {
        error_ = got.error();
        sqlState_ = got.sqlState();
        return false;
    }
    if (result) *result = got;
    return true;
}

bool ServerUpload::send(const QList<HistoryRow>& answers) {
    added_ = 0;
    error_.clear();
    sqlState_.clear();
    // Ids are asked again in each transaction: a child forgotten meanwhile is made anew.
    computerId_ = -1;
    childIds_.clear();
    if (answers.isEmpty()) return true;
    if (!run("BEGIN", {})) return false;
    if (sendInTransaction(answers) && run("COMMIT", {})) return true;
    if (connection_.isOpen()) connection_.exec("ROLLBACK");
    added_ = 0;
    return false;
}

bool ServerUpload::refusedForContent() const {
    // Data exceptions (a value out of range, a byte sequence not UTF-8) and integrity
    // constraints (a check, a length, a missing parent): the same row fails again anywhere.
    // Everything else (a full queue or disk, too many connections, a lock, a server shutting
    // down) is the server's state, and the row waits until it passes.
    return sqlState_.startsWith(QLatin1String("22")) || sqlState_.startsWith(QLatin1String("23"));
}

QString ServerUpload::setAsideReason(const QString& sqlState, const QString& error) {
    return QStringLiteral("SQLSTATE %1: %2").arg(sqlState, error);
}

QStringList ServerUpload::contentRefusalPrefixes() {
    return {QStringLiteral("SQLSTATE 22"), QStringLiteral("SQLSTATE 23")};
}

bool ServerUpload::sendInTransaction(const QList<HistoryRow>& answers) {
    return storeComputer() && storeChildren(answers) && storeSeries(answers) &&
           storeAnswers(answers);
}

bool ServerUpload::storeComputer() {
    // The server checks that this login may add to the school, and makes the row when new;
    // its clock tells an answer dated far ahead.
    PgResult result;
    if (!run("SELECT kwaffels.computer_id($1, $2, $3),"
             " (extract(epoch FROM now()) * 1000)::bigint",
             {text(school_), text(computer_.machine), text(computer_.name)}, &result))
        return false;
    computerId_ = result.number(0, 0);
    serverNow_ = QDateTime::fromMSecsSinceEpoch(result.number(0, 1), Qt::UTC);
    return true;
}

bool ServerUpload::storeChildren(const QList<HistoryRow>& answers) {
    // By the key of the local history; the server indexes it by its hash, so a name of any
    // length fits, and checks that the name folds to it.
    for (const HistoryRow& answer : answers) {
        const QString key = ChildName::key(answer.child);
        if (childIds_.contains(key)) continue;
        PgResult result;
        if (!run("SELECT kwaffels.child_id($1, $2, $3, $4)",
                 {text(school_), text(className_), text(ChildName::clean(answer.child)), text(key)},
                 &result))
            return false;
        childIds_.insert(key, result.number(0, 0));
    }
    return true;
}

bool ServerUpload::storeSeries(const QList<HistoryRow>& answers) {
    QList<const HistoryRow*> firsts;
    QSet<QString> seen;
    for (const HistoryRow& answer : answers)
        if (!seen.contains(answer.seriesUuid)) {
            seen.insert(answer.seriesUuid);
            firsts << &answer;
        }
    QList<QByteArray> values;
    values.reserve(firsts.size() * SeriesColumns);
    for (const HistoryRow* answer : firsts)
        values << text(answer->seriesUuid) << number(childIds_.value(ChildName::key(answer->child)))
               << number(computerId_) << utc(answer->seriesStartedAt) << number(answer->mode)
               << number(answer->length);
    return run(
        "INSERT INTO kwaffels.series (id, child_id, computer_id, started_at, mode, length)"
        " VALUES " +
            placeholderRows(int(firsts.size()), SeriesColumns) + " ON CONFLICT DO NOTHING",
        values);
}

bool ServerUpload::storeAnswers(const QList<HistoryRow>& answers) {
    const QDateTime latest = serverNow_.addSecs(FutureSlackSecs);
    QList<QByteArray> values;
    values.reserve(answers.size() * AnswerColumns);
    for (const HistoryRow& answer : answers) {
        // The server's trigger dates it at its arrival; said here, where the log is read.
        if (serverNow_.isValid() && answer.shownAt > latest)
            qCWarning(lcSync,
                      "Antwoord %s draagt de datum %s, meer dan één dag na de klok van de "
                      "schoolserver; de server geeft het de tijd van aankomst",
                      qPrintable(answer.answerUuid),
                      qPrintable(answer.shownAt.toUTC().toString(Qt::ISODate)));
        values << text(answer.answerUuid) << text(answer.seriesUuid)
               << number(childIds_.value(ChildName::key(answer.child))) << utc(answer.shownAt)
               << number(answer.takenMs) << text(answer.firstNumber) << text(answer.result)
               << text(answer.drawnOperation) << text(answer.drawnNumber)
               << text(answer.chosenOperation) << text(answer.chosenNumber)
               << QByteArray(answer.right ? "t" : "f") << text(answer.reading)
               << number(answer.points) << text(answer.skill) << text(answer.mistake);
    }
    PgResult result;
    if (!run("INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms,"
             " first_number, result, drawn_operation, drawn_number, chosen_operation,"
             " chosen_number, correct, reading, points, skill, mistake) VALUES " +
                 placeholderRows(int(answers.size()), AnswerColumns) + " ON CONFLICT DO NOTHING",
             values, &result))
        return false;
    added_ = int(result.affected());
    return true;
}
