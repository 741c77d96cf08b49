#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <memory>

#include "core/history/historyrow.h"
#include "core/school/server/schoolsettings.h"
#include "core/school/server/serverconnection.h"
#include "core/school/sync/computeridentity.h"

class ServerUpload;
class SyncSource;

// Sends what the local history holds and the server does not, batch by batch: each batch is
// stored on the server before it is marked sent here, so a break at any moment loses nothing
// and the next try sends at most one batch again, which the server stores once. Runs on one
// thread: the background worker's, or the command line's.
class AnswerSender {
public:
    static constexpr int DefaultBatchSize = 200;

    struct Outcome {
        int sent = 0;           // answers the server took in this call
        int setAside = 0;       // answers it refused for what they hold, kept here
        bool complete = false;  // nothing is left to send
        QString error;          // in Dutch; empty when nothing went wrong
        ServerConnection::Problem problem = ServerConnection::Problem::None;
    };

    AnswerSender(SchoolSettings settings, ComputerIdentity computer,
                 int batchSize = DefaultBatchSize);
    ~AnswerSender();

    // Until nothing is left, something fails, or the deadline has passed (checked between
    // batches). Connects when needed; a new connection is first checked for the schema.
    Outcome sendAll(SyncSource& source, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // Connects now, when not connected; the error in Dutch, or empty.
    QString connect();
    // Closes the connection (after a while without answers, so an idle game holds none on the
    // server).
    void disconnect();
    bool isConnected() const { return upload_ && connection_.isOpen(); }
    // For tests: how long a call may go unanswered (ServerConnection::CallTimeoutMs).
    void setCallTimeoutMs(int ms) { connection_.setCallTimeoutMs(ms); }
    // The connection, open after connect() or a round that sent.
    QSqlDatabase database() const { return connection_.database(); }

private:
    bool ensureConnected(Outcome& outcome);
    bool sendOneByOne(SyncSource& source, const QList<HistoryRow>& batch, Outcome& outcome);

    SchoolSettings settings_;
    ComputerIdentity computer_;
    int batchSize_;
    ServerConnection connection_;
    std::unique_ptr<ServerUpload> upload_;
};
