#include "core/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

namespace {

constexpr const char* RunTimeFolders[] = {"Beeld", "Geluid", "Data"};
constexpr const char* InstalledFolder = "../share/kwaffels";
constexpr const char* ScoreFileName = "scores1.dat";

bool holdsRunTimeFolders(const QDir& folder) {
    for (const char* name : RunTimeFolders) {
        if (!QFileInfo(folder.filePath(QLatin1String(name))).isDir()) return false;
    }
    return true;
}

// access(2) underneath: it also sees a read-only mount, which the mode bits do not show.
bool fileSystemWritable(const QString& path) { return QFileInfo(path).isWritable(); }

}  // namespace

DataFolders::DataFolders(QString programFolder, QString userFolder, WritableCheck writable)
    : programFolder_(std::move(programFolder)),
      userFolder_(std::move(userFolder)),
      writable_(writable ? std::move(writable) : WritableCheck(fileSystemWritable)) {}

QString DataFolders::programFolderFor(const QString& executableFolder) {
    const QDir beside(executableFolder);
    if (holdsRunTimeFolders(beside)) return beside.absolutePath();
    const QDir installed(QDir::cleanPath(beside.absoluteFilePath(QLatin1String(InstalledFolder))));
    if (holdsRunTimeFolders(installed)) return installed.absolutePath();
    // Neither: the files are missing, and each part of the game copes with that as it can.
    return beside.absolutePath();
}

DataFolders DataFolders::forThisProgram() {
    return DataFolders(programFolderFor(QCoreApplication::applicationDirPath()),
                       QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DataFolders::helpFile() const {
    return QDir(programFolder_).filePath(QStringLiteral("Data/Help.txt"));
}

QString DataFolders::soundFont() const {
    const QString own = QDir(programFolder_).filePath(QStringLiteral("Geluid/kwaffels.sf2"));
    if (!programFolder_.isEmpty() && QFileInfo(own).isFile()) return own;
    return QStringLiteral(KWAFFELS_SOUNDFONT);
}

QString DataFolders::tuneFile(const QString& currentFolder, const QString& fileName) const {
    const QString relative = QStringLiteral("Geluid/") + fileName;
    const QString current = QDir(currentFolder).filePath(relative);
    if (QFileInfo(current).isFile() || programFolder_.isEmpty()) return current;
    const QString shipped = QDir(programFolder_).filePath(relative);
    return QFileInfo(shipped).isFile() ? shipped : current;
}

QString DataFolders::shippedScoreFile() const {
    return QDir(programFolder_).filePath(QStringLiteral("Data/") + QLatin1String(ScoreFileName));
}

QString DataFolders::userScoreFile() const {
    if (userFolder_.isEmpty()) return {};
    return QDir(userFolder_).filePath(QLatin1String(ScoreFileName));
}

bool DataFolders::scoresBesideProgram() const {
    if (userFolder_.isEmpty()) return true;
    const QString file = shippedScoreFile();
    // A table that exists is replaced or, where its folder takes no new file, written in
    // place; either way the file itself must be open for writing. One that does not exist yet
    // is made in its folder.
    if (QFileInfo::exists(file)) return writable_(file);
    return writable_(QFileInfo(file).absolutePath());
}

QString DataFolders::scoreFileToWrite() const {
    return scoresBesideProgram() ? shippedScoreFile() : userScoreFile();
}

QString DataFolders::scoreFileToRead() const {
    const QString written = scoreFileToWrite();
    return QFileInfo::exists(written) ? written : shippedScoreFile();
}
