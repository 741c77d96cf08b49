/*
 * Writes and reads the history's rows through a HistoryDatabase: changes are callbacks given to
 * its write(), reads run on its connection() after a check that it is open. A callback returns the
 * first QSqlError it meets, and an invalid one means that all went well. Children are found by
 * ChildName::key(), series and answers by their uuid, so starting a series or importing an answer
 * a second time adds nothing. For the school sync, syncMark() tells where to go on, answersAfter()
 * gives the next rows, and setSyncMark() or setAside() moves the mark.
 */
#include "core/history/historystore.h"

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "core/base/childname.h"
#include "core/history/historydatabase.h"
#include "core/practice/levels.h"

// storedMode() passes the adaptive level on unchanged, so its number among the levels has to be
// the one the history knows as adaptive.
static_assert(Levels::OpMaat == HistoryStore::AdaptiveMode);

// Meten is filed under the mode of Levels::Hardest, so stored rows do not tell the two apart by
// mode; any other level is stored under its own number.
int HistoryStore::storedMode(int level) { return level == Levels::Meten ? Levels::Hardest : level; }

namespace {

// Runs a prepared query with its values bound in order; its error, or none.
QSqlError run(QSqlQuery& query, const QVariantList& values) {
    // The values fill the placeholders by position, so their order must be that of the statement.
    // The result of exec() is not needed: lastError() is valid exactly when it failed.
    for (const QVariant& value : values) query.addBindValue(value);
    query.exec();
    return query.lastError();
}

// Prepares and runs a statement that gives no rows to read; the query is gone on return. To read
// rows, prepare a query and use the overload above.
QSqlError run(QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(statement)) return query.lastError();
    return run(query, values);
}

// The id of a child, its row made when the name is new.
QSqlError childId(QSqlDatabase& db, const QString& name, qint64* id) {
    const QString key = ChildName::key(name);
    // A name that leaves no key is refused with an error made here, so that the write fails as it
    // would on an error from SQLite.
    if (key.isEmpty())
        return QSqlError(QString(), QStringLiteral("a child needs a name"),
                         QSqlError::StatementError);
    // Insert first, then look up. A known key leaves its row alone, with the name as it was first
    // stored, and as no row is inserted then, lastInsertId() could not give the id. The SELECT
    // works in both cases.
    QSqlError error = run(db,
                          QStringLiteral("INSERT INTO child(name, name_key) VALUES (?, ?) "
                                         "ON CONFLICT(name_key) DO NOTHING"),
                          {ChildName::clean(name), key});
    if (error.isValid()) return error;
    QSqlQuery find(db);
    find.prepare(QStringLiteral("SELECT id FROM child WHERE name_key = ?"));
    error = run(find, {key});
    if (!error.isValid() && find.next()) *id = find.value(0).toLongLong();
    return error;
}

// Works as childId() does, by uuid: a series already stored keeps its child, start, mode and
// length, whatever is given now. ON CONFLICT(uuid) covers only a repeated uuid; a mode outside 1
// to 4 or a length of 0 still breaks the table's CHECK and comes back as an error. `child` must be
// an id that childId() gave.
QSqlError seriesId(QSqlDatabase& db, const SeriesStart& series, qint64 child, qint64* id) {
    QSqlError error =
        run(db,
            QStringLiteral("INSERT INTO series(uuid, child_id, started_at, mode, "
                           "length) VALUES (?, ?, ?, ?, ?) "
                           "ON CONFLICT(uuid) DO NOTHING"),
            {series.uuid, child, series.startedAt.toMSecsSinceEpoch(), series.mode, series.length});
    if (error.isValid()) return error;
    QSqlQuery find(db);
    find.prepare(QStringLiteral("SELECT id FROM series WHERE uuid = ?"));
    error = run(find, {series.uuid});
    if (!error.isValid() && find.next()) *id = find.value(0).toLongLong();
    return error;
}

