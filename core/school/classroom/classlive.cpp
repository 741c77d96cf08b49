#include "core/school/classroom/classlive.h"

ClassLive::ClassLive(SchoolSettings settings, ClassLiveWorker::Timing timing, QObject* parent)
    : QObject(parent), worker_(new ClassLiveWorker(std::move(settings), timing)) {
    connect(worker_, &ClassLiveWorker::tableRead, this,
            [this](const QList<ClassToday::Child>& children, const QDateTime& readAt) {
                children_ = children;
                readAt_ = readAt;
                problem_.clear();
                emit changed();
            });
    connect(worker_, &ClassLiveWorker::focusRead, this, [this](const PracticeFocus& focus) {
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
    if (thread_.running() || !worker_) return;
    thread_.start(worker_, &ClassLiveWorker::start, &ClassLiveWorker::stopped);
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
    if (!thread_.running()) return true;
    QMetaObject::invokeMethod(worker_, &ClassLiveWorker::stop, Qt::QueuedConnection);
    worker_ = nullptr;
    return thread_.wait(QDeadlineTimer(StopBudgetMs));
}
