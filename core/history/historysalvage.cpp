#include "core/history/historysalvage.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <optional>

#include "core/history/historyschema.h"

namespace {

QAtomicInteger<int> salvages;

// Parents first, so that the check for lost parents afterwards sees them all.
const QStringList Tables = {
    QStringLiteral("child"),        QStringLiteral("series"),       QStringLiteral("answer"),
    QStringLiteral("child_rating"), QStringLiteral("skill_rating"), QStringLiteral("sync_mark"),
    QStringLiteral("sync_refused"),
};

// Rows whose parent row was on an unreadable page.
const QStringList DropOrphans = {
    QStringLiteral("DELETE FROM main.series WHERE child_id NOT IN (SELECT id FROM main.child)"),
    QStringLiteral("DELETE FROM main.answer WHERE child_id NOT IN (SELECT id FROM main.child)"
                   " OR series_id NOT IN (SELECT id FROM main.series)"),
    QStringLiteral(
        "DELETE FROM main.child_rating WHERE child_id NOT IN (SELECT id FROM main.child)"),
    QStringLiteral(
        "DELETE FROM main.sync_refused WHERE answer_id NOT IN (SELECT id FROM main.answer)"),
};

constexpr int FirstCopiedVersion = 2;
constexpr qint64 LastRowid = std::numeric_limits<qint64>::max();

QSqlError exec(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    query.exec(statement);
    return query.lastError();
}

QStringList columnsOf(QSqlDatabase& db, const QString& table) {
    QStringList columns;
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(table));
    while (query.next()) columns << query.value(1).toString();
    return columns;
}

