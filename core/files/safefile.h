#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

// A file from one of the game's folders (the table, the help text, effects, tunes, pictures),
// opened so that whoever may write those folders cannot make the game read or write anything
// else, nor hang it:
// - a symlink is never followed, neither at the file nor at the folder holding it;
// - only a regular file is opened: never a FIFO (which blocks), a device (which never ends) or
//   a folder;
// - never one larger than the caller allows, which is checked before a byte is read.
// The folder side (writing, replacing, locking) is SafeFolder.
class SafeFile {
public:
    enum class Status {
        Ok,
        Missing,       // nothing by that name, or no such folder
        NotRegular,    // a symlink, FIFO, device or folder, at the file or at its folder
        TooLarge,      // larger than the caller allows
        NoPermission,  // not allowed: the mode bits, a read-only file system
        DiskFull,      // no room left: the disk or the user's quota
        Exists,        // a file that should be new is already there
        Failed,        // any other error of the system
    };

    SafeFile();
    explicit SafeFile(Status status, int error = 0);
    ~SafeFile();
    SafeFile(SafeFile&& other) noexcept;
    SafeFile& operator=(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Opens the regular file at `path` for reading, by the rules above.
    static SafeFile open(const QString& path, qint64 maxBytes);
    // The whole regular file at `path`, by the rules above; nothing when it cannot be had, and
    // then `why` (when given) says what stood in the way.
    static std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes,
                                             Status* why = nullptr);
    // What lies at `path` by the same rules, without opening it: Ok for a regular file.
    static Status inspect(const QString& path);

    // The status an errno value stands for.
    static Status fromErrno(int error);
    // A few English words for a log line.
    static QString describe(Status status);

    bool isOpen() const { return fd_ >= 0; }
    Status status() const { return status_; }
    int error() const { return error_; }   // the errno behind the status; 0 when none
    int handle() const { return fd_; }     // owned by this object
    qint64 size() const { return size_; }  // as it was when opened

    // Reads the rest of the file; nothing when it has grown past the allowed size meanwhile or
    // a read fails.
    std::optional<QByteArray> readAll();
    // A Qt device reading the open file from where it stands; lives as long as this object.
    QIODevice& device();

private:
    friend class SafeFolder;
    SafeFile(int fd, qint64 size, qint64 maxBytes);

    int fd_ = -1;
    qint64 size_ = 0;
    qint64 maxBytes_ = 0;
    Status status_ = Status::Missing;
    int error_ = 0;
    std::unique_ptr<QFile> device_;
};
