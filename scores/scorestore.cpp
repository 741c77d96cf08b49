#include "scores/scorestore.h"

#include <QCryptographicHash>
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

// Retries often and briefly: QLockFile's own waiting doubles its pauses from 100 ms, which
// leaves only four tries in a second and lets a busy folder starve a game.
bool acquire(QLockFile& lock) {
    const QDeadlineTimer deadline(ScoreStore::LockWaitMs);
    while (!lock.isLocked()) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        QThread::msleep(QRandomGenerator::global()->bounded(RetryMinMs, RetryMaxMs + 1));
        lock.tryLock(0);
    }
    return true;
}

// A game killed between naming its new table and renaming it over the old one leaves the new
// file under a temporary name. Under the lock no other game is writing, so any such file is a
// leftover.
void removeLeftovers(const QString& file) {
    const QFileInfo info(file);
    const QString pattern = info.fileName() + QStringLiteral(".??????");
    for (const QString& name : info.dir().entryList({pattern}, QDir::Files | QDir::Hidden))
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
    if (!acquire(*lock)) {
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
