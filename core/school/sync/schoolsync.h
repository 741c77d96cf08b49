#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QObject>
#include <optional>

#include "core/base/workerthread.h"
#include "core/school/sync/syncworker.h"

// Sends this computer's answers to the school's server in the background, for the length of a
// run. Owned by the screen's thread; the worker and every wait for the network live on a
// thread of its own, so the game never waits for the server and a child never sees it.
class SchoolSync : public QObject {
    Q_OBJECT
public:
    // At the end of a run the worker gets this long to send what is left; the rest goes at the
    // next start or with kwaffels --sync.
    static constexpr int FinishBudgetMs = 3000;

    SchoolSync(SchoolSettings settings, ComputerIdentity computer,
               SyncWorker::SourceFactory makeSource, SyncWorker::Timing timing = {},
               QObject* parent = nullptr);
    // Finishes within FinishBudgetMs when finish() was not called.
    ~SchoolSync() override;

    void start();
    // A new answer is in the history: send it soon.
    void answerStored();
    // The worker's last round starts now, with at most budgetMs to send what is left; returns
    // at once (the farewell shows meanwhile). Answers stored after this go at the next start.
    void beginFinish(int budgetMs = FinishBudgetMs);
    // Waits for the last round (begun here unless beginFinish came first, whose budget then
    // holds) and stops the worker. False when it was still busy then (stuck in the network):
    // its thread is left to the end of the process, which should then end without waiting.
    bool finish(int budgetMs = FinishBudgetMs);

    bool running() const { return thread_.running(); }
    // Where the class's focus is kept between runs (the history's folder), so that it holds
    // while the server is away; without one it holds for the run only.
    void keepFocusIn(const QString& folder) { focusFolder_ = folder; }
    // The class's focus as this computer last read it into `folder`; nothing when none is kept.
    static std::optional<PracticeFocus> cachedFocus(const SchoolSettings& school,
                                                    const QString& folder);
    QDateTime lastSync() const { return lastSync_; }

signals:
    void synced(const QDateTime& when);
    // Also in the administrator's log (kwaffels.school.sync): the child never hears of it.
    void problem(const QString& message);
    // The focus of the class's teacher, read from the server now and then.
    void focusRead(const PracticeFocus& focus);

private:
    SyncWorker* worker_ = nullptr;  // lives on thread_, deleted there
    WorkerThread thread_{QStringLiteral("kwaffels-school-sync")};
    void keepFocus(const PracticeFocus& focus);

    SchoolSettings school_;
    QString focusFolder_;
    QDateTime lastSync_;
    bool finishing_ = false;
    QDeadlineTimer finishBy_;
};
