#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A connection of its own to an SQLite file, for a test to set up or look into a history
// behind the game's back.
class RawSqlite {
public:
    explicit RawSqlite(const QString& file);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    bool ok() const { return db_.isOpen(); }
    // Runs statements one by one; false at the first that fails (it is logged).
    bool exec(const QStringList& statements);
    // The first column of the first row; invalid when there is none.
    QVariant value(const QString& statement) const;
    QList<QVariantList> rows(const QString& statement, const QVariantList& values = {}) const;
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};
