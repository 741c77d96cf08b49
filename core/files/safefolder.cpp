/*
 * Keeps a folder open and inspects, opens, replaces, lists and removes its entries relative to
 * that descriptor, so a folder renamed or swapped afterwards does not send later calls elsewhere.
 * Names must be single entries, and symlinks are judged as themselves. Opening an existing file
 * checks its type and size both before and after. Replacing writes a temporary file in the same
 * folder, flushes it and renames it into place; the folder's own entry is flushed only by a
 * separate call to sync.
 */
#include "core/files/safefolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

using Status = SafeFile::Status;

constexpr int TemporaryAttempts = 100;
constexpr qint64 UnknownBlock = 4096;
constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// One entry of the folder itself: no path, no way up.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The size of Letters counts its closing zero byte, hence the minus one: bounded(62) gives 0 to
// 61, all of them real characters.
QByteArray temporaryName(const QByteArray& name) {
    QByteArray temp = name + '.';
    for (int i = 0; i < 6; ++i)
        temp += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return temp;
}

bool writeAll(int fd, const QByteArray& bytes, int& error) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // A write of zero bytes sets no errno and would repeat forever, so it counts as an I/O
            // error.
            error = count < 0 ? errno : EIO;
            return false;
        }
        done += count;
    }
    return true;
}

// Renames `from` to `to` only where `to` does not exist yet, atomically where the file system
// can: renameat2 where it knows the flag, else a hard link, which fails on an existing name.
int renameNoReplace(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    // These three mean that the flag is not supported here; any other error, EEXIST included, is
    // the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // For a moment the file has both names. Once the link exists the new name holds the full
    // contents, so the result is success even if the old name cannot be removed.
    if (::linkat(folder, from, folder, to, 0) == 0) {
        ::unlinkat(folder, from, 0);
        return 0;
    }
    if (errno == EEXIST) return errno;
    // Neither (a FAT stick): the plain rename, after a last look.
    struct stat st;
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

}  // namespace

SafeFolder::~SafeFolder() {
    if (fd_ >= 0) ::close(fd_);
}

SafeFolder::SafeFolder(SafeFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      status_(other.status_),
      error_(other.error_) {}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    status_ = other.status_;
    error_ = other.error_;
    return *this;
}

SafeFolder SafeFolder::open(const QString& path) {
    SafeFolder folder;
    folder.path_ = path;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        folder.fd_ = fd;
        folder.status_ = Status::Ok;
        return folder;
    }
    folder.error_ = errno;
    folder.status_ = SafeFile::fromErrno(errno);
    // O_NOFOLLOW with O_DIRECTORY says "not a folder" for a symlink too.
    struct stat st;
    // ENOTDIR by itself would read as Missing, so lstat tells a symlink from a plain file. When
    // lstat fails too, the status set above stands.
    if ((errno == ENOTDIR || errno == ELOOP) && ::lstat(native.constData(), &st) == 0)
        folder.status_ = S_ISLNK(st.st_mode) ? Status::NotRegular : Status::Missing;
    return folder;
}

SafeFolder SafeFolder::openParent(const QString& path, QString* name) {
    // "Data/x" gives folder "Data" and name "x", "x" gives folder "." and "/x" gives "/". A path
    // ending in a slash leaves an empty name, which later calls refuse as Missing.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    *name = path.mid(slash + 1);
    if (slash < 0) return open(QStringLiteral("."));
    return open(slash == 0 ? QStringLiteral("/") : path.left(slash));
}

