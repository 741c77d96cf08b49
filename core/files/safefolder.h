#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/files/safefile.h"

// One of the game's folders, held open, so that every file the game opens, writes, renames or
// removes in it lies in this very folder even if the path is changed meanwhile. The folder
// itself is never reached through a symlink at its last part (the parts above it are the
// system's and the user's own). Files in it are opened by the rules of SafeFile.
class SafeFolder {
public:
    SafeFolder() = default;
    ~SafeFolder();
    SafeFolder(SafeFolder&& other) noexcept;
    SafeFolder& operator=(SafeFolder&& other) noexcept;
    SafeFolder(const SafeFolder&) = delete;
    SafeFolder& operator=(const SafeFolder&) = delete;

    // Opens the folder at `path`: Missing where there is none (or a file stands there),
    // NotRegular where it is a symlink.
    static SafeFolder open(const QString& path);
    // The folder holding the file at `path`, and the file's own name in it.
    static SafeFolder openParent(const QString& path, QString* name);

    bool isOpen() const { return fd_ >= 0; }
    SafeFile::Status status() const { return status_; }
    int error() const { return error_; }
    int handle() const { return fd_; }
    const QString& path() const { return path_; }

    // What lies at `name`: Ok for a regular file, Missing, or NotRegular.
    SafeFile::Status inspect(const QString& name) const;
    // Opens the regular file `name` for reading.
    SafeFile openFile(const QString& name, qint64 maxBytes) const;
    // Opens the existing regular file `name` for reading and writing, as a handle to lock; its
    // contents are never written through it. Nothing is created.
    SafeFile openForUpdate(const QString& name, qint64 maxBytes) const;
    // True while `name` is still the file `file` was opened on, not replaced since.
    bool holds(const QString& name, const SafeFile& file) const;

    // Replaces `name` as a whole: writes `bytes` under a fresh temporary name ("<name>.XXXXXX"),
    // checks every write, gives it the mode of the file it replaces, syncs it to the disk and
    // renames it over `name`. With `mustBeNew` the rename fails (Exists) when `name` has come
    // into being meanwhile. On any failure the temporary file is removed and `name` is as it
    // was. A `name` that is not a regular file is never replaced (NotRegular).
    SafeFile::Status replace(const QString& name, const QByteArray& bytes, bool mustBeNew = false,
                             int* error = nullptr) const;
    // Writes the folder's renames to the disk.
    bool sync() const;
    // The bytes that `bytes` take up here: whole blocks of the file system.
    qint64 bytesOnDisk(qint64 bytes) const;
    // What an ordinary user may still write here; -1 when the system does not say.
    qint64 freeBytes() const;
    // The names in the folder, "." and ".." left out.
    QStringList names() const;
    // Removes the entry `name` itself (a symlink, not what it points to).
    bool remove(const QString& name) const;

private:
    SafeFile openWith(const QString& name, int access, qint64 maxBytes) const;

    int fd_ = -1;
    QString path_;
    SafeFile::Status status_ = SafeFile::Status::Missing;
    int error_ = 0;
};
