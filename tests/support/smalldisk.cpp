/*
 * Mounts a size-limited tmpfs over a temporary folder, so that fill() can use up its space without
 * touching the disk beneath. The destructor unmounts it before the QTemporaryDir member removes
 * the folder.
 */
#include "support/smalldisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {
constexpr qint64 Page = 4096;
}  // namespace

SmallDisk::SmallDisk(qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                options.constData()) == 0) {
        mounted_ = true;
        return;
    }
    reason_ = QStringLiteral("cannot mount a small tmpfs here (%1): the full-disk case needs root")
                  .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH lets the unmount succeed even while a file on it is still open.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const {
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &fs) != 0) return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

void SmallDisk::fill(qint64 leave) const {
    const int fd = ::open(QFile::encodeName(file(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray page(Page, 'f');
    // Goes by whole pages, so it may end below `leave`: with 8192 bytes free and leave 5000, one
    // more page brings it to 4096. A failed write ends it too.
    while (freeBytes() > leave && ::write(fd, page.constData(), page.size()) > 0) {
    }
    ::close(fd);
}
