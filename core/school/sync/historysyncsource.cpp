#include "core/school/sync/historysyncsource.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "core/school/server/schoolsettings.h"
#include "core/school/sync/serverupload.h"
#include "core/school/sync/syncstatus.h"

HistorySyncSource::HistorySyncSource(const QString& folder, QString target)
    : folder_(folder), target_(std::move(target)), database_(folder, clock_), store_(database_) {}

QString HistorySyncSource::targetOf(const SchoolSettings& settings) {
    return QStringLiteral("%1:%2/%3").arg(settings.host).arg(settings.port).arg(settings.database);
}

namespace {
// The file's identity on the disk: the game replaces a damaged history by a new file under the
// same name, which an open connection would never see.
quint64 fileIdOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}
}  // namespace

bool HistorySyncSource::ready() {
    if (database_.isOpen() && fileIdOf(database_.path()) == fileId_) return true;
    database_.close();
    const bool opened = database_.open(HistoryDatabase::Damaged::LeaveAlone);
    fileId_ = fileIdOf(database_.path());
    // Answers an earlier game set aside without the server's reason code (it counted a full
    // server as a refusal) go once more; those the server refuses for what they hold come back
    // with their code and stay.
    if (opened) store_.requeueSetAside(target_, ServerUpload::contentRefusalPrefixes());
    return opened;
}

bool HistorySyncSource::unsent(int limit, QList<HistoryRow>& answers) {
    if (!ready()) return false;
    const std::optional<qint64> mark = store_.syncMark(target_);
    if (!mark) {
        database_.close();
        return false;
    }
    bool read = false;
    const QList<HistoryRow> rows = store_.answersAfter(*mark, limit, &read);
    if (!read) {
        // Read again from the start next time: the game may have replaced the file meanwhile.
        database_.close();
        return false;
    }
    ids_.clear();
    for (const HistoryRow& row : rows) {
        ids_.insert(row.answerUuid, row.id);
        answers << row;
    }
    return true;
}

bool HistorySyncSource::markSent(const QList<HistoryRow>& batch) {
    if (batch.isEmpty()) return true;
    qint64 last = 0;
    for (const HistoryRow& answer : batch) {
        const auto id = ids_.constFind(answer.answerUuid);
        if (id == ids_.constEnd()) return false;  // not a batch unsent() gave
        last = std::max(last, *id);
    }
    return ready() && store_.setSyncMark(target_, last);
}

void HistorySyncSource::recordSync(const QDateTime& when) { SyncStatus(folder_).record(when); }

bool HistorySyncSource::setAside(const HistoryRow& answer, const QString& reason) {
    const auto id = ids_.constFind(answer.answerUuid);
    if (id == ids_.constEnd()) return false;  // not of a batch unsent() gave
    return ready() && store_.setAside(target_, *id, reason, QDateTime::currentDateTimeUtc());
}

int HistorySyncSource::setAsideCount() {
    if (!ready()) return -1;
    return store_.setAsideCount(target_).value_or(-1);
}
