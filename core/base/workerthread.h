#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QThread>

// Hosts a long-lived worker (the school sync, the teacher's live class) on a thread of its own:
// the worker is moved there, starts there, quits the thread with its own "ended" signal and is
// deleted there. The owner talks to it only through queued calls and signals.
class WorkerThread {
public:
    explicit WorkerThread(QString name) : name_(std::move(name)) {}
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // The owner ends the worker before this; a thread still running is left to the process.
    ~WorkerThread() = default;

    template <typename Worker, typename Ended>
    void start(Worker* worker, void (Worker::*begin)(), Ended ended) {
        if (thread_) return;
        thread_ = new QThread;
        thread_->setObjectName(name_);
        worker->moveToThread(thread_);
        QObject::connect(thread_, &QThread::started, worker, begin);
        QObject::connect(worker, ended, thread_, &QThread::quit, Qt::DirectConnection);
        QObject::connect(thread_, &QThread::finished, worker, &QObject::deleteLater);
        thread_->start(QThread::LowPriority);
    }

    bool running() const { return thread_ != nullptr; }
    // Waits until the worker has ended (and is deleted). False when it is still busy at the
    // deadline, stuck in the network: its thread cannot be ended safely, nor deleted running,
    // so it is left to the end of the process, which should then end without waiting.
    bool wait(QDeadlineTimer deadline);

private:
    QString name_;
    QThread* thread_ = nullptr;
};
