// The top 10 against what a full disk, a crash or a pupil with write access to a shared class
// folder can put in its way, with the real store on scratch folders. Each case checks that the
// table is whole (old or new), that no file outside the game's own was touched, that the game
// answers within a few seconds where the fault would freeze it, and what the player is told.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/datafolders.h"
#include "core/scores/scorestore.h"
#include "support/smalldisk.h"
#include "support/unprivileged.h"

namespace {

using Failure = ScoreStore::Failure;

// A generous limit on faults that would otherwise hold the game for seconds or for good.
constexpr qint64 AnswerMs = 3000;
// The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The result is
// 2147483648 bytes, one more than such an int can hold.
constexpr qint64 Sparse = qint64(2) << 30;
// Stands in each file the store has no business with. A write through a link replaces or lengthens
// it, which a plain comparison afterwards shows.
const QByteArray Outside = "notes of the user's own\n";
// Two records only, while wholeTable() asks for ScoreTable::Rows of them, so the old table can't
// pass for a newly written one.
const QByteArray Shipped = "\"Kwaffel\",30,1\r\n\"Noor\",20,2\r\n";

// A file that can't be opened reads as empty, the same as an empty one. In the "Data a file" case
// the table's path leads nowhere, so both the old and the new reading are empty and still compare
// equal.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a case can name a path in a tree that isn't there yet. A
// failed check leaves only this helper: the calling test is marked as failed but runs on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// symlink() refuses a name that is taken, so callers remove the file or folder at `path` first.
void link(const QString& target, const QString& path) {
    QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
            0);
}

// Ten whole records, the first of them `first`.
bool wholeTable(const QByteArray& bytes, const QByteArray& first) {
    // A table cut off halfway fails on the count or on its last line ending. `first` may hold more
    // than one record, which pins the order of the top rows as well.
    return bytes.startsWith(first) && bytes.count("\r\n") == ScoreTable::Rows &&
           bytes.endsWith("\r\n");
}

// A folder that doesn't exist gives an empty list, so callers may ask about one that was never
// made.
QStringList temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("scores1.dat.*")}, QDir::Files | QDir::Hidden);
}

// Group bits count too: an ordinary user who keeps root's group is judged by them.
void setMode(const QString& path, mode_t mode) {
    // chmod() sets exactly these bits, where the mode given to a newly made file or folder is
    // first cut down by the umask. It follows a symlink to its target.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The player's text has several lines parted by "\r\n"; the tests compare only the first, which
// names the reason.
QString reasonOf(Failure failure) {
    const QString text = ScoreStore::failureText(failure);
    return text.section(QStringLiteral("\r\n"), 0, 0);
}

}  // namespace

