#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

// The one way to run a piece of work off the screen's thread and hand its result back:
// `work` runs on a new thread of its own; `done` gets the result on `context`'s thread, unless
// `context` is gone by then. Nothing waits: a call that hangs in the network keeps only its own
// thread, which ends with the call.
template <typename Result>
void runAside(QObject* context, std::function<Result()> work,
              std::function<void(const Result&)> done) {
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    thread->setObjectName(QStringLiteral("kwaffels-aside"));
    QObject::connect(thread, &QThread::finished, context,
                     [result, done = std::move(done)] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
