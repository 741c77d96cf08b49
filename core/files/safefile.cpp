/*
 * Opens and reads files up to a size limit, and turns system errors into a small set of statuses.
 * The static functions split off the parent folder, open it as a SafeFolder and let that do the
 * checks and the opening, so the file is found relative to a folder already held open. The object
 * then owns the descriptor, which reading and the Qt device share. A failed open gives an object
 * without a descriptor that carries the reason.
 */
#include "core/files/safefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/files/safefolder.h"

namespace {

constexpr qsizetype ReadBlock = 64 * 1024;

}  // namespace

SafeFile::SafeFile() = default;

SafeFile::SafeFile(Status status, int error) : status_(status), error_(error) {}

SafeFile::SafeFile(int fd, qint64 size, qint64 maxBytes)
    : fd_(fd), size_(size), maxBytes_(maxBytes), status_(Status::Ok) {}

SafeFile::~SafeFile() {
    // The QFile works on this descriptor without owning it, so it goes before the descriptor is
    // closed.
    device_.reset();
    if (fd_ >= 0) ::close(fd_);
}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      status_(other.status_),
      error_(other.error_),
      device_(std::move(other.device_)) {}

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and then keep its number as
    // if it were open.
    if (this == &other) return *this;
    device_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    maxBytes_ = other.maxBytes_;
    status_ = other.status_;
    error_ = other.error_;
    device_ = std::move(other.device_);
    return *this;
}

SafeFile SafeFile::open(const QString& path, qint64 maxBytes) {
    QString name;
    const SafeFolder folder = SafeFolder::openParent(path, &name);
    if (!folder.isOpen()) return SafeFile(folder.status(), folder.error());
    return folder.openFile(name, maxBytes);
}

std::optional<QByteArray> SafeFile::readAll(const QString& path, qint64 maxBytes, Status* why) {
    SafeFile file = open(path, maxBytes);
    std::optional<QByteArray> bytes;
    if (file.isOpen()) bytes = file.readAll();
    // Asked after the reading, so a file that opened well but grew too large or failed halfway
    // reports that and not Ok.
    if (why) *why = file.status();
    return bytes;
}

SafeFile::Status SafeFile::inspect(const QString& path) {
    QString name;
    const SafeFolder folder = SafeFolder::openParent(path, &name);
    if (!folder.isOpen()) return folder.status();
    return folder.inspect(name);
}

SafeFile::Status SafeFile::fromErrno(int error) {
    switch (error) {
        case 0:
            return Status::Ok;
        case ENOENT:
        case ENOTDIR:
            return Status::Missing;
        case ELOOP:  // O_NOFOLLOW met a symlink
            return Status::NotRegular;
        case EACCES:
        case EPERM:
        case EROFS:
            return Status::NoPermission;
        case ENOSPC:
        case EDQUOT:
            return Status::DiskFull;
        case EFBIG:
            return Status::TooLarge;
        case EEXIST:
            return Status::Exists;
        default:
            return Status::Failed;
    }
}

QString SafeFile::describe(Status status) {
    switch (status) {
        case Status::Ok:
            return QStringLiteral("done");
        case Status::Missing:
            return QStringLiteral("missing");
        case Status::NotRegular:
            return QStringLiteral("a symlink or not a regular file");
        case Status::TooLarge:
            return QStringLiteral("too large");
        case Status::NoPermission:
            return QStringLiteral("no permission");
        case Status::DiskFull:
            return QStringLiteral("disk full");
        case Status::Exists:
            return QStringLiteral("already there");
        case Status::Failed:
            break;
    }
    return QStringLiteral("failed");
}

std::optional<QByteArray> SafeFile::readAll() {
    if (fd_ < 0) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min(size_, maxBytes_)) + 1);
    // Reads until end of file, as the size seen at opening may no longer hold. With a limit of 10,
    // a file of exactly 10 bytes passes and one of 11 is refused on the next round; at most one
    // block is read beyond the limit.
    for (;;) {
        // A file that grows while it is read stops counting once it passes the allowed size.
        if (bytes.size() > maxBytes_) {
            status_ = Status::TooLarge;
            return std::nullopt;
        }
        const qsizetype at = bytes.size();
        bytes.resize(at + ReadBlock);
        const ssize_t count = ::read(fd_, bytes.data() + at, ReadBlock);
        if (count < 0) {
            // Takes back the room made for this block, so that a retry after EINTR adds its bytes
            // at the same place.
            bytes.resize(at);
            if (errno == EINTR) continue;
            error_ = errno;
            status_ = Status::Failed;
            return std::nullopt;
        }
        bytes.resize(at + count);
        if (count == 0) return bytes;
    }
}

// Made on first use; without an open file the device is returned unopened. It shares the file
// position with readAll and reads ahead into its own buffer, so use one or the other on the same
// object.
QIODevice& SafeFile::device() {
    if (!device_) {
        device_ = std::make_unique<QFile>();
        if (fd_ >= 0) device_->open(fd_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }
    return *device_;
}
