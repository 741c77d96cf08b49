#pragma once

#include "core/school/sync/syncworker.h"

// Short waits for the sending worker, so an outage of a few seconds is waited out within a test.
inline SyncWorker::Timing quickSync() {
    SyncWorker::Timing timing;
    timing.batchSize = 50;
    timing.wakeDelayMs = 20;
    timing.pollMs = 500;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 800;
    return timing;
}
