/*
 * Runs a SyncWorker on a thread of its own and passes its signals on from this object's thread.
 * After start() the worker is reached through queued calls, except for its deadline, which is set
 * directly. finish() gives up worker_, so a finished SchoolSync cannot be started again.
 */
#include "core/school/sync/schoolsync.h"

#include "core/base/logcategories.h"
#include "core/school/sync/focuscache.h"

SchoolSync::SchoolSync(SchoolSettings settings, ComputerIdentity computer,
                       SyncWorker::SourceFactory makeSource, SyncWorker::Timing timing,
                       QObject* parent)
    : QObject(parent), school_(settings) {
    // The worker gets no parent, since Qt does not move an object with a parent to another thread.
    worker_ =
        new SyncWorker(std::move(settings), std::move(computer), std::move(makeSource), timing);
    // With this as context the lambda runs on this object's thread, so lastSync_ needs no lock.
    connect(worker_, &SyncWorker::synced, this, [this](const QDateTime& when) {
        lastSync_ = when;
        emit synced(when);
    });
    connect(worker_, &SyncWorker::problem, this, [this](const QString& message) {
        qCWarning(lcSync, "Schoolserver: %s", qPrintable(message));
        emit problem(message);
    });
    connect(worker_, &SyncWorker::focusRead, this, &SchoolSync::keepFocus);
}

std::optional<PracticeFocus> SchoolSync::cachedFocus(const SchoolSettings& school,
                                                     const QString& folder) {
    if (!school.serverSet() || folder.isEmpty()) return std::nullopt;
    return FocusCache(folder).read(school.school, school.className);
}

// A failed write costs only the copy for later runs: the focus is still passed on.
void SchoolSync::keepFocus(const PracticeFocus& focus) {
    if (!focusFolder_.isEmpty() &&
        !FocusCache(focusFolder_).write(school_.school, school_.className, focus))
        qCWarning(lcSync, "De keuze van de juf of meester is niet te bewaren in %s",
                  qPrintable(focusFolder_));
    emit focusRead(focus);
}

SchoolSync::~SchoolSync() {
    if (thread_.running()) {
        finish();
    } else if (worker_) {
        delete worker_;  // never started: it still lives on this thread
    }
}

void SchoolSync::start() {
    if (thread_.running() || !worker_) return;
    thread_.start(worker_, &SyncWorker::start, &SyncWorker::finished);
}

void SchoolSync::answerStored() {
    if (thread_.running())
        QMetaObject::invokeMethod(worker_, &SyncWorker::wake, Qt::QueuedConnection);
}

void SchoolSync::beginFinish(int budgetMs) {
    // A second call keeps the first finishBy_, so the destructor after a finish() that timed out
    // does not wait a whole new budget.
    if (!thread_.running() || finishing_) return;
    finishing_ = true;
    // With 3000 ms the wait ends after 3000 and the worker's deadline after 2950; below 50 ms,
    // qMax makes the worker's deadline now.
    finishBy_ = QDeadlineTimer(budgetMs);
    // A few milliseconds are kept back for ending the thread itself.
    worker_->setDeadline(QDateTime::currentMSecsSinceEpoch() + qMax(0, budgetMs - 50));
    // This call waits its turn in the worker's event loop, while the deadline above was set
    // without waiting for it.
    QMetaObject::invokeMethod(worker_, &SyncWorker::finish, Qt::QueuedConnection);
}

bool SchoolSync::finish(int budgetMs) {
    if (!thread_.running()) return true;
    beginFinish(budgetMs);
    // Deleted on its thread as that finished, or left with it, stuck in a network call.
    worker_ = nullptr;
    // Time since beginFinish() counts: begun with 3000 ms and called 1000 ms later, this waits at
    // most about 2000.
    return thread_.wait(finishBy_);
}
