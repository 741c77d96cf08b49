#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

#include "core/base/clock.h"
#include "core/base/workerthread.h"
#include "core/school/classroom/classliveworker.h"

class QTimer;

// The teacher's class, live: while it runs, a worker on a thread of its own keeps the class's
// table of today up to date from the school's server (ClassLiveWorker). Owned by the screen's
// thread, which never waits for the network. Between reads the table ages by the clock (who
// stopped answering stops "playing", a row of wrong answers grows old), and now and then the
// class is read afresh however quiet it is, so that an erased child leaves the table and a
// focus set elsewhere shows.
class ClassLive : public QObject {
    Q_OBJECT
public:
    // How long stop() waits for the worker (a connection attempt takes at most this).
    static constexpr int StopBudgetMs = 4000;
    struct Pace {
        int ageingMs = 1000;    // how often the table is held against the clock
        int refreshMs = 15000;  // how long after a read the class is read afresh anyway
    };

    explicit ClassLive(SchoolSettings settings, ClassLiveWorker::Timing timing = {},
                       QObject* parent = nullptr);
    ~ClassLive() override;

    // The clock the table ages by (the computer's own unless set); it outlives this.
    void setClock(const Clock& clock) { clock_ = &clock; }
    // Before start().
    void setPace(Pace pace);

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
    // The table, its time or its problem changed.
    void changed();
    // A fresh read from the server arrived (after changed()).
    void freshRead();
    void focusChanged();
    // Empty when stored, else why not (in Dutch).
    void focusWritten(const QString& error);

private:
    void age();
    void refresh();

    SystemClock systemClock_;
    const Clock* clock_ = &systemClock_;
    QTimer* ageing_;
    QTimer* refreshing_;
    ClassLiveWorker* worker_ = nullptr;  // lives on thread_, deleted there
    WorkerThread thread_{QStringLiteral("kwaffels-class-live")};
    QList<ClassToday::Child> children_;
    QDateTime readAt_;
    QString problem_;
    std::optional<PracticeFocus> focus_;
};
