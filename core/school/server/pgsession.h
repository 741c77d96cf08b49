#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

struct pg_conn;
struct pg_result;

// One statement's outcome from PgSession: its rows as text, or the server's error with its
// SQLSTATE. Owns the libpq result.
class PgResult {
public:
    PgResult() = default;

    bool ok() const { return error_.isEmpty(); }
    // In the server's words (or libpq's), for the log and the administrator.
    const QString& error() const { return error_; }
    // The server's five-character code; empty when the server sent none (a broken link).
    const QString& sqlState() const { return sqlState_; }
    // The call got no answer before its deadline; the connection was closed.
    bool timedOut() const { return timedOut_; }

    int rows() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    qint64 number(int row, int column) const;
    bool flag(int row, int column) const;  // a boolean column
    // Rows an INSERT, UPDATE or DELETE touched.
    qint64 affected() const;

private:
    friend class PgSession;
    std::shared_ptr<pg_result> result_;
    QString error_;
    QString sqlState_;
    bool timedOut_ = false;
};

// A connection to the school's server through libpq itself, for the calls that carry children's
// data. Every value goes as a parameter of an unnamed statement (PQsendQueryParams), so the
// statement's text, which every session of the same login sees in pg_stat_activity and the
// server may log, never holds one. Every call, connecting included, ends by its deadline: the
// socket is waited on here, with the time left, and a call past its deadline closes the
// connection. Used on one thread at a time.
class PgSession {
public:
    PgSession();
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    // libpq's connection keywords and values. False with error(); the password is never in it.
    bool connect(const QList<std::pair<QByteArray, QByteArray>>& options, QDeadlineTimer deadline);
    void close();
    bool isOpen() const;
    const QString& error() const { return error_; }

    // One statement, its values as text parameters $1, $2, ... (a null QByteArray is NULL).
    PgResult exec(const QByteArray& sql, const QList<QByteArray>& values, QDeadlineTimer deadline);

    // A value as the server takes it in a text parameter: UTF-8 without NUL characters (which
    // no text on the server can hold).
    static QByteArray text(const QString& value);

private:
    // Waits until the socket is ready for reading (or writing); false when the deadline passed.
    bool wait(bool forWriting, QDeadlineTimer deadline);
    // The poll events that came of `events`; 0 when the deadline passed or the wait failed.
    int waitFor(int events, QDeadlineTimer deadline);

    pg_conn* conn_ = nullptr;
    QString error_;
};
