#pragma once

#include <QString>
#include <functional>

// Where the game finds its files and keeps its top 10.
//
// The program folder holds Beeld, Geluid and Data: the executable's own folder when those lie
// beside it (the build folder, an unpacked or portable copy), otherwise the installed data
// folder ../share/kwaffels. The top 10 stays in Data beside the program while it can be
// replaced there (it is never written in place); otherwise it lives in the user's own data
// folder, started from the shipped table the first time a score is written.
class DataFolders {
public:
    // Whether a file or folder may be written; the file system's answer unless a test says.
    using WritableCheck = std::function<bool(const QString& path)>;

    // userFolder empty: the top 10 always stays beside the program.
    explicit DataFolders(QString programFolder, QString userFolder = {},
                         WritableCheck writable = {});

    // The folder holding Beeld, Geluid and Data for a program file in executableFolder.
    static QString programFolderFor(const QString& executableFolder);
    // The running program's folders: its program folder and the user's data folder.
    static DataFolders forThisProgram();

    const QString& programFolder() const { return programFolder_; }
    const QString& userFolder() const { return userFolder_; }

    QString helpFile() const;
    // The soundfont for the music: Geluid/kwaffels.sf2 of the program folder, the part of the
    // General MIDI soundfont that the tunes play, made by the build; the whole one without it.
    QString soundFont() const;
    // A tune: Geluid under currentFolder when it holds the file, else Geluid of the program
    // folder; when neither holds it, the path under currentFolder (the music stays silent).
    QString tuneFile(const QString& currentFolder, const QString& fileName) const;

    // Data/scores1.dat beside the program, as shipped.
    QString shippedScoreFile() const;
    // scores1.dat in the user's data folder; empty without one.
    QString userScoreFile() const;
    // True while the shipped table can be replaced: its folder takes new files, and the table,
    // where it exists, is open for writing. A table made read-only is left alone.
    bool scoresBesideProgram() const;
    // The table the game writes; the one it reads is the same once it exists.
    QString scoreFileToWrite() const;
    // The table the game shows: the one last written, or the shipped one before any write. A
    // symlink or other odd file in the place of the written one counts as written (and is then
    // refused when read), so it never brings the shipped table back in its stead.
    QString scoreFileToRead() const;

private:
    QString programFolder_;
    QString userFolder_;
    WritableCheck writable_;
};