// The statement must take one key and select the value first, then the number of answers. There
// are three outcomes: nullopt when the database is closed or the query fails, a default Rating
// when there is no row yet, and otherwise the stored one. Callers can thus tell "not rated yet"
// from "could not be read".
std::optional<HistoryStore::Rating> readRating(HistoryDatabase& database, const QString& statement,
                                               const QString& key) {
    if (!database.isOpen()) return std::nullopt;
    QSqlDatabase db = database.connection();
    QSqlQuery query(db);
    query.prepare(statement);
    if (run(query, {key}).isValid()) {
        database.reportProblem(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) return HistoryStore::Rating{};
    return HistoryStore::Rating{query.value(0).toDouble(), query.value(1).toInt()};
}

}  // namespace

// Only a reference is kept, so the database has to outlive the store.
HistoryStore::HistoryStore(HistoryDatabase& database) : database_(database) {}

QString HistoryStore::newSeriesId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Makes the child's row too when the name is new, in the same write. Calling it again with the
// same uuid succeeds and changes nothing.
bool HistoryStore::startSeries(const SeriesStart& series) {
    return database_.write([&series](QSqlDatabase& db) {
        qint64 child = 0;
        qint64 id = 0;
        QSqlError error = childId(db, series.child, &child);
        return error.isValid() ? error : seriesId(db, series, child, &id);
    });
}

// The rows may be of several children and series, in any order; missing child and series rows are
// made on the way. The first row that fails ends the loop and its error is returned to write().
bool HistoryStore::importRows(const QList<HistoryRow>& rows) {
    return database_.write([&rows](QSqlDatabase& db) {
        // Ids already found, by child key and by series uuid. Twenty answers of one series look up
        // their child and series for the first row only; the other nineteen run just the insert.
        QHash<QString, qint64> children;
        QHash<QString, qint64> series;
        QSqlQuery insert(db);
        // The row's own `id` is not used: the table numbers the answer itself, and the uuid
        // decides whether it is known already. Only reading, skill and mistake may be null texts;
        // the other text columns are NOT NULL and have no coalesce().
        if (!insert.prepare(QStringLiteral(
                "INSERT INTO answer(uuid, series_id, child_id, shown_at, day, taken_ms, "
                "first_number, result, drawn_operation, drawn_number, chosen_operation, "
                "chosen_number, correct, reading, points, skill, mistake) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, coalesce(?, ''), ?, "
                "coalesce(?, ''), coalesce(?, '')) ON CONFLICT(uuid) DO NOTHING")))
            return insert.lastError();
        for (const HistoryRow& r : rows) {
            QSqlError error;
            const QString key = ChildName::key(r.child);
            // 0 stands for "not looked up yet": value() gives it for a missing key, and SQLite
            // numbers these rows from 1.
            qint64 child = children.value(key);
            if (child == 0) error = childId(db, r.child, &child);
            children.insert(key, child);
            qint64 seriesRow = series.value(r.seriesUuid);
            if (!error.isValid() && seriesRow == 0)
                error = seriesId(db, {r.seriesUuid, r.child, r.seriesStartedAt, r.mode, r.length},
                                 child, &seriesRow);
            series.insert(r.seriesUuid, seriesRow);
            // `day` is the date on this machine's clock, not the UTC one: an answer shown at 23:30
            // UTC falls on the next day where local time is an hour ahead. A negative duration is
            // stored as 0, as the table's CHECK on taken_ms would refuse it.
            if (!error.isValid())
                error =
                    run(insert, {r.answerUuid, seriesRow, child, r.shownAt.toMSecsSinceEpoch(),
                                 r.shownAt.toLocalTime().date().toString(Qt::ISODate),
                                 std::max<qint64>(r.takenMs, 0), r.firstNumber, r.result,
                                 r.drawnOperation, r.drawnNumber, r.chosenOperation, r.chosenNumber,
                                 r.right ? 1 : 0, r.reading, r.points, r.skill, r.mistake});
            if (error.isValid()) return error;
        }
        return QSqlError();
    });
}

