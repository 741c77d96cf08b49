#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

#include "core/base/workerthread.h"
#include "core/school/classroom/classliveworker.h"

// The teacher's class, live: while it runs, a worker on a thread of its own keeps the class's
// table of today up to date from the school's server (ClassLiveWorker). Owned by the screen's
// thread, which never waits for the network.
class ClassLive : public QObject {
    Q_OBJECT
public:
    // How long stop() waits for the worker (a connection attempt takes at most this).
    static constexpr int StopBudgetMs = 4000;

    explicit ClassLive(SchoolSettings settings, ClassLiveWorker::Timing timing = {},
                       QObject* parent = nullptr);
    ~ClassLive() override;

    void start();
    // Ends the worker; false when it was stuck in the network (its thread is then left to the
    // end of the process).
    bool stop();
    bool running() const { return thread_.running(); }

    const QList<ClassToday::Child>& children() const { return children_; }
    // When the table was last read; invalid before the first read.
    const QDateTime& readAt() const { return readAt_; }
    // The last problem, while the server is away; empty while it answers.
    const QString& problem() const { return problem_; }

    // The class's focus as last read from the server; none before.
    const std::optional<PracticeFocus>& focus() const { return focus_; }
    // Asks the server to store it; focusWritten tells how that went.
    void writeFocus(const PracticeFocus& focus);

signals:
    void changed();
    void focusChanged();
    // Empty when stored, else why not (in Dutch).
    void focusWritten(const QString& error);

private:
    ClassLiveWorker* worker_ = nullptr;  // lives on thread_, deleted there
    WorkerThread thread_{QStringLiteral("kwaffels-class-live")};
    QList<ClassToday::Child> children_;
    QDateTime readAt_;
    QString problem_;
    std::optional<PracticeFocus> focus_;
};
