#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <memory>

#include "core/school/sync/syncsource.h"

// A local history in memory for the sending tests, safe to fill from the test's thread while
// the worker reads it on its own. source() makes the worker's view of it.
class MemoryHistory {
public:
    void add(const HistoryRow& answer);
    int size() const;
    int unsentCount() const;
    QList<HistoryRow> all() const;
    QDateTime lastSync() const;
    // The answers the server refused, by id, with its reason.
    QHash<QString, QString> setAside() const;
    // markSent fails while this is set, as a read-only history would.
    void setReadOnly(bool readOnly);

    std::unique_ptr<SyncSource> source();

    // Answer `index` of a series: distinct texts and times, right every third time.
    static HistoryRow answer(const QString& child, const QString& seriesUuid, int index);

private:
    friend class MemorySource;
    mutable QMutex mutex_;
    QList<HistoryRow> answers_;
    QSet<QString> sent_;  // sent or set aside
    QHash<QString, QString> setAside_;
    QDateTime lastSync_;
    bool readOnly_ = false;
};
