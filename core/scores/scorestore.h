#pragma once

#include <QString>
#include <functional>

#include "core/files/datafolders.h"
#include "core/files/safefile.h"
#include "core/scores/scoretable.h"

class SafeFolder;

// The top 10 on disk, shared by every game that uses the same file: a class on one network
// share, or two windows on one desktop.
//
// Each update holds a lock on the table itself for the whole read-insert-write, so no game
// overwrites a score another game has just written. The lock is the system's (flock), so it
// goes with the game that held it, however that game ends: no lock file is left behind that a
// crash, or another user, could make last. The table is replaced as a whole, never written in
// place, and never through a symlink; see SafeFolder::replace.
class ScoreStore {
public:
    // Waiting longer than this for another game's lock would freeze the screen: the update is
    // given up instead, as a failed write.
    static constexpr int LockWaitMs = 1000;

    // Why an update failed, as the player is told.
    enum class Failure {
        None,
        NoFolder,      // no folder for the table, and none can be made
        Locked,        // another game held the table all the time
        DiskFull,      // no room for the new table
        NoPermission,  // the table or its folder may not be written
        NotAFile,      // a symlink, FIFO or the like in the table's place, or its folder's
        TooLarge,      // a file far larger than any table: not one the game wrote
        Other,
    };

    // Writes a folder's renames to the disk; the real one calls SafeFolder::sync.
    using FolderSync = std::function<void(const SafeFolder& folder)>;

    explicit ScoreStore(DataFolders folders);

    // Reads the table the player should see; see ScoreTable::readFile.
    int read(ScoreTable& table) const;

    // Under the lock: reads the table afresh into `table`, offers `entry` to it and writes it.
    // False when it could not be written: the file is left as it was, failure() says why and
    // lastError() says it in full for the log.
    bool update(ScoreTable& table, const ScoreEntry& entry);

    Failure failure() const { return failure_; }
    const QString& lastError() const { return lastError_; }

    // What the player is told when a score could not be kept.
    static QString failureText(Failure failure);

    // A test's seam: runs after every rename of a new table over the old one.
    void setFolderSync(FolderSync sync);

private:
    bool fail(Failure failure, const QString& what);
    bool failWith(SafeFile::Status status, int error, const QString& what);

    DataFolders folders_;
    FolderSync folderSync_;
    Failure failure_ = Failure::None;
    QString lastError_;
};