SafeFile::Status SafeFolder::inspect(const QString& name) const {
    if (fd_ < 0) return status_;
    if (!isPlainName(name)) return Status::Missing;
    struct stat st;
    if (::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return SafeFile::fromErrno(errno);
    return S_ISREG(st.st_mode) ? Status::Ok : Status::NotRegular;
}

SafeFile SafeFolder::openFile(const QString& name, qint64 maxBytes) const {
    return openWith(name, O_RDONLY, maxBytes);
}

SafeFile SafeFolder::openForUpdate(const QString& name, qint64 maxBytes) const {
    return openWith(name, O_RDWR, maxBytes);
}

SafeFile SafeFolder::openWith(const QString& name, int access, qint64 maxBytes) const {
    if (fd_ < 0) return SafeFile(status_, error_);
    if (!isPlainName(name)) return SafeFile(Status::Missing);
    const QByteArray native = QFile::encodeName(name);
    // Looked at before it is opened, since opening a FIFO or a device can block or act; and
    // again after, for one swapped in between.
    struct stat st;
    if (::fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return SafeFile(SafeFile::fromErrno(errno), errno);
    if (!S_ISREG(st.st_mode)) return SafeFile(Status::NotRegular);
    if (st.st_size > maxBytes) return SafeFile(Status::TooLarge);
    // O_NONBLOCK keeps the open from waiting if a FIFO took the file's place after the check; it
    // is cleared again once the file proves regular.
    const int fd =
        ::openat(fd_, native.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SafeFile(SafeFile::fromErrno(errno), errno);
    // Asked of the descriptor, not the name, so the answer concerns the very file that will be
    // read.
    const Status found = ::fstat(fd, &st) != 0   ? Status::Failed
                         : !S_ISREG(st.st_mode)  ? Status::NotRegular
                         : st.st_size > maxBytes ? Status::TooLarge
                                                 : Status::Ok;
    if (found != Status::Ok) {
        ::close(fd);
        return SafeFile(found);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return SafeFile(fd, st.st_size, maxBytes);
}

// Tells whether the name still leads to the file that is open. It turns false once replace renames
// a new file over the name. The open descriptor keeps the old inode number from being used again,
// so equal numbers mean the same file.
bool SafeFolder::holds(const QString& name, const SafeFile& file) const {
    if (fd_ < 0 || !file.isOpen() || !isPlainName(name)) return false;
    struct stat atName;
    struct stat opened;
    if (::fstatat(fd_, QFile::encodeName(name).constData(), &atName, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(file.handle(), &opened) != 0)
        return false;
    return atName.st_dev == opened.st_dev && atName.st_ino == opened.st_ino;
}

SafeFile::Status SafeFolder::replace(const QString& name, const QByteArray& bytes, bool mustBeNew,
                                     int* error) const {
    // Stays 0 when one of the checks here refuses, so the caller sees an errno only where a system
    // call failed. The successful return goes through fail too, with 0.
    int failure = 0;
    const auto fail = [&](Status status) {
        if (error) *error = failure;
        return status;
    };
    if (fd_ < 0) return fail(status_);
    if (!isPlainName(name)) return fail(Status::Missing);
    const QByteArray target = QFile::encodeName(name);
    struct stat old;
    const bool replacing = ::fstatat(fd_, target.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return fail(Status::NotRegular);
    // Spares the writing when the name is already taken; a file that appears later is caught by
    // renameNoReplace.
    if (replacing && mustBeNew) return fail(Status::Exists);

    QByteArray temp;
    int fd = -1;
    // O_EXCL refuses any existing name, so another file is never overwritten; only a name already
    // taken is worth another try.
    for (int attempt = 0; attempt < TemporaryAttempts && fd < 0; ++attempt) {
        temp = temporaryName(target);
        fd = ::openat(fd_, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        failure = errno;
        return fail(SafeFile::fromErrno(failure));
    }
    // The new table keeps the mode of the old one, as an administrator may have set it.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    bool written = writeAll(fd, bytes, failure);
    // A full disk may show only here: file systems that allocate late, or over the network.
    if (written && ::fsync(fd) != 0) {
        failure = errno;
        written = false;
    }
    // Closes in every case, but an earlier error is kept as the one reported.
    if (::close(fd) != 0 && written) {
        failure = errno;
        written = false;
    }
    if (written) {
        // Both names lie in one folder, so the plain rename swaps the table in one step: a reader
        // finds the old table or the new one, whole.
        failure = mustBeNew ? renameNoReplace(fd_, temp.constData(), target.constData())
                  : ::renameat(fd_, temp.constData(), fd_, target.constData()) == 0 ? 0
                                                                                    : errno;
        if (failure == 0) return fail(Status::Ok);
    }
    ::unlinkat(fd_, temp.constData(), 0);
    return fail(SafeFile::fromErrno(failure));
}

// Makes a finished rename last through a crash; replace flushes only the file's contents, so its
// caller decides whether to call this.
bool SafeFolder::sync() const { return fd_ >= 0 && ::fsync(fd_) == 0; }

// Rounds up to whole blocks, with at least one: at 4096 bytes a block, 0 and 4096 give 4096, and
// 4097 gives 8192.
qint64 SafeFolder::bytesOnDisk(qint64 bytes) const {
    struct statvfs fs;
    const qint64 block = fd_ >= 0 && ::fstatvfs(fd_, &fs) == 0 && fs.f_frsize > 0
                             ? qint64(fs.f_frsize)
                             : UnknownBlock;
    return std::max<qint64>(1, (bytes + block - 1) / block) * block;
}

// Counts the blocks open to ordinary users, without those reserved for root; -1 means unknown, not
// full.
qint64 SafeFolder::freeBytes() const {
    struct statvfs fs;
    if (fd_ < 0 || ::fstatvfs(fd_, &fs) != 0) return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

QStringList SafeFolder::names() const {
    QStringList result;
    if (fd_ < 0) return result;
    // closedir also closes the descriptor it was given, so it gets a copy. The copy shares its
    // position with the original, so without the rewind a second call would start where the last
    // one ended.
    const int copy = ::dup(fd_);
    if (copy < 0) return result;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return result;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isPlainName(name)) result.append(name);
    }
    ::closedir(dir);
    return result;
}

// Removes a symlink itself and not its target, and fails on a folder.
bool SafeFolder::remove(const QString& name) const {
    return fd_ >= 0 && isPlainName(name) &&
           ::unlinkat(fd_, QFile::encodeName(name).constData(), 0) == 0;
}
