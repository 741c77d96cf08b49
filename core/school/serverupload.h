#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/school/computeridentity.h"
#include "core/school/syncanswer.h"

// Stores batches of answers on the school's server, each answer once: a batch sent again
// (after a connection broke before the game heard of the commit) adds nothing. The children go
// under this computer's school and class. Every value goes to the server as a bound value. A
// computer's login may only add: the computer's row and the children's ids come from the
// server's own functions, which refuse a school the login is not granted.
class ServerUpload {
public:
    ServerUpload(QSqlDatabase db, QString school, QString className, ComputerIdentity computer);

    // One transaction: the computer, the children and series the batch names, and its answers.
    // False with error() set; the server then holds none of the batch.
    bool send(const QList<SyncAnswer>& answers);

    // Answers the last send added (the rest the server held already).
    int added() const { return added_; }
    const QString& error() const { return error_; }

private:
    bool sendInTransaction(const QList<SyncAnswer>& answers);
    bool storeComputer();
    bool storeChildren(const QList<SyncAnswer>& answers);
    bool storeSeries(const QList<SyncAnswer>& answers);
    bool storeAnswers(const QList<SyncAnswer>& answers);

    QSqlDatabase db_;
    QString school_;
    QString className_;
    ComputerIdentity computer_;
    qint64 computerId_ = -1;
    QHash<QString, qint64> childIds_;  // by name, for this connection
    int added_ = 0;
    QString error_;
};
