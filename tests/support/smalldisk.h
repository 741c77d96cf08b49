#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs), for the tests of a full disk. Mounting needs root;
// where the system does not allow it, ok() is false and the test says so as it skips.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    // Why it could not be mounted.
    const QString& reason() const { return reason_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Fills the disk with a file of its own until at most `leave` bytes are free.
    void fill(qint64 leave = 0) const;
    qint64 freeBytes() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString reason_;
};
