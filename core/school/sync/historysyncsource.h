#pragma once

#include <QHash>
#include <QString>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/school/sync/syncsource.h"

struct SchoolSettings;

// The history of answers as the school sync reads it: the answers after the server's mark,
// oldest first, and the mark moved on when the server holds a batch. Made and used on the
// sending thread, with a connection of its own; a damaged file is left to the game to move
// aside.
class HistorySyncSource : public SyncSource {
public:
    // folder: the history's folder; target: the server the mark is kept for (see targetOf).
    HistorySyncSource(const QString& folder, QString target);

    // "host:port/database": a school that moves to another server sends everything again.
    static QString targetOf(const SchoolSettings& settings);

    bool unsent(int limit, QList<HistoryRow>& answers) override;
    bool markSent(const QList<HistoryRow>& batch) override;
    void recordSync(const QDateTime& when) override;
    bool setAside(const HistoryRow& answer, const QString& reason) override;
    int setAsideCount() override;

private:
    bool ready();

    QString folder_;
    QString target_;
    SystemClock clock_;
    HistoryDatabase database_;
    HistoryStore store_;
    quint64 fileId_ = 0;          // the file open now
    QHash<QString, qint64> ids_;  // answer id -> local id, of the answers handed out last
};
