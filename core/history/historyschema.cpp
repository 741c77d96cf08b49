/*
 * Holds the SQL that makes an empty history's tables and indexes, and brings an older database to
 * the same shape. create() runs one list of statements in order; migrate() picks the path by the
 * old version, where version 1 is rebuilt through migrateFrom1(), which calls create() itself, and
 * version 2 only gains a table. The first failure ends the work with false and, if the caller gave
 * a place for it, an error text. Nothing here begins or commits a transaction or sets
 * user_version, so a half-done migration is undone only by the caller's rollback.
 */
#include "core/history/historyschema.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "core/base/childname.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/mistake.h"
#include "core/practice/skill.h"

namespace {

// The answers a school server refused for what they hold: kept here, passed by its mark, and
// told to the administrator.
const QString SyncRefused = QStringLiteral(
    "CREATE TABLE sync_refused ("
    " target TEXT NOT NULL,"
    " answer_id INTEGER NOT NULL REFERENCES answer(id) ON DELETE CASCADE,"
    " reason TEXT NOT NULL,"
    " refused_at INTEGER NOT NULL,"
    " PRIMARY KEY (target, answer_id))");

// Run from top to bottom by create(), with each table ahead of the indexes on it. SyncRefused has
// to be defined above this list: both are built at program start in the order they stand in the
// file, and the list copies its text. A change to a table here reaches only new databases and
// those from version 1, so it also needs a step in migrate().
const QStringList Tables = {
    QStringLiteral("CREATE TABLE child ("
                   " id INTEGER PRIMARY KEY,"
                   " name TEXT NOT NULL,"
                   " name_key TEXT NOT NULL UNIQUE)"),
    QStringLiteral("CREATE TABLE series ("
                   " id INTEGER PRIMARY KEY,"
                   " uuid TEXT NOT NULL UNIQUE,"
                   " child_id INTEGER NOT NULL REFERENCES child(id) ON DELETE CASCADE,"
                   " started_at INTEGER NOT NULL,"
                   " mode INTEGER NOT NULL CHECK (mode BETWEEN 1 AND 4),"
                   " length INTEGER NOT NULL CHECK (length > 0))"),
    QStringLiteral("CREATE INDEX series_child ON series(child_id)"),
    // Ids only ever rise, also past a deleted child's last answers: the school sync's mark
    // counts on it.
    QStringLiteral("CREATE TABLE answer ("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " uuid TEXT NOT NULL UNIQUE,"
                   " series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE CASCADE,"
                   " child_id INTEGER NOT NULL REFERENCES child(id) ON DELETE CASCADE,"
                   " shown_at INTEGER NOT NULL,"
                   " day TEXT NOT NULL,"
                   " taken_ms INTEGER NOT NULL CHECK (taken_ms >= 0),"
                   " first_number TEXT NOT NULL,"
                   " result TEXT NOT NULL,"
                   " drawn_operation TEXT NOT NULL,"
                   " drawn_number TEXT NOT NULL,"
                   " chosen_operation TEXT NOT NULL,"
                   " chosen_number TEXT NOT NULL,"
                   " correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
                   " reading TEXT NOT NULL,"
                   " points INTEGER NOT NULL,"
                   " skill TEXT NOT NULL,"
                   " mistake TEXT NOT NULL)"),
    // The progress queries read one child's days; the cascade from series needs series_id.
    QStringLiteral("CREATE INDEX answer_child_day ON answer(child_id, day)"),
    QStringLiteral("CREATE INDEX answer_series ON answer(series_id)"),
    QStringLiteral("CREATE TABLE child_rating ("
                   " child_id INTEGER PRIMARY KEY REFERENCES child(id) ON DELETE CASCADE,"
                   " theta REAL NOT NULL DEFAULT 0,"
                   " answers INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE skill_rating ("
                   " skill TEXT PRIMARY KEY,"
                   " beta REAL NOT NULL DEFAULT 0,"
                   " answers INTEGER NOT NULL DEFAULT 0)"),
    // How far each school server has the answers: every answer up to this id is there. Sent
    // in id order, so no mark per answer is needed.
    QStringLiteral("CREATE TABLE sync_mark ("
                   " target TEXT PRIMARY KEY,"
                   " answer_id INTEGER NOT NULL)"),
    SyncRefused,
};

// For a prepared query whose values are already bound. A successful exec() also sets the binding
// position back to the first placeholder, which lets the loops below call addBindValue() afresh
// for each row on the same query.
bool run(QSqlQuery& query, QString* error) {
    if (query.exec()) return true;
    if (error) *error = query.lastError().text();
    return false;
}

// For a query that has already failed: passes on its error text and gives the false that the
// caller returns in the same line.
bool fail(const QSqlQuery& query, QString* error) {
    if (error) *error = query.lastError().text();
    return false;
}

// For a statement without values. Its text is added to the error, since the callers run several
// statements in a loop and the database's message alone may not tell which one failed.
bool run(QSqlDatabase& db, const QString& statement, QString* error) {
    QSqlQuery query(db);
    if (query.exec(statement)) return true;
    if (error) *error = query.lastError().text() + QStringLiteral(" in: ") + statement;
    return false;
}

// The offset in the text is taken into account: "1970-01-01T01:00:01.500+01:00" gives 1500. A text
// that cannot be read gives 0, which the NOT NULL column started_at still accepts, so the series
// is kept.
qint64 msSinceEpoch(const QString& isoTime) {
    const QDateTime time = QDateTime::fromString(isoTime, Qt::ISODateWithMs);
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// Version 1 kept the children by their exact name, times as ISO text with their offset, and
// neither ids for other machines nor skills. Its tables are renamed away, the new ones made,
// the rows copied with what version 2 adds worked out from them, and the old tables dropped.
bool migrateFrom1(QSqlDatabase& db, QString* error) {
    // The old tables must give up their names first: create() uses a plain CREATE TABLE, which
    // fails when the name is taken.
    for (const QString& table :
         {QStringLiteral("answer"), QStringLiteral("series"), QStringLiteral("child")})
        if (!run(db, QStringLiteral("ALTER TABLE %1 RENAME TO v1_%1").arg(table), error))
            return false;
    // From here old and new tables stand side by side. The rows are copied parents first, child,
    // series, then answer, because each later copy needs the ids of the one before.
    if (!HistorySchema::create(db, error)) return false;

    QHash<qint64, qint64> childIds;  // old id -> new id; names equal but for case become one
    QSqlQuery children(db);
    children.setForwardOnly(true);
    // In id order, so of several children with one key the lowest id gives the spelling of the
    // name that is kept.
    if (!children.exec(QStringLiteral("SELECT id, name FROM v1_child ORDER BY id")))
        return fail(children, error);
    QSqlQuery findChild(db);
    findChild.prepare(QStringLiteral("SELECT id FROM child WHERE name_key = ?"));
    QSqlQuery addChild(db);
    addChild.prepare(QStringLiteral("INSERT INTO child(name, name_key) VALUES (?, ?)"));
    while (children.next()) {
        const QString name = children.value(1).toString();
        findChild.addBindValue(ChildName::key(name));
        if (!run(findChild, error)) return false;
        // The key already has a row in the new table, so this old child joins it. With old ids 1,
        // 2 and 5, where 1 and 2 share a key, the new ids are 1, 1 and 2: child 5 gets a new
        // number, which is why series and answers must go through childIds.
        if (findChild.next()) {
            childIds.insert(children.value(0).toLongLong(), findChild.value(0).toLongLong());
            continue;
        }
        addChild.addBindValue(name);
        addChild.addBindValue(ChildName::key(name));
        if (!run(addChild, error)) return false;
        childIds.insert(children.value(0).toLongLong(), addChild.lastInsertId().toLongLong());
    }

    QSqlQuery series(db);
    series.setForwardOnly(true);
    if (!series.exec(QStringLiteral(
            "SELECT id, child_id, started_at, mode, length FROM v1_series ORDER BY id")))
        return fail(series, error);
    QSqlQuery addSeries(db);
    addSeries.prepare(
        QStringLiteral("INSERT INTO series(id, uuid, child_id, started_at, mode, "
                       "length) VALUES (?, ?, ?, ?, ?, ?)"));
    while (series.next()) {
        // A series keeps its id, as the answers copied below refer to it by that number. The uuid
        // is new, since version 1 had none.
        addSeries.addBindValue(series.value(0));
        addSeries.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        addSeries.addBindValue(childIds.value(series.value(1).toLongLong()));
        addSeries.addBindValue(msSinceEpoch(series.value(2).toString()));
        addSeries.addBindValue(series.value(3));
        addSeries.addBindValue(series.value(4));
        if (!run(addSeries, error)) return false;
    }

    QSqlQuery answers(db);
    answers.setForwardOnly(true);
    // A version 1 answer is tied to its child only through its series, hence the join. It also
    // leaves out an answer whose series row does not exist, which would have no child to go to.
    if (!answers.exec(QStringLiteral(
            "SELECT a.id, a.series_id, s.child_id, a.shown_at, a.taken_ms, a.first_number, "
            "a.result, a.drawn_operation, a.drawn_number, a.chosen_operation, a.chosen_number, "
            "a.correct, a.points FROM v1_answer a JOIN v1_series s ON s.id = a.series_id "
            "ORDER BY a.id")))
        return fail(answers, error);
    QSqlQuery addAnswer(db);
    // A null QString is bound as NULL, which the NOT NULL columns refuse. coalesce() turns it into
    // an empty text for reading, skill and mistake, the three that may have nothing to tell.
    addAnswer.prepare(QStringLiteral(
        "INSERT INTO answer(id, uuid, series_id, child_id, shown_at, day, taken_ms, "
        "first_number, result, drawn_operation, drawn_number, chosen_operation, chosen_number, "
        "correct, reading, points, skill, mistake) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, coalesce(?, ''), ?, coalesce(?, ''), "
        "coalesce(?, ''))"));
    while (answers.next()) {
        // The exercise is put together again from its stored texts, because Skill and Mistakes
        // work from an Exercise. The drawn number goes into factor.
        Exercise e;
        e.firstNumber = answers.value(5).toString();
        e.result = answers.value(6).toString();
        e.operation = answers.value(7).toString();
        e.factor = answers.value(8).toString();
        const QString chosenOperation = answers.value(9).toString();
        const QString chosenNumber = answers.value(10).toString();
        const QDateTime shown =
            QDateTime::fromString(answers.value(3).toString(), Qt::ISODateWithMs);
        // Both may give no value; the null text bound for them further down then becomes '' in the
        // insert.
        const std::optional<Skill> skill = Skill::of(e);
        const std::optional<Mistake> mistake = Mistakes::of(e, chosenOperation, chosenNumber);
        // The id is kept as well. Giving ids explicitly also raises the AUTOINCREMENT counter to
        // the highest one copied, so answers added later are numbered above them.
        addAnswer.addBindValue(answers.value(0));
        addAnswer.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        addAnswer.addBindValue(answers.value(1));
        // The child comes from the series and goes through the same map, so an answer and its
        // series end up with the same child.
        addAnswer.addBindValue(childIds.value(answers.value(2).toLongLong()));
        addAnswer.addBindValue(shown.isValid() ? shown.toMSecsSinceEpoch() : 0);
        addAnswer.addBindValue(shown.toLocalTime().date().toString(Qt::ISODate));
        addAnswer.addBindValue(answers.value(4));
        addAnswer.addBindValue(e.firstNumber);
        addAnswer.addBindValue(e.result);
        addAnswer.addBindValue(e.operation);
        addAnswer.addBindValue(e.factor);
        addAnswer.addBindValue(chosenOperation);
        addAnswer.addBindValue(chosenNumber);
        // The verdict stands as it was given.
        addAnswer.addBindValue(answers.value(11).toInt() != 0 ? 1 : 0);
        addAnswer.addBindValue(
            Mistakes::key(Mistakes::readingOf(e, chosenOperation, chosenNumber)));
        addAnswer.addBindValue(answers.value(12));
        addAnswer.addBindValue(skill ? skill->key() : QString());
        addAnswer.addBindValue(mistake ? Mistakes::key(*mistake) : QString());
        if (!run(addAnswer, error)) return false;
    }
    // SQLite will not drop a table while a SELECT on it is still open, so the three reading
    // queries are closed before the drops.
    children.finish();
    series.finish();
    answers.finish();
    // Rows that refer to others go first: answer, then series, then child.
    for (const QString& table :
         {QStringLiteral("v1_answer"), QStringLiteral("v1_series"), QStringLiteral("v1_child")})
        if (!run(db, QStringLiteral("DROP TABLE %1").arg(table), error)) return false;
    return true;
}

}  // namespace

namespace HistorySchema {

bool create(QSqlDatabase& db, QString* error) {
    // Stops at the first statement that fails and leaves the tables made so far in the open
    // transaction, for the caller to roll back.
    for (const QString& statement : Tables)
        if (!run(db, statement, error)) return false;
    return true;
}

// To be called for an older version only: the current one has no case here and ends as an error,
// like an unknown one. The caller stores the new version number after a true return.
bool migrate(QSqlDatabase& db, int from, QString* error) {
    // Each step brings the tables one version further; a later version adds its step below.
    switch (from) {
        // Must return rather than go on to the next case: create() has already made sync_refused,
        // and making it a second time would fail.
        case 1:
            return migrateFrom1(db, error);  // makes this version's tables at once
        // Version 2 differs from this one by this table alone, so its rows stay where they are.
        case 2:
            return run(db, SyncRefused, error);
        default:
            if (error) *error = QStringLiteral("no way from version %1").arg(from);
            return false;
    }
}

}  // namespace HistorySchema
