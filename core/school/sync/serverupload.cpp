#include "core/school/sync/serverupload.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/base/childname.h"
#include "core/base/logcategories.h"

namespace {
constexpr int AnswerColumns = 16;  // as in storeAnswers
constexpr int SeriesColumns = 6;

// A computer's login may not read what is on the server, so the batches say ON CONFLICT DO
// NOTHING without naming the key (naming it would need reading rights on it): an id already
// there is the one unique key a row can meet.

// "(?, ?, ?), (?, ?, ?)": the text depends only on the counts, never on a value.
QString placeholderRows(int rows, int columns) {
    QString row = QStringLiteral("(?");
    for (int c = 1; c < columns; ++c) row += QStringLiteral(", ?");
    row += u')';
    QStringList all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r) all << row;
    return all.join(QStringLiteral(", "));
}

QVariant utc(const QDateTime& time) { return time.toUTC(); }

// A null string would go as NULL; the server's text columns hold the empty text instead. Qt's
// driver passes values as text ending at the first NUL, which no value here holds.
QVariant text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : QString(value).remove(QChar(u'\0'));
}
}  // namespace

ServerUpload::ServerUpload(QSqlDatabase db, QString school, QString className,
                           ComputerIdentity computer)
    : db_(std::move(db)),
      school_(std::move(school)),
      className_(std::move(className)),
      computer_(std::move(computer)) {}

bool ServerUpload::send(const QList<HistoryRow>& answers) {
    added_ = 0;
    error_.clear();
    if (answers.isEmpty()) return true;
    if (!db_.transaction()) {
        error_ = db_.lastError().text().simplified();
        return false;
    }
    sqlState_.clear();
    if (sendInTransaction(answers) && db_.commit()) return true;
    if (error_.isEmpty()) {
        error_ = db_.lastError().text().simplified();
        sqlState_ = db_.lastError().nativeErrorCode();
    }
    db_.rollback();
    // Ids made in a transaction that was rolled back are no ids.
    computerId_ = -1;
    childIds_.clear();
    added_ = 0;
    return false;
}

bool ServerUpload::fail(const QSqlQuery& query) {
    error_ = query.lastError().text().simplified();
    sqlState_ = query.lastError().nativeErrorCode();
    return false;
}

bool ServerUpload::refusedForContent() const {
    // Data exceptions (a value out of range, a byte sequence not UTF-8), integrity constraints
    // (a check, a missing parent) and program limits (an index row too large).
    return sqlState_.startsWith(QLatin1String("22")) || sqlState_.startsWith(QLatin1String("23")) ||
           sqlState_.startsWith(QLatin1String("54"));
}

bool ServerUpload::sendInTransaction(const QList<HistoryRow>& answers) {
    return storeComputer() && storeChildren(answers) && storeSeries(answers) &&
           storeAnswers(answers);
}

bool ServerUpload::storeComputer() {
    QSqlQuery query(db_);
    // The server checks that this login may add to the school, and makes the row when new;
    // its clock tells an answer dated far ahead.
    query.prepare(QStringLiteral("SELECT kwaffels.computer_id(?, ?, ?), now()"));
    query.addBindValue(text(school_));
    query.addBindValue(text(computer_.machine));
    query.addBindValue(text(computer_.name));
    if (!query.exec() || !query.next()) return fail(query);
    computerId_ = query.value(0).toLongLong();
    serverNow_ = query.value(1).toDateTime();
    return true;
}

bool ServerUpload::storeChildren(const QList<HistoryRow>& answers) {
    QSqlQuery query(db_);
    // By the key of the local history; the server indexes it by its hash, so a name of any
    // length fits.
    query.prepare(QStringLiteral("SELECT kwaffels.child_id(?, ?, ?, ?)"));
    for (const HistoryRow& answer : answers) {
        const QString key = ChildName::key(answer.child);
        if (childIds_.contains(key)) continue;
        query.bindValue(0, text(school_));
        query.bindValue(1, text(className_));
        query.bindValue(2, text(ChildName::clean(answer.child)));
        query.bindValue(3, text(key));
        if (!query.exec() || !query.next()) return fail(query);
        childIds_.insert(key, query.value(0).toLongLong());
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
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("INSERT INTO kwaffels.series"
                                 " (id, child_id, computer_id, started_at, mode, length) VALUES ") +
                  placeholderRows(firsts.size(), SeriesColumns) +
                  QStringLiteral(" ON CONFLICT DO NOTHING"));
    for (const HistoryRow* answer : firsts) {
        query.addBindValue(answer->seriesUuid);
        query.addBindValue(childIds_.value(ChildName::key(answer->child)));
        query.addBindValue(computerId_);
        query.addBindValue(utc(answer->seriesStartedAt));
        query.addBindValue(answer->mode);
        query.addBindValue(answer->length);
    }
    if (!query.exec()) return fail(query);
    return true;
}

bool ServerUpload::storeAnswers(const QList<HistoryRow>& answers) {
    QSqlQuery query(db_);
    query.prepare(
        QStringLiteral("INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms,"
                       " first_number, result, drawn_operation, drawn_number, chosen_operation,"
                       " chosen_number, correct, reading, points, skill, mistake) VALUES ") +
        placeholderRows(answers.size(), AnswerColumns) + QStringLiteral(" ON CONFLICT DO NOTHING"));
    const QDateTime latest = serverNow_.addSecs(FutureSlackSecs);
    for (const HistoryRow& answer : answers) {
        // The server's trigger dates it at its arrival; said here, where the log is read.
        if (serverNow_.isValid() && answer.shownAt > latest)
            qCWarning(lcSync,
                      "Antwoord %s draagt de datum %s, meer dan één dag na de klok van de "
                      "schoolserver; de server geeft het de tijd van aankomst",
                      qPrintable(answer.answerUuid),
                      qPrintable(answer.shownAt.toUTC().toString(Qt::ISODate)));
        query.addBindValue(answer.answerUuid);
        query.addBindValue(answer.seriesUuid);
        query.addBindValue(childIds_.value(ChildName::key(answer.child)));
        query.addBindValue(utc(answer.shownAt));
        query.addBindValue(answer.takenMs);
        query.addBindValue(text(answer.firstNumber));
        query.addBindValue(text(answer.result));
        query.addBindValue(text(answer.drawnOperation));
        query.addBindValue(text(answer.drawnNumber));
        query.addBindValue(text(answer.chosenOperation));
        query.addBindValue(text(answer.chosenNumber));
        query.addBindValue(answer.right);
        query.addBindValue(text(answer.reading));
        query.addBindValue(answer.points);
        query.addBindValue(text(answer.skill));
        query.addBindValue(text(answer.mistake));
    }
    if (!query.exec()) return fail(query);
    added_ = query.numRowsAffected();
    return true;
}
