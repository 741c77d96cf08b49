#pragma once

#include <QString>

#include "core/datafolders.h"
#include "core/scoretable.h"

// The top 10 on disk, shared by every game that uses the same file: a class on one network
// share, or two windows on one desktop. Each update holds a lock beside the file for the whole
// read-insert-write, so no game overwrites a score another game has just written.
class ScoreStore {
public:
    // Waiting longer than this for another game's lock would freeze the screen: the update is
    // given up instead, as a failed write.
    static constexpr int LockWaitMs = 1000;
    // A lock older than this belongs to a game that died while writing (on another machine;
    // a dead process on this machine is seen at once).
    static constexpr int StaleLockMs = 5000;

    explicit ScoreStore(DataFolders folders);

    // Reads the table the player should see; see ScoreTable::readFile.
    int read(ScoreTable& table) const;

    // Under the lock: reads the table afresh into `table`, offers `entry` to it and writes it.
    // False when it could not be written: the file is left as it was, lastError() says why.
    bool update(ScoreTable& table, const ScoreEntry& entry);

    const QString& lastError() const { return lastError_; }

private:
    DataFolders folders_;
    QString lastError_;
};
