/*
 * Gives a test direct SQL access to an SQLite file through a Qt connection that lives as long as
 * the object. The constructor does not report a failed open, so check ok() first.
 */
#include "support/rawsqlite.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {
std::atomic<int> connections{0};
}  // namespace

// The counter makes names unique, as addDatabase() replaces a connection of the same name. name_
// is declared before db_ and so is ready for it.
RawSqlite::RawSqlite(const QString& file)
    : name_(QStringLiteral("raw-sqlite-%1").arg(++connections)),
      db_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_)) {
    db_.setDatabaseName(file);
    db_.open();
}

RawSqlite::~RawSqlite() {
    db_.close();
    // Drops the last handle held here, or removeDatabase() would warn that the connection is in
    // use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool RawSqlite::exec(const QStringList& statements) {
    for (const QString& statement : statements) {
        QSqlQuery query(db_);
        if (!query.exec(statement)) {
            qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            // Earlier statements are not undone.
            return false;
        }
    }
    return true;
}

QVariant RawSqlite::value(const QString& statement) const {
    QSqlQuery query(db_);
    if (!query.exec(statement) || !query.next()) return {};
    return query.value(0);
}

QList<QVariantList> RawSqlite::rows(const QString& statement, const QVariantList& values) const {
    QList<QVariantList> result;
    QSqlQuery query(db_);
    query.prepare(statement);
    for (const QVariant& value : values) query.addBindValue(value);
    // A failed query gives an empty list, just like one without matches.
    if (!query.exec()) return result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i) row.append(query.value(i));
        result.append(row);
    }
    return result;
}
