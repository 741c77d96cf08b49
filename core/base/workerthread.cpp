/*
 * Joins the worker's thread. Either outcome clears thread_, so running() turns false and a second
 * wait() returns true at once.
 */
#include "core/base/workerthread.h"

bool WorkerThread::wait(QDeadlineTimer deadline) {
    if (!thread_) return true;
    const bool ended = thread_->wait(deadline);
    if (ended) delete thread_;
    thread_ = nullptr;
    return ended;
}
