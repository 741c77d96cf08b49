#pragma once

#include <QString>
#include <QStringList>

// Files the game writes through a library that follows links (SQLite) are looked at first: a
// link planted in the game's folder must not make it write somewhere else.
namespace SymlinkCheck {

// True when the path itself is a symbolic link, dangling or not.
bool isLink(const QString& path);

// The first of the paths that is a link; empty when none is.
QString firstLink(const QStringList& paths);

}  // namespace SymlinkCheck
