/*
 * Goes through the paths in order and stops at the first link.
 */
#include "core/files/symlinkcheck.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace SymlinkCheck {

bool isLink(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it; a path it cannot examine counts
    // as no link.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    return S_ISLNK(status.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

QString firstLink(const QStringList& paths) {
    for (const QString& path : paths)
        if (isLink(path)) return path;
    return QString();
}

}  // namespace SymlinkCheck
