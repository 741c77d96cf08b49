/*
 * Gathers the file in blocks of at most 1024 bytes until a read gives 0.
 */
#include "core/geluid.h"

#include <QDir>
#include <QFile>

QByteArray LoadSound(const QString& programFolder, const QString& fileName) {
    QFile file(QDir(programFolder).filePath(QStringLiteral("Geluid/") + fileName));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();

    QByteArray image;
    char block[1024];
    for (;;) {
        const qint64 count = file.read(block, sizeof block);
        // An error drops the blocks already read, so half a sound is never returned.
        if (count < 0) return QByteArray();
        if (count == 0) break;
        image.append(block, static_cast<qsizetype>(count));
    }
    return image;
}
