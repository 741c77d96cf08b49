#include "core/scores/scorestore.h"

#include <sys/file.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/files/safefolder.h"

namespace {

using Status = SafeFile::Status;
using Failure = ScoreStore::Failure;

constexpr int RetryMinMs = 5;
constexpr int RetryMaxMs = 25;

Failure failureFor(Status status) {
    switch (status) {
        case Status::Missing:
            return Failure::NoFolder;
        case Status::NotRegular:
            return Failure::NotAFile;
        case Status::TooLarge:
            return Failure::TooLarge;
        case Status::NoPermission:
            return Failure::NoPermission;
        case Status::DiskFull:
            return Failure::DiskFull;
        default:
            return Failure::Other;
    }
}

// A game killed between writing its new table and renaming it over the old one leaves the new
// one under its temporary name. Under the lock no other game is writing one, so all such files
// are leftovers; so are the lock files of earlier versions ("<table>.lock", and the markers
// "<table>.lock.rmlock..." of clearing one), which no game uses now. Anything else by such a
// name (a symlink) is not the game's and stays.
void removeLeftovers(const SafeFolder& folder, const QString& name) {
    const QRegularExpression leftover(QStringLiteral("^%1\\.([A-Za-z0-9]{6}|lock|lock\\.rmlock.*)$")
                                          .arg(QRegularExpression::escape(name)));
    for (const QString& entry : folder.names()) {
        if (leftover.match(entry).hasMatch() && folder.inspect(entry) == Status::Ok)
            folder.remove(entry);
    }
}

// Opens the table and takes its lock, trying often and briefly until the deadline: a blocking
// wait could not be given up. Returns the locked table; a closed one when there is no table
// (Missing) or it is refused; `busy` when another game held it all the time.
SafeFile lockTable(const SafeFolder& folder, const QString& name, const QDeadlineTimer& deadline,
                   bool& busy) {
    for (;;) {
        SafeFile table = folder.openForUpdate(name, ScoreTable::MaxFileBytes);
        if (!table.isOpen()) return table;
        if (::flock(table.handle(), LOCK_EX | LOCK_NB) == 0) {
            // Another game may have renamed its new table over this one while this one waited:
            // the lock then guards a file no longer in use, and the new one is locked instead.
            if (folder.holds(name, table)) return table;
            continue;
        }
        // A file system without locks: the table is still replaced whole, only a score written
        // by another game at the very same moment could be lost.
        if (errno != EWOULDBLOCK && errno != EINTR) return table;
        if (deadline.hasExpired()) {
            busy = true;
            return SafeFile(Status::Failed);
        }
        QThread::msleep(QRandomGenerator::global()->bounded(RetryMinMs, RetryMaxMs + 1));
    }
}

}  // namespace

ScoreStore::ScoreStore(DataFolders folders) : folders_(std::move(folders)) { setFolderSync({}); }

void ScoreStore::setFolderSync(FolderSync sync) {
    // Without this a power cut right after an answer could bring the old table back.
    folderSync_ = sync ? std::move(sync) : [](const SafeFolder& folder) { folder.sync(); };
}

int ScoreStore::read(ScoreTable& table) const { return table.readFile(folders_.scoreFileToRead()); }

bool ScoreStore::fail(Failure failure, const QString& what) {
    failure_ = failure;
    lastError_ = what;
    return false;
}

bool ScoreStore::failWith(Status status, int error, const QString& what) {
    QString text = QStringLiteral("%1: %2").arg(what, SafeFile::describe(status));
    if (error != 0)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    return fail(failureFor(status), text);
}

bool ScoreStore::update(ScoreTable& table, const ScoreEntry& entry) {
    failure_ = Failure::None;
    lastError_.clear();
    const QString target = folders_.scoreFileToWrite();
    if (target.isEmpty())
        return fail(Failure::NoFolder, QStringLiteral("no folder for the top 10"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString name;
    const SafeFolder folder = SafeFolder::openParent(target, &name);
    if (!folder.isOpen()) return failWith(folder.status(), folder.error(), folder.path());

    const ScoreTable given = table;
    const QDeadlineTimer deadline(LockWaitMs);
    for (;;) {
        table = given;
        bool busy = false;
        SafeFile locked = lockTable(folder, name, deadline, busy);
        if (busy)
            return fail(Failure::Locked, QStringLiteral("%1: locked by another game").arg(target));
        if (locked.isOpen()) {
            removeLeftovers(folder, name);
            // Read afresh under the lock: another game may have written since this one last read.
            table.read(locked.device());
        } else if (locked.status() == Status::Missing) {
            // No table here yet: a player's own starts from the shipped one.
            table.readFile(folders_.scoreFileToRead());
        } else {
            return failWith(locked.status(), locked.error(), target);
        }
        table.insert(entry);
        const QByteArray bytes = table.bytes();
        const qint64 free = folder.freeBytes();
        if (free >= 0 && free < folder.bytesOnDisk(bytes.size()))
            return fail(Failure::DiskFull,
                        QStringLiteral("%1: disk full (%2 bytes free)").arg(target).arg(free));
        int error = 0;
        // Without a table there is no lock either: the first table is only made where none has
        // come into being meanwhile, and another game's first table is locked and read instead.
        const Status written = folder.replace(name, bytes, !locked.isOpen(), &error);
        if (written == Status::Exists && !locked.isOpen()) continue;
        if (written != Status::Ok) return failWith(written, error, target);
        folderSync_(folder);
        return true;
    }
}

QString ScoreStore::failureText(Failure failure) {
    QString reason;
    switch (failure) {
        case Failure::None:
            return {};
        case Failure::NoFolder:
            reason = QStringLiteral("de map voor de top 10 ontbreekt");
            break;
        case Failure::Locked:
            reason = QStringLiteral("de top 10 is in gebruik door een ander spel");
            break;
        case Failure::DiskFull:
            reason = QStringLiteral("de schijf is vol");
            break;
        case Failure::NoPermission:
            reason = QStringLiteral("je mag de top 10 niet wijzigen");
            break;
        case Failure::NotAFile:
            reason = QStringLiteral("de top 10 is geen gewoon bestand");
            break;
        case Failure::TooLarge:
            reason = QStringLiteral("het bestand van de top 10 is te groot");
            break;
        case Failure::Other:
            break;
    }
    return QStringLiteral("Je score kon niet bewaard worden") +
           (reason.isEmpty() ? QStringLiteral(".")
                             : QStringLiteral(": ") + reason + QLatin1Char('.')) +
           QStringLiteral("\r\nDe top 10 blijft zoals hij was.");
}