class TestScoreFaults : public QObject {
    Q_OBJECT
private slots:
    // `fault` picks the branch in faults() that spoils the folders. `asUser` is set where
    // permission bits are the fault, since root isn't held back by them. `said` is the end of the
    // sentence for the player, after the fixed beginning that faults() puts before it.
    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("asUser");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("said");
        const QString notAFile = QStringLiteral(": de top 10 is geen gewoon bestand.");
        const QString noPermission = QStringLiteral(": je mag de top 10 niet wijzigen.");
        const QString noFolder = QStringLiteral(": de map voor de top 10 ontbreekt.");
        QTest::newRow("symlinked table") << "symlink" << false << Failure::NotAFile << notAFile;
        // Reading this table to its end would go on for good, as /dev/zero has no end.
        QTest::newRow("table linked to /dev/zero")
            << "/dev/zero" << false << Failure::NotAFile << notAFile;
        // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
        // nobody does.
        QTest::newRow("FIFO as the table") << "fifo" << false << Failure::NotAFile << notAFile;
        QTest::newRow("device node as the table")
            << "device" << false << Failure::NotAFile << notAFile;
        QTest::newRow("sparse 2 GB table")
            << "sparse" << false << Failure::TooLarge
            << QStringLiteral(": het bestand van de top 10 is te groot.");
        QTest::newRow("symlinked Data folder")
            << "symlinked Data" << false << Failure::NotAFile << notAFile;
        QTest::newRow("a file where Data should be")
            << "Data a file" << false << Failure::NoFolder << noFolder;
        QTest::newRow("no home folder for the player's own table")
            << "no home" << false << Failure::NoFolder << noFolder;
        QTest::newRow("symlinked folder of the player's own")
            << "symlinked own" << false << Failure::NotAFile << notAFile;
        QTest::newRow("read-only table, no folder of the player's own")
            << "read-only table" << true << Failure::NoPermission << noPermission;
        QTest::newRow("read-only Data, no folder of the player's own")
            << "read-only Data" << true << Failure::NoPermission << noPermission;
        // The one row in which the score has to be stored.
        QTest::newRow("bidi controls in a name") << "bidi" << false << Failure::None << QString();
    }
    // Builds a sound program folder, spoils it as the row says, and notes the table's content and
    // time. The store then reads, updates and reads again inside a block of its own. The checks on
    // files come after that block, when the Unprivileged object is gone.
    void faults() {
        QFETCH(QString, fault);
        QFETCH(bool, asUser);
        QFETCH(Failure, failure);
        QFETCH(QString, said);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("program"));
        const QString table = program + QStringLiteral("/Data/scores1.dat");
        const QString outside = root.filePath(QStringLiteral("notes.txt"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        write(outside, Outside);
        // Has the table's own name, so a store that follows a linked folder finds a regular file
        // there and would change it.
        write(elsewhere + QStringLiteral("/scores1.dat"), Outside);
        write(table, Shipped);
        QString userFolder;
        // False makes the folder check below report everything under `program` as read-only, which
        // sends the store to `userFolder` without any change of modes.
        bool dataWritable = true;

        if (fault == QLatin1String("symlink")) {
            QFile::remove(table);
            link(outside, table);
        } else if (fault == QLatin1String("/dev/zero")) {
            QFile::remove(table);
            link(QStringLiteral("/dev/zero"), table);
        } else if (fault == QLatin1String("fifo")) {
            QFile::remove(table);
            QCOMPARE(::mkfifo(QFile::encodeName(table).constData(), 0666), 0);
        } else if (fault == QLatin1String("device")) {
            QFile::remove(table);
            if (::mknod(QFile::encodeName(table).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
                QSKIP("cannot make a device node here (needs root)");
        } else if (fault == QLatin1String("sparse")) {
            // Growing the file leaves a hole, so it takes hardly any room on disk. The shipped
            // records still stand at its start, so only the size can be the reason to refuse it.
            QVERIFY(QFile(table).resize(Sparse));
        } else if (fault == QLatin1String("symlinked Data")) {
            QDir(program + QStringLiteral("/Data")).removeRecursively();
            link(elsewhere, program + QStringLiteral("/Data"));
        } else if (fault == QLatin1String("Data a file")) {
            QDir(program + QStringLiteral("/Data")).removeRecursively();
            write(program + QStringLiteral("/Data"), Outside);
        } else if (fault == QLatin1String("no home")) {
            write(root.filePath(QStringLiteral("home")), Outside);  // a file, not a folder
            userFolder = root.filePath(QStringLiteral("home/.local/share/Kwaffels"));
            dataWritable = false;
        } else if (fault == QLatin1String("symlinked own")) {
            userFolder = root.filePath(QStringLiteral("home/Kwaffels"));
            // The parent has to exist before the link can be made in it; the player's folder
            // itself is the link.
            QDir().mkpath(root.filePath(QStringLiteral("home")));
            link(elsewhere, userFolder);
            dataWritable = false;
        } else if (fault == QLatin1String("read-only table")) {
            // The folder lets anyone replace the file by a rename, whatever the file's own mode
            // is. The row still expects a refusal, so the table's read-only bit has to count.
            setMode(table, 0444);
            setMode(program + QStringLiteral("/Data"), 0777);
        } else if (fault == QLatin1String("read-only Data")) {
            // The reverse of the case above: the file may be written but the folder takes no new
            // one. Writing straight into the table would work, and the row expects that it isn't
            // done.
            setMode(table, 0666);
            setMode(program + QStringLiteral("/Data"), 0555);
        } else if (fault == QLatin1String("bidi")) {
            // The name is wrapped in U+202E and U+202C, which turn the direction of the text
            // around it. Its 35 points keep it in the table below the new score of 50.
            write(table, "\"\u202Eevil\u202C\",35,3\r\n");
        }
        if (asUser) {
            // QTemporaryDir makes its folder for the owner alone, so another user couldn't even
            // reach the table and the case would fail for the wrong reason.
            for (const QString& folder : {root.path(), program}) setMode(folder, 0755);
        }
        // Reading these four would block, never end or fetch 2 GB, so for them the time of the
        // last change is compared instead of the bytes.
        const bool readable = fault != QLatin1String("fifo") && fault != QLatin1String("device") &&
                              fault != QLatin1String("sparse") &&
                              fault != QLatin1String("/dev/zero");
        const QByteArray old = readable ? read(table) : QByteArray();
        const QDateTime oldTime = QFileInfo(table).lastModified();

        // 50 points beat both shipped scores, so a refusal can't come from a score that is too
        // low.
        const ScoreEntry entry{fault == QLatin1String("bidi") ? QStringLiteral("\u2067Pim\u2069")
                                                              : QStringLiteral("Pim"),
                               50, 3};
        bool written = false;
        Failure failed = Failure::Other;
        QString error;
        ScoreTable shown;
        qint64 took = 0;
        {
            // Filled only for the rows that need it. It is declared before the store and so
            // outlives it, and it ends with this block.
            std::optional<Unprivileged> user;
            if (asUser) {
                user.emplace();
                if (!user->ok()) QSKIP("cannot run as an ordinary user");
            }
            const DataFolders folders(program, userFolder, [&](const QString& path) {
                return (dataWritable || !path.startsWith(program)) && QFileInfo(path).isWritable();
            });
            ScoreStore store(folders);
            // Hides the path of the same name until the end of the block; the checks below use the
            // path again.
            ScoreTable table;
            QElapsedTimer clock;
            clock.start();
            // The clock covers reading as well as writing, since a bad table can hold up either.
            // The failure is asked for after the second read, so the reason for the refused update
            // must still stand by then.
            store.read(shown);
            written = store.update(table, entry);
            store.read(shown);
            took = clock.elapsed();
            failed = store.failure();
            error = store.lastError();
        }
        // Makes Data writable for its owner again, so the scratch folder can be cleared away. It
        // stands before the checks because a failing one returns at once.
        setMode(program + QStringLiteral("/Data"), 0700);

        QVERIFY2(took < AnswerMs, qPrintable(QString::number(took)));
        QCOMPARE(written, failure == Failure::None);
        QCOMPARE(failed, failure);
        if (!written) {
            QCOMPARE(reasonOf(failed), QStringLiteral("Je score kon niet bewaard worden") + said);
            QVERIFY2(!error.isEmpty(), "the log line says nothing");
        }
        // The table: the new one, or the old one as it was.
        if (written) {
            // Both names must have lost their control characters: the new one came in through the
            // entry, the other was already in the file.
            QVERIFY2(wholeTable(read(table), "\"Pim\",50,3\r\n\"evil\",35,3\r\n"), read(table));
            // The rows count from 1, so the record below the new score is number 2.
            QCOMPARE(shown.ScoreNames[2], QStringLiteral("evil"));
        } else if (readable) {
            QCOMPARE(read(table), old);
        } else {
            QCOMPARE(QFileInfo(table).lastModified(), oldTime);
        }
        if (fault == QLatin1String("sparse")) QCOMPARE(QFileInfo(table).size(), Sparse);
        // Nothing outside the game's own files.
        QCOMPARE(read(outside), Outside);
        QCOMPARE(read(elsewhere + QStringLiteral("/scores1.dat")), Outside);
        // Finds a new file in the linked folder too, such as a temporary one, which the comparison
        // of contents would miss.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("scores1.dat")});
        // The filter keeps names that end in a dot and six letters or digits: scores1.dat.aB3xY9
        // counts as left behind, scores1.dat.lock does not.
        if (fault != QLatin1String("Data a file"))
            QCOMPARE(temporaries(program + QStringLiteral("/Data"))
                         .filter(QRegularExpression(QStringLiteral(R"(\.[A-Za-z0-9]{6}$)"))),
                     QStringList());
    }

    // A full disk, with the table beside the program or (where Data takes no new file) in the
    // player's own folder: the old table stays whole, the player hears the disk is full, and
    // nothing is left behind. The first case writes nothing: the room is counted first.
    void fullDisk_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<qint64>("leave");
        QTest::addColumn<bool>("written");
        QTest::newRow("beside the program, no room") << "beside" << qint64(0) << false;
        QTest::newRow("beside the program, room for less than the table")
            << "beside" << qint64(4096) << false;
        QTest::newRow("in place: the player's folder on the full disk")
            << "own folder" << qint64(0) << false;
        QTest::newRow("in place: the player's folder on another disk")
            << "own folder elsewhere" << qint64(0) << true;
    }
    // Lays out the folders while there is still room, fills the disk down to `leave` bytes, and
    // offers one score. In the rows for the player's own folder an ordinary user does this, as the
    // read-only mode of Data has to hold.
    void fullDisk() {
        QFETCH(QString, where);
        QFETCH(qint64, leave);
        QFETCH(bool, written);
        SmallDisk disk;
        if (!disk.ok()) QSKIP(qPrintable(disk.reason()));
        QTemporaryDir otherDisk;
        const QString data = disk.file(QStringLiteral("Data"));
        const QString table = data + QStringLiteral("/scores1.dat");
        // Names that fill two blocks, so one free block is too little.
        QByteArray longRows;
        // Each of these characters takes two bytes in UTF-8, so a row is 519 bytes and ten rows
        // are 5190. With the new 13-byte record in place of the last row it is still 4684, more
        // than the 4096 bytes left free.
        for (int r = 0; r < ScoreTable::Rows; ++r)
            longRows += "\"" + QString(255, QChar(0xE0 + r)).toUtf8() + "\"," +
                        QByteArray::number(90 - r) + ",1\r\n";
        write(table, where == QLatin1String("beside") && leave > 0 ? longRows : Shipped);
        const QByteArray old = read(table);
        const bool inPlace = where != QLatin1String("beside");
        const QString own = where == QLatin1String("own folder")
                                ? disk.file(QStringLiteral("home/Kwaffels"))
                                : otherDisk.filePath(QStringLiteral("Kwaffels"));
        if (inPlace) {
            QDir().mkpath(own);
            setMode(own, 0777);
            // Lets the other user pass through the scratch folder to the player's folder inside
            // it, without being able to list it.
            setMode(otherDisk.path(), 0711);
            setMode(table, 0666);
            setMode(data, 0555);
        }
        // Comes after all folders and tables are made, since these need room themselves.
        disk.fill(leave);

        bool done = false;
        Failure failed = Failure::Other;
        QString error;
        QElapsedTimer clock;
        clock.start();
        {
            std::optional<Unprivileged> user;
            if (inPlace) {
                user.emplace();
                if (!user->ok()) QSKIP("cannot run as an ordinary user");
            }
            ScoreStore store{DataFolders(disk.path(), inPlace ? own : QString())};
            ScoreTable scores;
            done = store.update(scores, {QStringLiteral("Pim"), 500, 3});
            failed = store.failure();
            error = store.lastError();
        }
        const qint64 took = clock.elapsed();
        setMode(data, 0700);
        QVERIFY2(done == written, qPrintable(error));
        QCOMPARE(failed, written ? Failure::None : Failure::DiskFull);
        if (!written)
            QCOMPARE(reasonOf(failed),
                     QStringLiteral("Je score kon niet bewaard worden: de schijf is vol."));
        QVERIFY2(took < AnswerMs, qPrintable(QString::number(took)));
        QCOMPARE(read(table), old);  // the shared table is never written in place
        const QString ownTable = own + QStringLiteral("/scores1.dat");
        if (inPlace) {
            // A failed write may not leave even an empty table in the player's folder, where there
            // was none before.
            QCOMPARE(QFileInfo::exists(ownTable), written);
            // The shipped leader in second place shows that the player's own table starts from the
            // shared one.
            if (written)
                QVERIFY(wholeTable(read(ownTable), "\"Pim\",500,3\r\n\"Kwaffel\",30,1\r\n"));
        }
        // Stricter than in faults(): here any file named scores1.dat.* counts, whatever its
        // ending.
        QCOMPARE(temporaries(data), QStringList());
        QCOMPARE(temporaries(own), QStringList());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestScoreFaults)
#include "test_scorefaults.moc"
