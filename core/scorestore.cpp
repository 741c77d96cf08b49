#include "core/scorestore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>
#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int RetryMinMs = 5;
constexpr int RetryMaxMs = 25;

// A lock beside the file; where its folder takes no new files (the table is then written in
// place), a lock in the temporary folder still keeps the games of this machine apart.
std::unique_ptr<QLockFile> lockFor(const QString& file) {
    auto beside = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    beside->setStaleLockTime(ScoreStore::StaleLockMs);
    if (beside->tryLock(0) || beside->error() != QLockFile::PermissionError) return beside;
    const QByteArray key = QCryptographicHash::hash(QFileInfo(file).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    auto local = std::make_unique<QLockFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("kwaffels-%1.lock").arg(key)));
    local->setStaleLockTime(ScoreStore::StaleLockMs);
    local->tryLock(0);
    return local;
}

// QLockFile marks a stale lock it is clearing with "<lock>.rmlock", held for a moment. A game
// killed in that moment leaves the marker, which QLockFile takes as a live lock for 30 s when
// it is empty; an old one is removed here, so a crash never blocks the others for long.
void removeStaleMarkers(const QString& lockPath) {
    const QFileInfo lock(lockPath);
    const QDateTime staleBefore = QDateTime::currentDateTime().addMSecs(-ScoreStore::StaleLockMs);
    for (const QFileInfo& marker : lock.dir().entryInfoList(
             {lock.fileName() + QStringLiteral(".rmlock*")}, QDir::Files | QDir::Hidden)) {
        if (marker.lastModified() < staleBefore) lock.dir().remove(marker.fileName());
    }
}

// Retries often and briefly: QLockFile's own waiting doubles its pauses from 100 ms, which
// leaves only four tries in a second and lets a busy folder starve a game.
bool acquire(QLockFile& lock, const QString& lockPath) {
    const QDeadlineTimer deadline(ScoreStore::LockWaitMs);
    while (!lock.isLocked()) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        removeStaleMarkers(lockPath);
        QThread::msleep(QRandomGenerator::global()->bounded(RetryMinMs, RetryMaxMs + 1));
        lock.tryLock(0);
    }
    return true;
}

// A game killed between naming its new table and renaming it over the old one leaves the new
// file under a temporary name; one killed while clearing a stale lock leaves the marker of
// that (QLockFile's ".rmlock"), which no later game removes. Under the lock no other game is
// writing or needs its marker, so all of them are leftovers.
void removeLeftovers(const QString& file) {
    const QFileInfo info(file);
    const QStringList patterns = {info.fileName() + QStringLiteral(".??????"),
                                  info.fileName() + QStringLiteral(".lock.rmlock*")};
    for (const QString& name : info.dir().entryList(patterns, QDir::Files | QDir::Hidden))
        info.dir().remove(name);
}

// The rename is written to the folder, not the file: without this a power cut right after an
// answer could bring the old table back.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

}  // namespace

ScoreStore::ScoreStore(DataFolders folders) : folders_(std::move(folders)) {}

int ScoreStore::read(ScoreTable& table) const { return table.readFile(folders_.scoreFileToRead()); }

bool ScoreStore::update(ScoreTable& table, const ScoreEntry& entry) {
    lastError_.clear();
    const QString target = folders_.scoreFileToWrite();
    if (target.isEmpty()) {
        lastError_ = QStringLiteral("no folder for the top 10");
        return false;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    const std::unique_ptr<QLockFile> lock = lockFor(target);
    if (!acquire(*lock, lock->fileName())) {
        lastError_ = QStringLiteral("%1 stays locked by another game").arg(target);
        return false;
    }
    removeLeftovers(target);
    // Read afresh under the lock: another game may have written since this one last read.
    table.readFile(folders_.scoreFileToRead());
    table.insert(entry);
    if (!table.writeFile(target)) {
        lastError_ = QStringLiteral("%1 cannot be written").arg(target);
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}
