/*
 * Reads one effect under a size limit and turns a failed read into an empty array, so callers have
 * no error to handle.
 */
#include "core/sound/effectfile.h"

#include <QDir>

#include "core/files/safefile.h"

QByteArray LoadSound(const QString& programFolder, const QString& fileName) {
    return SafeFile::readAll(QDir(programFolder).filePath(QStringLiteral("Geluid/") + fileName),
                             MaxSoundBytes)
        .value_or(QByteArray());
}
