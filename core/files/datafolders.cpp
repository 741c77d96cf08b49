#include "core/files/datafolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "core/files/safefile.h"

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

// Asked of the system for the user the game runs as: it also sees a read-only mount, which the
// mode bits do not show.
bool fileSystemWritable(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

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
    // A symlink or a FIFO is no tune: the shipped one plays instead.
    if (SafeFile::inspect(current) == SafeFile::Status::Ok || programFolder_.isEmpty())
        return current;
    const QString shipped = QDir(programFolder_).filePath(relative);
    return SafeFile::inspect(shipped) == SafeFile::Status::Ok ? shipped : current;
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
    // The table is replaced by a new file renamed over it, so its folder must take new files;
    // it is never written in place, which a crash or a full disk could leave cut. A table that
    // exists must be open for writing too: one made read-only is left alone.
    if (!writable_(QFileInfo(file).absolutePath())) return false;
    return SafeFile::inspect(file) == SafeFile::Status::Missing || writable_(file);
}

QString DataFolders::scoreFileToWrite() const {
    return scoresBesideProgram() ? shippedScoreFile() : userScoreFile();
}

QString DataFolders::scoreFileToRead() const {
    const QString written = scoreFileToWrite();
    return SafeFile::inspect(written) != SafeFile::Status::Missing ? written : shippedScoreFile();
}
