#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "core/practice/practicefocus.h"
#include "core/school/sync/answersender.h"

class SyncSource;

// The background side of sending answers to the school's server. Lives on a thread of its own
// (see SchoolSync): every wait for the network happens there, never on the screen's thread. It
// sends after each new answer, polls now and then for answers another game wrote, and when the
// server is away it tries again later, waiting longer each time, spread out so a class does not
// come back at once.
//
// A server carries a whole board's computers only when each costs it little: the connection is
// kept while the child plays (one login and one schema check per connection) and closed after
// idleCloseMs without answers; a round on a busy server (a slow round) makes the next ones
// gather answers longer, up to gatherMaxMs; the teacher's focus is read within a round that has
// the connection open, and once at the start, never by a login of its own.
class SyncWorker : public QObject {
    Q_OBJECT
public:
    // Made on the worker's thread, since a history connection belongs to the thread using it.
    using SourceFactory = std::function<std::unique_ptr<SyncSource>()>;

    struct Timing {
        int batchSize = AnswerSender::DefaultBatchSize;
        int wakeDelayMs = 1000;   // gathers the answers of a moment into one round
        int pollMs = 120000;      // looks for answers other games on this computer stored
        int firstRetryMs = 2000;  // after a failure; doubled up to maxRetryMs
        int maxRetryMs = 300000;
        int focusMs = 60000;      // the teacher's focus is read again after this long
        int idleCloseMs = 60000;  // the connection closes after this long without answers
        int gatherMaxMs = 5000;   // the longest a busy server makes a round gather answers
    };

    SyncWorker(SchoolSettings settings, ComputerIdentity computer, SourceFactory makeSource,
               Timing timing);
    ~SyncWorker() override;

    // From any thread: the worker stops sending when this moment has passed (milliseconds since
    // the epoch); a round in progress ends after its current batch.
    void setDeadline(qint64 msecsSinceEpoch) { deadline_.store(msecsSinceEpoch); }

public slots:
    void start();
    // A new answer is in the history.
    void wake();
    // The last round of the run, within the deadline; then finished().
    void finish();

signals:
    // Everything this computer held is at the server now.
    void synced(const QDateTime& when, int sent);
    // A round failed; the worker tries again by itself. For the log, never for the child.
    void problem(const QString& message);
    // The focus the class's teacher set, as read from the server (an empty one: none).
    void focusRead(const PracticeFocus& focus);
    void finished();

private:
    void round();
    void readFocus();
    void scheduleRound(int delayMs);
    void closeWhenIdle();
    // How long a new answer waits for others to go with it: longer while the server is slow.
    int gatherMs() const;
    QDeadlineTimer deadline() const;

    SchoolSettings settings_;
    ComputerIdentity computer_;
    SourceFactory makeSource_;
    Timing timing_;
    std::unique_ptr<SyncSource> source_;
    std::unique_ptr<AnswerSender> sender_;
    QTimer* timer_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    qint64 lastRoundMs_ = 0;  // how long the last round that sent took
    bool focusEverRead_ = false;
    int retryMs_ = 0;  // 0: the last round went well
    QString lastProblem_;
    std::atomic<qint64> deadline_{0};  // 0: none
    QDeadlineTimer nextFocus_{0};
};
