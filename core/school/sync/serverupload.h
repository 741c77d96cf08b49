#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "core/history/historyrow.h"
#include "core/school/sync/computeridentity.h"

// Stores batches of answers on the school's server, each answer once: a batch sent again
// (after a connection broke before the game heard of the commit) adds nothing. The children go
// under this computer's school and class, a child by the same key as in the local history.
// Every value goes to the server as a bound value, without NUL characters (which the driver
// cannot pass). A computer's login may only add: the computer's row and the children's ids come
// from the server's own functions, which refuse a school the login is not granted.
class ServerUpload {
public:
    ServerUpload(QSqlDatabase db, QString school, QString className, ComputerIdentity computer);

    // One transaction: the computer, the children and series the batch names, and its answers.
    // False with error() set; the server then holds none of the batch.
    bool send(const QList<HistoryRow>& answers);

    // Answers the last send added (the rest the server held already).
    int added() const { return added_; }
    const QString& error() const { return error_; }
    // The last send failed for what the rows hold (a value the server's tables refuse), not
    // for the connection or the server's state: the same rows would fail again.
    bool refusedForContent() const;

    // A shown-at this far ahead of the server's clock is from a wrong clock: the server dates
    // the answer at its arrival.
    static constexpr qint64 FutureSlackSecs = 24 * 3600;

private:
    bool sendInTransaction(const QList<HistoryRow>& answers);
    bool storeComputer();
    bool storeChildren(const QList<HistoryRow>& answers);
    bool storeSeries(const QList<HistoryRow>& answers);
    bool storeAnswers(const QList<HistoryRow>& answers);

    QSqlDatabase db_;
    QString school_;
    QString className_;
    ComputerIdentity computer_;
    qint64 computerId_ = -1;
    bool fail(const QSqlQuery& query);

    QHash<QString, qint64> childIds_;  // by the child's key, for this connection
    QDateTime serverNow_;              // the server's time when the batch began
    int added_ = 0;
    QString error_;
    QString sqlState_;
};
