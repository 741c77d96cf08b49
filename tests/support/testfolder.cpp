/*
 * Gives a test its own writable program folder, either empty or filled with copies of three data
 * folders, so that nothing it writes reaches the source. The folder goes with the object.
 */
#include "support/testfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder(bool withData) {
    if (!withData) return;
    const QDir source(QStringLiteral(KWAFFELS_DATA_DIR));
    for (const QString folder :
         {QStringLiteral("Beeld"), QStringLiteral("Geluid"), QStringLiteral("Data")}) {
        QDir().mkpath(dir_.filePath(folder));
        QDirIterator it(source.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path below the source folder is kept: Beeld/a/b in the source becomes Beeld/a/b
            // here.
            const QString to = dir_.filePath(folder + QLatin1Char('/') +
                                             QDir(source.filePath(folder)).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
            // QFile::copy takes over the permissions of the source, so a read-only source would
            // give copies that a test cannot overwrite.
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

void TestFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString target = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QByteArray TestFolder::read(const QString& relative) const {
    QFile file(dir_.filePath(relative));
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
