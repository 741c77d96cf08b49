#include "core/school/sync/syncworker.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "core/base/counted.h"
#include "core/school/server/serverlive.h"
#include "core/school/sync/syncsource.h"

SyncWorker::SyncWorker(SchoolSettings settings, ComputerIdentity computer, SourceFactory makeSource,
                       Timing timing)
    : settings_(std::move(settings)),
      computer_(std::move(computer)),
      makeSource_(std::move(makeSource)),
      timing_(timing) {
    if (settings_.keepConnectionSeconds >= 0)
        timing_.idleCloseMs = settings_.keepConnectionSeconds * 1000;
}

SyncWorker::~SyncWorker() = default;

void SyncWorker::start() {
    source_ = makeSource_();
    sender_ = std::make_unique<AnswerSender>(settings_, computer_, timing_.batchSize);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &SyncWorker::round);
    idleTimer_ = new QTimer(this);
    idleTimer_->setSingleShot(true);
    connect(idleTimer_, &QTimer::timeout, this, &SyncWorker::closeWhenIdle);
    scheduleRound(0);
}

void SyncWorker::wake() {
    // While the server is away the retry waits; a new answer does not hurry it.
    if (retryMs_ == 0 && timer_ && timer_->remainingTime() > gatherMs()) scheduleRound(gatherMs());
}

int SyncWorker::gatherMs() const {
    // A round that waited long on the server says many computers are sending: answers wait a
    // little longer here, and go in fewer, larger rounds.
    const qint64 lowest = timing_.wakeDelayMs;
    const qint64 highest = qMax(timing_.wakeDelayMs, timing_.gatherMaxMs);
    return int(qBound(lowest, lastRoundMs_ * 4, highest));
}

void SyncWorker::closeWhenIdle() {
    // An idle game holds no connection on the server.
    if (sender_) sender_->disconnect();
}

void SyncWorker::finish() {
    if (timer_) timer_->stop();
    if (idleTimer_) idleTimer_->stop();
    if (source_ && !deadline().hasExpired()) {
        const AnswerSender::Outcome outcome = sender_->sendAll(*source_, deadline());
        if (outcome.complete && outcome.sent > 0)
            emit synced(QDateTime::currentDateTimeUtc(), outcome.sent);
    }
    if (sender_) sender_->disconnect();
    sender_.reset();
    source_.reset();
    emit finished();
}

QDeadlineTimer SyncWorker::deadline() const {
    const qint64 end = deadline_.load();
    if (end == 0) return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(end - QDateTime::currentMSecsSinceEpoch());
}

void SyncWorker::scheduleRound(int delayMs) { timer_->start(delayMs); }

void SyncWorker::round() {
    if (!source_) return;
    QElapsedTimer clock;
    clock.start();
    const AnswerSender::Outcome outcome = sender_->sendAll(*source_, deadline());
    if (outcome.sent > 0) {
        lastRoundMs_ = clock.elapsed();
        idleTimer_->start(timing_.idleCloseMs);
    }
    // Each set aside once, so each is news once.
    if (outcome.setAside > 0)
        emit problem(QStringLiteral("De schoolserver weigerde %1 om wat erin staat; %2 op deze "
                                    "computer bewaard.")
                         .arg(Counted::of(outcome.setAside, QStringLiteral("antwoord"),
                                          QStringLiteral("antwoorden")),
                              outcome.setAside == 1 ? QStringLiteral("het blijft")
                                                    : QStringLiteral("ze blijven")));
    if (outcome.error.isEmpty()) {
        retryMs_ = 0;
        lastProblem_.clear();
        if (outcome.complete) {
            readFocus();
            if (outcome.sent > 0) emit synced(QDateTime::currentDateTimeUtc(), outcome.sent);
            scheduleRound(timing_.pollMs);
        } else {
            scheduleRound(0);  // the deadline broke the round off; finish() takes over
        }
        return;
    }
    // The same problem again is no news for the log.
    if (outcome.error != lastProblem_) emit problem(outcome.error);
    lastProblem_ = outcome.error;
    retryMs_ = retryMs_ == 0 ? timing_.firstRetryMs : qMin(retryMs_ * 2, timing_.maxRetryMs);
    // Spread out, so a school's computers do not all come back at the same moment: a full
    // server most of all.
    const int spread = retryMs_ / 2;
    const int jitter = spread > 0 ? QRandomGenerator::global()->bounded(-spread, spread + 1) : 0;
    scheduleRound(retryMs_ + jitter);
}

void SyncWorker::readFocus() {
    if (!nextFocus_.hasExpired()) return;
    // Read on the connection a round opened; a login for the focus alone only at the start.
    if (focusEverRead_ ? !sender_->isConnected() : !sender_->connect().isEmpty()) return;
    focusEverRead_ = true;
    if (!idleTimer_->isActive()) idleTimer_->start(timing_.idleCloseMs);
    nextFocus_.setRemainingTime(timing_.focusMs);
    // A server without the focus (an older schema) or refusing it leaves the last one read.
    const ServerLive::Focus read = sender_->readFocus();
    if (read.ok() && read.focus) emit focusRead(*read.focus);
}
