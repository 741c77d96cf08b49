#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/history/historyrow.h"
#include "core/school/sync/computeridentity.h"

class ServerConnection;

// Stores batches of answers on the school's server, each answer once: a batch sent again
// (after a connection broke before the game heard of the commit) adds nothing. The children go
// under this computer's school and class, a child by the same key as in the local history.
// Every value goes to the server as a parameter of its statement (over libpq: the connection
// must be of ServerConnection::Link::Libpq), never in the statement's text, and without NUL
// characters. A computer's login may only add: the computer's row and the children's ids come
// from the server's own functions, which refuse a school the login is not granted.
class ServerUpload {
public:
    ServerUpload(ServerConnection& connection, QString school, QString className,
                 ComputerIdentity computer);

    // One transaction: the computer, the children and series the batch names, and its answers.
    // False with error() set; the server then holds none of the batch.
    bool send(const QList<HistoryRow>& answers);

    // Answers the last send added (the rest the server held already).
    int added() const { return added_; }
    const QString& error() const { return error_; }
    // The last send failed for what the rows hold (a value the server's tables refuse), not
    // for the connection or the server's state: the same rows would fail again.
    bool refusedForContent() const;
    // The server's code for the last failure (SQLSTATE), empty when none came.
    const QString& sqlState() const { return sqlState_; }
    // How a row set aside for its content is recorded: the reason starts with the code.
    static QString setAsideReason(const QString& sqlState, const QString& error);
    // The starts of those reasons: only a data exception (22) or a broken rule (23) is the
    // row's own fault.
    static QStringList contentRefusalPrefixes();

    // A shown-at this far ahead of the server's clock is from a wrong clock: the server dates
    // the answer at its arrival.
    static constexpr qint64 FutureSlackSecs = 24 * 3600;

private:
    bool sendInTransaction(const QList<HistoryRow>& answers);
    bool run(const QByteArray& sql, const QList<QByteArray>& values,
             class PgResult* result = nullptr);
    bool storeComputer();
    bool storeChildren(const QList<HistoryRow>& answers);
    bool storeSeries(const QList<HistoryRow>& answers);
    bool storeAnswers(const QList<HistoryRow>& answers);

    ServerConnection& connection_;
    QString school_;
    QString className_;
    ComputerIdentity computer_;
    qint64 computerId_ = -1;

    QHash<QString, qint64> childIds_;  // by the child's key, for this transaction
    QDateTime serverNow_;              // the server's time when the batch began
    int added_ = 0;
    QString error_;
    QString sqlState_;
};