// Copies one table's readable rows. The damaged table is read in rowid order without its
// indexes; where the reading breaks off, it seeks on to where rows can be read again.
class TableCopy {
public:
    TableCopy(QSqlDatabase& from, QSqlDatabase& to, const QString& table)
        : read_(from), write_(to) {
        const QStringList columns = columnsOf(to, table);
        columnCount_ = int(columns.size());
        read_.setForwardOnly(true);
        read_.prepare(QStringLiteral("SELECT rowid, %1 FROM main.%2 NOT INDEXED"
                                     " WHERE rowid > ? ORDER BY rowid")
                          .arg(columns.join(QStringLiteral(", ")), table));
        QStringList marks;
        for (int i = 0; i < columnCount_; ++i) marks << QStringLiteral("?");
        write_.prepare(
            QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }

    // False when a row that was read could not be written to the new file.
    bool run(QString* error) {
        qint64 after = 0;
        for (;;) {
            const ScanEnd end = scanFrom(after, error);
            if (end == ScanEnd::WriteFailed) return false;
            if (end == ScanEnd::Done) return true;
            const std::optional<qint64> next = readableAfter(after);
            if (!next) return true;
            after = *next;
        }
    }

private:
    enum class ScanEnd { Done, Broken, WriteFailed };

    ScanEnd scanFrom(qint64& after, QString* error) {
        read_.bindValue(0, after);
        if (!read_.exec()) return ScanEnd::Broken;
        while (read_.next()) {
            for (int i = 0; i < columnCount_; ++i) write_.bindValue(i, read_.value(i + 1));
            if (!write_.exec()) {
                *error = write_.lastError().text();
                read_.finish();
                return ScanEnd::WriteFailed;
            }
            after = read_.value(0).toLongLong();
        }
        const bool broken = read_.lastError().isValid();
        read_.finish();
        return broken ? ScanEnd::Broken : ScanEnd::Done;
    }

    // Whether a row after `rowid` can be read: 1 yes, 0 there is none, -1 the page is damaged.
    int probe(qint64 rowid) {
        read_.bindValue(0, rowid);
        int found = -1;
        if (read_.exec()) found = read_.next() ? 1 : (read_.lastError().isValid() ? -1 : 0);
        read_.finish();
        return found;
    }

    // The reading broke off after `broken`: the first place past the damage from where rows
    // read again. Seeks ever further until one reads, then back to just past the damage, so the
    // rows of the next good page are not skipped.
    std::optional<qint64> readableAfter(qint64 broken) {
        qint64 bad = broken;
        qint64 good = -1;
        for (qint64 step = 1; step > 0 && broken <= LastRowid - step; step *= 2) {
            const int found = probe(broken + step);
            if (found == 0) return std::nullopt;
            if (found == 1) {
                good = broken + step;
                break;
            }
            bad = broken + step;
        }
        if (good < 0) return std::nullopt;
        while (good - bad > 1) {
            const qint64 middle = bad + (good - bad) / 2;
            (probe(middle) == 1 ? good : bad) = middle;
        }
        return good;
    }

    QSqlQuery read_;
    QSqlQuery write_;
    int columnCount_ = 0;
};

// Reads from `from`, writes into `to`. Two connections: once a read has met the damage, the
// connection that met it refuses writes as well.
HistorySalvage::Result copyInto(QSqlDatabase& from, QSqlDatabase& to) {
    QSqlDatabase& db = to;
    HistorySalvage::Result result;
    // A file that cannot even be read has nothing to give; the new one starts empty.
    int version = 0;
    {
        QSqlQuery query(from);
        if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
            version = query.value(0).toInt();
    }
    QString error;
    bool done = !exec(db, QStringLiteral("BEGIN")).isValid() && HistorySchema::create(db, &error);
    // Version 1 kept other columns and would need its migration, which a damaged file cannot
    // be trusted with: such a file is only set aside. Later versions only added tables; what a
    // version lacks stays empty.
    if (done && version >= FirstCopiedVersion && version <= HistorySchema::Version) {
        for (const QString& table : Tables) {
            done = TableCopy(from, to, table).run(&error);
            if (!done) break;
        }
        for (const QString& statement : DropOrphans) {
            if (!done) break;
            const QSqlError failed = exec(db, statement);
            done = !failed.isValid();
            if (!done) error = failed.text();
        }
        // New answers go on above the ids the damaged file had handed out, also above those
        // of rows that were lost: the school sync's mark counts on ids that only rise.
        QSqlQuery sequence(from);
        if (done &&
            sequence.exec(
                QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'answer'")) &&
            sequence.next()) {
            const qint64 seq = sequence.value(0).toLongLong();
            sequence.finish();
            QSqlQuery raise(db);
            raise.prepare(QStringLiteral(
                "INSERT INTO main.sqlite_sequence (name, seq) SELECT 'answer', ? WHERE NOT "
                "EXISTS (SELECT 1 FROM main.sqlite_sequence WHERE name = 'answer')"));
            raise.addBindValue(seq);
            done = raise.exec();
            raise.prepare(QStringLiteral(
                "UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE name = 'answer'"));
            raise.addBindValue(seq);
            done = done && raise.exec();
        }
        sequence.finish();
    }
    if (done)
        done = !exec(db, QStringLiteral("PRAGMA main.user_version=%1").arg(HistorySchema::Version))
                    .isValid();
    if (done) {
        QSqlQuery count(db);
        done = count.exec(QStringLiteral("SELECT count(*) FROM main.answer")) && count.next();
        result.answers = done ? count.value(0).toInt() : 0;
    }
    if (done) {
        const QSqlError failed = exec(db, QStringLiteral("COMMIT"));
        done = !failed.isValid();
        if (!done) error = failed.text();
    }
    if (!done) {
        exec(db, QStringLiteral("ROLLBACK"));
        result.answers = 0;
        result.error = error.isEmpty() ? db.lastError().text() : error;
    }
    result.copied = done;
    return result;
}

}  // namespace

HistorySalvage::Result HistorySalvage::copy(const QString& damaged, const QString& target) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(target + suffix);
    const int number = salvages.fetchAndAddRelaxed(1);
    const QString fromName = QStringLiteral("kwaffels-history-damaged-%1").arg(number);
    const QString toName = QStringLiteral("kwaffels-history-salvage-%1").arg(number);
    Result result;
    {
        QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fromName);
        from.setDatabaseName(damaged);
        QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), toName);
        to.setDatabaseName(target);
        if (!to.open()) {
            result.error = to.lastError().text();
        } else {
            // Only read: the damaged file is set aside as it was found.
            if (from.open()) QSqlQuery(from).exec(QStringLiteral("PRAGMA query_only=1"));
            result = copyInto(from, to);
            to.close();
        }
        from.close();
    }
    QSqlDatabase::removeDatabase(fromName);
    QSqlDatabase::removeDatabase(toName);
    if (!result.copied) QFile::remove(target);
    return result;
}
