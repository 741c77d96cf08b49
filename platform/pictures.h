#pragma once

#include <QPixmap>
#include <QString>

// A picture from disk or from the resources; a missing or unreadable file gives an empty picture.
QPixmap loadPicture(const QString& path);
