#pragma once

#include <QDateTime>
#include <QList>

#include "core/history/historyrow.h"

// The local side of sending answers to the school's server: what this computer holds that the
// server does not have yet. Used on the sending thread only; an implementation opens its own
// database connection there.
class SyncSource {
public:
    virtual ~SyncSource() = default;

    // Up to `limit` answers not yet marked sent, oldest first. False when the history could not
    // be read.
    virtual bool unsent(int limit, QList<HistoryRow>& answers) = 0;
    // The server holds this batch (as unsent() gave it) now. False when the mark could not be
    // written: the batch is sent again later, which the server takes as stored already.
    virtual bool markSent(const QList<HistoryRow>& batch) = 0;
    // Everything was at the server at this moment (shown to the teacher).
    virtual void recordSync(const QDateTime& when) = 0;
    // The server refused this answer of the last batch for what it holds (`reason`, for the
    // log): it is kept here and listed, and the queue goes on past it. False when that could
    // not be written: it is tried again later.
    virtual bool setAside(const HistoryRow& answer, const QString& reason) = 0;
    // How many answers the server refused so far; -1 when the history cannot be read.
    virtual int setAsideCount() = 0;
};
