/*
 * Checks which files DataFolders picks for the score table, the help text, the tunes and the
 * soundfont, on real folder trees built in a temporary folder. Each case lays out a Machine, makes
 * a DataFolders for it and compares the answers, mostly as paths relative to the Machine's root.
 * Whether a path can be written is answered from a list in the Machine, so read-only layouts need
 * no change of file modes. One case goes on through ScoreStore, to see a table written and taken
 * up again.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/datafolders.h"
#include "core/scores/scorestore.h"

namespace {

// The score file's own line form, with CR and LF at the end. firstScoreOfAnInstalledCopy compares
// the written file with text built from this line, so a change of quoting or line ending shows up
// there.
const QString Shipped = QStringLiteral("\"Kwaffel\",9,1\r\n");
const QString Earlier = QStringLiteral("\"Noor\",7,2\r\n");

// A machine in a folder: a build folder, an installed prefix and a home folder. Paths in the
// cases are relative to it.
struct Machine {
    QTemporaryDir root;
    // Matched as whole relative paths: naming a folder does not cover the files in it, so a case
    // that closes both lists Data and Data/scores1.dat.
    QStringList readOnly;  // what the file system would refuse to write

    // An empty path stays empty; joined to the root it would name the root folder itself and pass
    // for a real location.
    QString path(const QString& relative) const {
        return relative.isEmpty() ? QString() : QDir::cleanPath(root.filePath(relative));
    }
    QString relative(const QString& path) const {
        return path.isEmpty() ? QString() : QDir(root.path()).relativeFilePath(path);
    }
    // Makes the parent folders first, because QFile::open creates none. A failed QVERIFY leaves
    // only this helper: the case is marked failed, but its caller runs on.
    void write(const QString& relative, const QString& text) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // A file that cannot be opened reads as an empty string, just like an empty file, so only a
    // comparison with non-empty text proves that the file is there.
    QString read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void shipDataIn(const QString& folder, bool withTable = true) const {
        for (const char* sub : {"Beeld", "Geluid", "Data"}) QDir().mkpath(path(folder + "/" + sub));
        if (withTable) write(folder + QStringLiteral("/Data/scores1.dat"), Shipped);
    }
    // Goes through programFolderFor, so the cases test the step from the executable's folder to
    // the program folder as well. The write check holds a pointer to this Machine, which must stay
    // alive as long as the check may be called.
    DataFolders folders(const QString& executableFolder, const QString& userFolder) const {
        return DataFolders(DataFolders::programFolderFor(path(executableFolder)), path(userFolder),
                           [this](const QString& p) { return !readOnly.contains(relative(p)); });
    }
};

}  // namespace

class TestDataFolders : public QObject {
    Q_OBJECT
private slots:
    // Where the program folder is and which top 10 is read and written, for the layouts the
    // game meets.
    void choice_data() {
        QTest::addColumn<QString>("shippedIn");     // where Beeld, Geluid and Data lie
        // The marker equals no path in the layouts, so it changes no answer about writing;
        // choice() turns it into a shipped folder without scores1.dat.
        QTest::addColumn<QStringList>("readOnly");  // "no table": none is shipped
        QTest::addColumn<bool>("userFileExists");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("reads");
        const QString build = QStringLiteral("build");
        const QString share = QStringLiteral("usr/share/kwaffels");
        const QString besideBuild = QStringLiteral("build/Data/scores1.dat");
        const QString besideShare = QStringLiteral("usr/share/kwaffels/Data/scores1.dat");
        const QString user = QStringLiteral("home/.local/share/Kwaffels/scores1.dat");
        const QStringList readOnlyShare{QStringLiteral("usr/share/kwaffels/Data"), besideShare};

        QTest::newRow("build folder: beside the program")
            << build << QStringList() << false << build << besideBuild << besideBuild;
        QTest::newRow("build folder with a per-user file: still beside the program")
            << build << QStringList() << true << build << besideBuild << besideBuild;
        // The one file to write and the other to read differ here: until a per-user table exists,
        // the player must still see the shipped one.
        QTest::newRow("installed, read-only share, first score: seeded from the shipped one")
            << share << readOnlyShare << false << share << user << besideShare;
        QTest::newRow("installed, read-only share, per-user file wins")
            << share << readOnlyShare << true << share << user << user;
        // The per-user file exists here but is passed over, since the table beside the program can
        // be written.
        QTest::newRow("installed, writable share: beside the program")
            << share << QStringList() << true << share << besideShare << besideShare;
        QTest::newRow("portable, read-only Data and file")
            << build << QStringList{QStringLiteral("build/Data"), besideBuild} << true << build
            << user << user;
        // Never written in place, which a crash or a full disk could leave cut.
        QTest::newRow("portable, read-only Data, file open for writing: the player's own")
            << build << QStringList{QStringLiteral("build/Data")} << true << build << user << user;
        // The read-only folder alone sends the writing to the home folder, though the table file
        // itself would accept it.
        QTest::newRow("portable, read-only Data, file open for writing, first score")
            << build << QStringList{QStringLiteral("build/Data")} << false << build << user
            << besideBuild;
        QTest::newRow("portable, read-only file in a writable Data: left alone")
            << build << QStringList{besideBuild} << true << build << user << user;
        QTest::newRow("portable, no table yet, writable Data: made beside the program")
            << build << QStringList{QStringLiteral("no table")} << false << build << besideBuild
            << besideBuild;
        // None of these paths exists on the disk; the answers are still full names under the
        // executable's folder, not empty ones.
        QTest::newRow("nothing shipped anywhere: the program's own folder")
            << QString() << QStringList() << false << QStringLiteral("usr/bin")
            << QStringLiteral("usr/bin/Data/scores1.dat")
            << QStringLiteral("usr/bin/Data/scores1.dat");
    }
    void choice() {
        QFETCH(QString, shippedIn);
        QFETCH(QStringList, readOnly);
        QFETCH(bool, userFileExists);
        QFETCH(QString, programFolder);
        QFETCH(QString, writes);
        QFETCH(QString, reads);
        Machine m;
        m.readOnly = readOnly;
        QDir().mkpath(m.path(QStringLiteral("usr/bin")));
        if (!shippedIn.isEmpty()) m.shipDataIn(shippedIn, !readOnly.contains("no table"));
        if (userFileExists)
            m.write(QStringLiteral("home/.local/share/Kwaffels/scores1.dat"), Earlier);
        // The build folder's program file lies beside its data, the installed one in usr/bin.
        const QString executable =
            shippedIn == QLatin1String("build") ? shippedIn : QStringLiteral("usr/bin");
        const DataFolders f = m.folders(executable, QStringLiteral("home/.local/share/Kwaffels"));
        QCOMPARE(m.relative(f.programFolder()), programFolder);
        QCOMPARE(m.relative(f.scoreFileToWrite()), writes);
        QCOMPARE(m.relative(f.scoreFileToRead()), reads);
        // The help text is expected in the program folder in every row, also where the scores move
        // to the home folder.
        QCOMPARE(m.relative(f.helpFile()), programFolder + QStringLiteral("/Data/Help.txt"));
    }

    // The first score of an installed copy: the per-user folder is made, the table starts from
    // the shipped one, and from then on the player sees that table; the share stays as shipped.
    void firstScoreOfAnInstalledCopy() {
        Machine m;
        m.shipDataIn(QStringLiteral("usr/share/kwaffels"));
        QDir().mkpath(m.path(QStringLiteral("usr/bin")));
        m.readOnly = QStringList{QStringLiteral("usr/share/kwaffels/Data"),
                                 QStringLiteral("usr/share/kwaffels/Data/scores1.dat")};
        const QString userFolder = QStringLiteral("home/.local/share/Kwaffels");
        // Without this check, a folder that was already there would hide a store that fails to
        // make it.
        QVERIFY(!QFileInfo::exists(m.path(userFolder)));
        ScoreStore store(m.folders(QStringLiteral("usr/bin"), userFolder));
        ScoreTable table;
        QCOMPARE(store.read(table), 1);
        // The single shipped line lands at index 1 of ScoreNames, not 0.
        QCOMPARE(table.ScoreNames[1], QStringLiteral("Kwaffel"));
        // Pim's 3 is below Kwaffel's 9, so his line must come second. The check uses startsWith,
        // which leaves open what the file holds after these two lines.
        QVERIFY(store.update(table, {QStringLiteral("Pim"), 3, 1}));
        const QString written = m.read(userFolder + QStringLiteral("/scores1.dat"));
        QVERIFY(written.startsWith(Shipped + QStringLiteral("\"Pim\",3,1\r\n")));
        // The share is read-only only in the Machine's list, and the disk would let a write
        // through; this comparison is what shows that none was made.
        QCOMPARE(m.read(QStringLiteral("usr/share/kwaffels/Data/scores1.dat")), Shipped);

        // A fresh table goes in, so Kwaffel and Pim must come from what was stored before and not
        // from the caller. Ordered by the first number the result is 12, 9, 3.
        ScoreTable again;
        QVERIFY(store.update(again, {QStringLiteral("Eva"), 12, 3}));
        QVERIFY(m.read(userFolder + QStringLiteral("/scores1.dat"))
                    .startsWith(QStringLiteral("\"Eva\",12,3\r\n") + Shipped +
                                QStringLiteral("\"Pim\",3,1\r\n")));
    }

    // Tunes: the current folder's Geluid first, then the program folder's. Only a regular file
    // counts: a symlink or a FIFO in the current folder gives way to the shipped tune.
    void tunes_data() {
        QTest::addColumn<QString>("inCurrent");  // "file", "symlink", "fifo" or nothing
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<QString>("found");
        QTest::newRow("in both: the current folder's") << "file" << true << "current";
        QTest::newRow("only shipped: the program folder's") << "" << true << "program";
        // Even with no tune anywhere a path comes back, and it names a file that does not exist.
        QTest::newRow("nowhere: under the current folder, silent") << "" << false << "current";
        QTest::newRow("a symlink in the current folder: the shipped one")
            << "symlink" << true << "program";
        QTest::newRow("a FIFO in the current folder: the shipped one")
            << "fifo" << true << "program";
    }
    void tunes() {
        QFETCH(QString, inCurrent);
        QFETCH(bool, inProgram);
        QFETCH(QString, found);
        Machine m;
        const QString current = m.path(QStringLiteral("current/Geluid/duits.mid"));
        if (inCurrent == QLatin1String("file"))
            m.write(m.relative(current), QStringLiteral("MThd"));
        // Done for every row: the link and the FIFO need their folder to exist, and the rows with
        // nothing in it still get an empty Geluid.
        QDir().mkpath(QFileInfo(current).path());
        if (inCurrent == QLatin1String("symlink"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), current));
        if (inCurrent == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(current).constData(), 0666), 0);
        if (inProgram) m.write(QStringLiteral("program/Geluid/duits.mid"), QStringLiteral("MThd"));
        const DataFolders f(m.path(QStringLiteral("program")));
        QCOMPARE(m.relative(f.tuneFile(m.path(QStringLiteral("current")), "duits.mid")),
                 found + QStringLiteral("/Geluid/duits.mid"));
    }

    // The soundfont: the part the build made, in the program folder's Geluid; else the whole
    // General MIDI soundfont of the system.
    void soundFont() {
        Machine m;
        m.shipDataIn(QStringLiteral("program"));
        const DataFolders f(m.path(QStringLiteral("program")));
        const QString system = f.soundFont();
        QVERIFY(system.endsWith(QStringLiteral(".sf2")));
        QVERIFY(!system.startsWith(m.root.path()));
        // The same DataFolders is asked again after the file appears, so it has to look at the
        // disk on each call; an answer remembered from the first call would fail here.
        m.write(QStringLiteral("program/Geluid/kwaffels.sf2"), QStringLiteral("RIFF"));
        QCOMPARE(m.relative(f.soundFont()), QStringLiteral("program/Geluid/kwaffels.sf2"));
        // With an empty program folder there is no part of the game's own to find, which leaves
        // the system's soundfont.
        QCOMPARE(DataFolders(QString()).soundFont(), system);
    }
};

QTEST_GUILESS_MAIN(TestDataFolders)
#include "test_datafolders.moc"
