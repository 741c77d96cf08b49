#include "core/school/serverupload.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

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

// A null string would go as NULL; the server's text columns hold the empty text instead.
QVariant text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }
}  // namespace

ServerUpload::ServerUpload(QSqlDatabase db, QString school, QString className,
                           ComputerIdentity computer)
    : db_(std::move(db)),
      school_(std::move(school)),
      className_(std::move(className)),
      computer_(std::move(computer)) {}

bool ServerUpload::send(const QList<SyncAnswer>& answers) {
    added_ = 0;
    error_.clear();
    if (answers.isEmpty()) return true;
    if (!db_.transaction()) {
        error_ = db_.lastError().text().simplified();
        return false;
    }
    if (sendInTransaction(answers) && db_.commit()) return true;
    if (error_.isEmpty()) error_ = db_.lastError().text().simplified();
    db_.rollback();
    // Ids made in a transaction that was rolled back are no ids.
    computerId_ = -1;
    childIds_.clear();
    added_ = 0;
    return false;
}

bool ServerUpload::sendInTransaction(const QList<SyncAnswer>& answers) {
    return storeComputer() && storeChildren(answers) && storeSeries(answers) &&
           storeAnswers(answers);
}

bool ServerUpload::storeComputer() {
    QSqlQuery query(db_);
    // The server checks that this login may add to the school, and makes the row when new.
    query.prepare(QStringLiteral("SELECT kwaffels.computer_id(?, ?, ?)"));
    query.addBindValue(school_);
    query.addBindValue(computer_.machine);
    query.addBindValue(computer_.name);
    if (!query.exec() || !query.next()) {
        error_ = query.lastError().text().simplified();
        return false;
    }
    computerId_ = query.value(0).toLongLong();
    return true;
}

bool ServerUpload::storeChildren(const QList<SyncAnswer>& answers) {
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("SELECT kwaffels.child_id(?, ?, ?)"));
    for (const SyncAnswer& answer : answers) {
        if (childIds_.contains(answer.child)) continue;
        query.bindValue(0, school_);
        query.bindValue(1, className_);
        query.bindValue(2, text(answer.child));
        if (!query.exec() || !query.next()) {
            error_ = query.lastError().text().simplified();
            return false;
        }
        childIds_.insert(answer.child, query.value(0).toLongLong());
    }
    return true;
}

bool ServerUpload::storeSeries(const QList<SyncAnswer>& answers) {
    QList<const SyncAnswer*> firsts;
    QSet<QString> seen;
    for (const SyncAnswer& answer : answers)
        if (!seen.contains(answer.seriesUuid)) {
            seen.insert(answer.seriesUuid);
            firsts << &answer;
        }
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("INSERT INTO kwaffels.series"
                                 " (id, child_id, computer_id, started_at, mode, length) VALUES ") +
                  placeholderRows(firsts.size(), SeriesColumns) +
                  QStringLiteral(" ON CONFLICT DO NOTHING"));
    for (const SyncAnswer* answer : firsts) {
        query.addBindValue(answer->seriesUuid);
        query.addBindValue(childIds_.value(answer->child));
        query.addBindValue(computerId_);
        query.addBindValue(utc(answer->seriesStartedAt));
        query.addBindValue(answer->mode);
        query.addBindValue(answer->length);
    }
    if (!query.exec()) {
        error_ = query.lastError().text().simplified();
        return false;
    }
    return true;
}

bool ServerUpload::storeAnswers(const QList<SyncAnswer>& answers) {
    QSqlQuery query(db_);
    query.prepare(
        QStringLiteral("INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms,"
                       " first_number, result, drawn_operation, drawn_number, chosen_operation,"
                       " chosen_number, correct, reading, points, skill, mistake) VALUES ") +
        placeholderRows(answers.size(), AnswerColumns) + QStringLiteral(" ON CONFLICT DO NOTHING"));
    for (const SyncAnswer& answer : answers) {
        query.addBindValue(answer.answerUuid);
        query.addBindValue(answer.seriesUuid);
        query.addBindValue(childIds_.value(answer.child));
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
    if (!query.exec()) {
        error_ = query.lastError().text().simplified();
        return false;
    }
    added_ = query.numRowsAffected();
    return true;
}
