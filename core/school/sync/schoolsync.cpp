#include "core/school/sync/schoolsync.h"

SchoolSync::SchoolSync(SchoolSettings settings, ComputerIdentity computer,
                       SyncWorker::SourceFactory makeSource, SyncWorker::Timing timing,
                       QObject* parent)
    : QObject(parent) {
    worker_ =
        new SyncWorker(std::move(settings), std::move(computer), std::move(makeSource), timing);
    connect(worker_, &SyncWorker::synced, this, [this](const QDateTime& when) {
        lastSync_ = when;
        emit synced(when);
    });
    connect(worker_, &SyncWorker::problem, this, &SchoolSync::problem);
    connect(worker_, &SyncWorker::focusRead, this, &SchoolSync::focusRead);
}

SchoolSync::~SchoolSync() {
    if (thread_) {
        finish();
    } else if (worker_) {
        delete worker_;  // never started: it still lives on this thread
    }
}

void SchoolSync::start() {
    if (thread_ || !worker_) return;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("kwaffels-school-sync"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::started, worker_, &SyncWorker::start);
    // The worker quits its thread when done, and is deleted there.
    connect(worker_, &SyncWorker::finished, thread_, &QThread::quit, Qt::DirectConnection);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start(QThread::LowPriority);
}

void SchoolSync::answerStored() {
    if (thread_) QMetaObject::invokeMethod(worker_, &SyncWorker::wake, Qt::QueuedConnection);
}

void SchoolSync::beginFinish(int budgetMs) {
    if (!thread_ || finishing_) return;
    finishing_ = true;
    finishBy_ = QDeadlineTimer(budgetMs);
    // A few milliseconds are kept back for ending the thread itself.
    worker_->setDeadline(QDateTime::currentMSecsSinceEpoch() + qMax(0, budgetMs - 50));
    QMetaObject::invokeMethod(worker_, &SyncWorker::finish, Qt::QueuedConnection);
}

bool SchoolSync::finish(int budgetMs) {
    if (!thread_) return true;
    beginFinish(budgetMs);
    const bool ended = thread_->wait(finishBy_);
    if (!ended) {
        // Stuck in a network call: the thread cannot be ended safely, nor deleted running.
        thread_ = nullptr;
        worker_ = nullptr;
        return false;
    }
    delete thread_;
    thread_ = nullptr;
    worker_ = nullptr;  // deleted on its thread as that finished
    return true;
}