// Names only the child's row; series, answers, rating and refused answers follow through ON DELETE
// CASCADE, which SQLite carries out only while foreign keys are on. Skill ratings and sync marks
// belong to no child and stay. A name without a row deletes nothing and still gives true.
bool HistoryStore::deleteChild(const QString& name) {
    const bool deleted = database_.write([&name](QSqlDatabase& db) {
        return run(db, QStringLiteral("DELETE FROM child WHERE name_key = ?"),
                   {ChildName::key(name)});
    });
    if (deleted) {
        // The log still holds the pages as they were; emptied here, when no other game is
        // reading from it, it keeps nothing of the child.
        QSqlDatabase db = database_.connection();
        // Comes after write() has returned, because SQLite refuses a checkpoint inside the
        // connection's own write transaction. Its outcome is not looked at: the result of this
        // method is that of the deletion alone.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return deleted;
}

// An unknown child and a known one without a rating look the same here: the join finds no row, and
// readRating() gives a default Rating.
std::optional<HistoryStore::Rating> HistoryStore::childRating(const QString& child) const {
    return readRating(database_,
                      QStringLiteral("SELECT r.theta, r.answers FROM child_rating r "
                                     "JOIN child c ON c.id = r.child_id WHERE c.name_key = ?"),
                      ChildName::key(child));
}

std::optional<HistoryStore::Rating> HistoryStore::skillRating(const QString& skillKey) const {
    return readRating(database_,
                      QStringLiteral("SELECT beta, answers FROM skill_rating WHERE skill = ?"),
                      skillKey);
}

// Holds only skills that have a row; one never rated is absent. The map is also empty when the
// database is closed or the query fails, so an empty result does not prove that nothing is rated.
QHash<QString, HistoryStore::Rating> HistoryStore::skillRatings() const {
    QHash<QString, Rating> ratings;
    if (!database_.isOpen()) return ratings;
    QSqlQuery query(database_.connection());
    if (!query.exec(QStringLiteral("SELECT skill, beta, answers FROM skill_rating"))) {
        database_.reportProblem(query.lastError().text());
        return ratings;
    }
    while (query.next())
        ratings.insert(query.value(0).toString(),
                       {query.value(1).toDouble(), query.value(2).toInt()});
    return ratings;
}

// The case of one skill, passed on as a list of one pair.
bool HistoryStore::saveRatings(const QString& child, Rating ability, const QString& skillKey,
                               Rating difficulty) {
    return saveRatings(child, ability, {{skillKey, difficulty}});
}

// Saves the child's rating and those of the skills in one write. The numbers replace what is
// stored and are not added to it: with 12 answers stored and 13 given, the row holds 13, so the
// caller passes new totals. With an empty list only the child's rating is saved, and a skill
// listed twice keeps its last pair.
bool HistoryStore::saveRatings(const QString& child, Rating ability,
                               const QList<std::pair<QString, Rating>>& difficulties) {
    return database_.write([&](QSqlDatabase& db) {
        qint64 id = 0;
        QSqlError error = childId(db, child, &id);
        if (!error.isValid())
            error = run(db,
                        QStringLiteral("INSERT INTO child_rating(child_id, theta, answers) "
                                       "VALUES (?, ?, ?) ON CONFLICT(child_id) DO UPDATE SET "
                                       "theta = excluded.theta, answers = excluded.answers"),
                        {id, ability.value, ability.answers});
        for (const auto& [skillKey, difficulty] : difficulties) {
            // Also stops before the first skill when the child's part failed, so that error is the
            // one returned.
            if (error.isValid()) break;
            error = run(db,
                        QStringLiteral("INSERT INTO skill_rating(skill, beta, answers) "
                                       "VALUES (?, ?, ?) ON CONFLICT(skill) DO UPDATE SET "
                                       "beta = excluded.beta, answers = excluded.answers"),
                        {skillKey, difficulty.value, difficulty.answers});
        }
        return error;
    });
}

// Gives the answers in pages: pass the last id received to get the next page. With ids 4, 5 and 9
// and a limit of 1, afterId 4 gives 5, and afterId 5 gives 9; gaps in the ids do no harm.
QList<HistoryRow> HistoryStore::answersAfter(qint64 afterId, int limit, bool* ok) const {
    QList<HistoryRow> rows;
    // Set to false at once and to true only at the end, so each early return counts as a failure.
    // Without `ok` a caller cannot tell an empty list that means "nothing left" from one that
    // could not be read.
    if (ok) *ok = false;
    if (!database_.isOpen()) return rows;
    QSqlDatabase db = database_.connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + HistoryRow::selectFrom() +
                  QStringLiteral(" WHERE a.id > ? ORDER BY a.id LIMIT ?"));
    if (run(query, {afterId, limit}).isValid()) {
        database_.reportProblem(query.lastError().text());
        return rows;
    }
    while (query.next()) rows.append(HistoryRow::fromQuery(query));
    // next() gives false at the end of the rows and also on an error, so the error is checked
    // separately. The rows read until then are dropped, so a cut-off page is not taken for a whole
    // one.
    if (query.lastError().isValid()) {
        database_.reportProblem(query.lastError().text());
        return {};
    }
    if (ok) *ok = true;
    return rows;
}

