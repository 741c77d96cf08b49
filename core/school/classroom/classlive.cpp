/*
 * Holds the class table, focus and last problem for the screen's thread, and passes on what a
 * worker on another thread reports. Worker signals replace the stored state and then announce the
 * change. Requests to the worker go through queued calls, so the caller does not wait for them.
 * One timer ages the stored table by the clock, another asks for a fresh read.
 */
#include "core/school/classroom/classlive.h"

#include <QTimer>

ClassLive::ClassLive(SchoolSettings settings, ClassLiveWorker::Timing timing, QObject* parent)
    : QObject(parent),
      ageing_(new QTimer(this)),
      refreshing_(new QTimer(this)),
      worker_(new ClassLiveWorker(std::move(settings), timing)) {
    setPace({});
    connect(ageing_, &QTimer::timeout, this, &ClassLive::age);
    connect(refreshing_, &QTimer::timeout, this, &ClassLive::refresh);
    connect(worker_, &ClassLiveWorker::tableRead, this,
            [this](const QList<ClassToday::Child>& children, const QDateTime& readAt) {
                // Read on the worker's clock; held against this one from now on.
                children_ = ClassToday::at(children, clock_->now());
                readAt_ = readAt;
                problem_.clear();
                // Starting a running timer begins its interval anew, so reads prompted by answers
                // keep pushing the extra refresh back.
                refreshing_->start();  // the next fresh read a while after this one
                emit changed();
                emit freshRead();
            });
    connect(worker_, &ClassLiveWorker::focusRead, this, [this](const PracticeFocus& focus) {
        if (focus_ == focus) return;
        focus_ = focus;
        emit focusChanged();
    });
    connect(worker_, &ClassLiveWorker::focusWritten, this, &ClassLive::focusWritten);
    connect(worker_, &ClassLiveWorker::problem, this, [this](const QString& message) {
        problem_ = message;
        emit changed();
    });
}

ClassLive::~ClassLive() {
    if (thread_.running())
        stop();
    else
        delete worker_;  // never started: it still lives on this thread
}

void ClassLive::start() {
    // stop() clears worker_, so an object that was stopped after running cannot be started again.
    if (thread_.running() || !worker_) return;
    thread_.start(worker_, &ClassLiveWorker::start, &ClassLiveWorker::stopped);
    ageing_->start();
    refreshing_->start();
}

void ClassLive::setPace(Pace pace) {
    ageing_->setInterval(pace.ageingMs);
    refreshing_->setInterval(pace.refreshMs);
}

void ClassLive::age() {
    QList<ClassToday::Child> aged = ClassToday::at(children_, clock_->now());
    // Most ticks may change nothing; comparing first spares the screen a redraw.
    if (aged == children_) return;
    children_ = std::move(aged);
    emit changed();
}

void ClassLive::refresh() {
    // Both tests are needed: after a stop() that ran out of time the thread still runs, but
    // worker_ is already null.
    if (!thread_.running() || !worker_) return;
    QMetaObject::invokeMethod(worker_, &ClassLiveWorker::refresh, Qt::QueuedConnection);
}

void ClassLive::writeFocus(const PracticeFocus& focus) {
    if (!thread_.running()) {
        emit focusWritten(QStringLiteral("De schoolserver is nu niet bereikbaar."));
        return;
    }
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, focus] { worker->writeFocus(focus); }, Qt::QueuedConnection);
}

bool ClassLive::stop() {
    ageing_->stop();
    refreshing_->stop();
    if (!thread_.running()) return true;
    QMetaObject::invokeMethod(worker_, &ClassLiveWorker::stop, Qt::QueuedConnection);
    // The pointer is given up before waiting, since the worker is deleted on its own thread and
    // may be gone at any moment from here.
    worker_ = nullptr;
    return thread_.wait(QDeadlineTimer(StopBudgetMs));
}