std::optional<qint64> HistoryStore::syncMark(const QString& target) const {
    if (!database_.isOpen()) return std::nullopt;
    QSqlDatabase db = database_.connection();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT answer_id FROM sync_mark WHERE target = ?"));
    if (run(query, {target}).isValid()) {
        database_.reportProblem(query.lastError().text());
        return std::nullopt;
    }
    // A target without a mark gives 0, and answersAfter(0, ...) then starts at the first answer. A
    // failure gives nullopt instead, so it is not mistaken for a server that has nothing yet.
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Stores the id as given, also when it is lower than the present mark: from 12, a call with 5
// leaves 5. setAside() does not go back like this.
bool HistoryStore::setSyncMark(const QString& target, qint64 answerId) {
    return database_.write([&](QSqlDatabase& db) {
        return run(db,
                   QStringLiteral("INSERT INTO sync_mark(target, answer_id) VALUES (?, ?) "
                                  "ON CONFLICT(target) DO UPDATE SET answer_id = "
                                  "excluded.answer_id"),
                   {target, answerId});
    });
}

// Notes the refusal and moves the mark past the answer in one write. The mark stands for every id
// up to it, so the answers before this one must have been dealt with already. Setting the same
// answer aside again keeps the first reason and time.
bool HistoryStore::setAside(const QString& target, qint64 answerId, const QString& reason,
                            const QDateTime& when) {
    return database_.write([&](QSqlDatabase& db) {
        QSqlError error = run(db,
                              QStringLiteral("INSERT INTO sync_refused(target, answer_id, reason, "
                                             "refused_at) VALUES (?, ?, ?, ?) "
                                             "ON CONFLICT(target, answer_id) DO NOTHING"),
                              {target, answerId, reason, when.toMSecsSinceEpoch()});
        if (error.isValid()) return error;
        // Here the bare answer_id is the stored mark and excluded.answer_id the new one, so the
        // mark only goes up: at 12, answer 9 leaves it at 12 and answer 13 makes it 13.
        return run(db,
                   QStringLiteral("INSERT INTO sync_mark(target, answer_id) VALUES (?, ?) "
                                  "ON CONFLICT(target) DO UPDATE SET answer_id = "
                                  "max(answer_id, excluded.answer_id)"),
                   {target, answerId});
    });
}

std::optional<int> HistoryStore::setAsideCount(const QString& target) const {
    if (!database_.isOpen()) return std::nullopt;
    QSqlDatabase db = database_.connection();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM sync_refused WHERE target = ?"));
    // count(*) gives one row even when nothing matches, so a target without refusals is 0, and a
    // missing row is treated as a failure.
    if (run(query, {target}).isValid() || !query.next()) {
        database_.reportProblem(query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toInt();
}
