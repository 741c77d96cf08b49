#include <grp.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/files/datafolders.h"
#include "core/files/safefolder.h"
#include "core/scores/scorestore.h"
#include "support/testfolder.h"
#include "support/unprivileged.h"

namespace {

using Failure = ScoreStore::Failure;

const QString DataFile = QStringLiteral("Data/scores1.dat");
const QString LockFile = QStringLiteral("Data/scores1.dat.lock");
const QString Writer = QStringLiteral(KWAFFELS_SCOREWRITER);
constexpr int Writers = 20;
constexpr int ScoresPerWriter = 20;
constexpr int Kills = 120;
constexpr uid_t Nobody = 65534;
// Far longer than any update takes, far shorter than the 5 s a stale lock once blocked for.
constexpr qint64 AnswerMs = 3000;
const QRegularExpression TemporaryName(QStringLiteral(R"(^scores1\.dat\.[A-Za-z0-9]{6}$)"));

QByteArray tableText(const QList<std::pair<QString, int>>& rows) {
    QByteArray text;
    for (const auto& [name, score] : rows)
        text += QStringLiteral("\"%1\",%2,1\r\n").arg(name).arg(score).toUtf8();
    while (text.count("\r\n") < ScoreTable::Rows) text += "\"\",0,0\r\n";
    return text;
}

// What lies in Data besides the table.
QStringList strayFiles(const TestFolder& folder) {
    QStringList names =
        QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("scores1.dat"));
    return names;
}

// The top score when the file holds ten whole records n<k>, n<k-1>, ... n<k-9>, the tables the
// climbing writer writes; -1 otherwise.
qint64 climbingTop(const QByteArray& bytes) {
    static const QRegularExpression record(QStringLiteral(R"re(^"n(\d+)",(\d+),1$)re"));
    if (!bytes.endsWith("\r\n")) return -1;
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    if (lines.size() != ScoreTable::Rows) return -1;
    qint64 top = -1;
    for (int r = 0; r < lines.size(); ++r) {
        if (r < lines.size() - 1 && !lines[r].endsWith('\r')) return -1;
        const auto m = record.match(
            QString::fromUtf8(lines[r].endsWith('\r') ? lines[r].chopped(1) : lines[r]));
        if (!m.hasMatch() || m.captured(1) != m.captured(2)) return -1;
        const qint64 score = m.captured(2).toLongLong();
        if (r == 0) top = score;
        if (score != top - r) return -1;
    }
    return top;
}

// The shared install that opened up only the table: Data takes no new file, the table may be
// written. Ordinary users then keep their top 10 in a folder of their own, here `user`.
void openUpOnlyTheTable(const TestFolder& folder, const QTemporaryDir& user) {
    const auto read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QFile::setPermissions(folder.path(), read | enter | QFile::WriteOwner);
    QFile::setPermissions(folder.file(QStringLiteral("Data")), read | enter);
    QFile::setPermissions(folder.file(DataFile), read | write);
    QFile::setPermissions(user.path(), read | enter | write);
}

// The writer copied where an ordinary user can run it: the build tree may lie in a folder of
// its owner's alone (a checkout in a private temporary folder, say).
QString writerForAll(const QTemporaryDir& place) {
    const QString copy = QDir(place.path()).filePath(QStringLiteral("scorewriter"));
    const auto all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                     QFile::ExeGroup | QFile::ExeOther;
    if (!QFile::copy(Writer, copy) || !QFile::setPermissions(copy, all) ||
        !QFile::setPermissions(place.path(), all | QFile::WriteOwner))
        return QString();
    return copy;
}

void closeUp(const TestFolder& folder) {
    QFile::setPermissions(folder.file(QStringLiteral("Data")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The lock file an earlier version kept in the temporary folder beside a table written in place.
QString temporaryLockOf(const QString& table) {
    const QByteArray key = QCryptographicHash::hash(QFileInfo(table).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kwaffels-%1.lock").arg(key));
}

void setAge(const QString& path, int seconds) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                             QFileDevice::FileModificationTime));
}

}  // namespace

class TestScoreStore : public QObject {
    Q_OBJECT
private slots:
    // Another game holds the lock and does not let go: the update is given up as a failed
    // write, the player hears why, and the file stays as it was.
    void lockNotHad() {
        TestFolder folder;
        const QByteArray old = folder.read(DataFile);
        const int other = ::open(QFile::encodeName(folder.file(DataFile)).constData(), O_RDWR);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        ScoreStore store{DataFolders(folder.path())};
        ScoreTable table;
        QVERIFY(!store.update(table, {QStringLiteral("Pim"), 500, 3}));
        ::close(other);
        QCOMPARE(store.failure(), Failure::Locked);
        QVERIFY(ScoreStore::failureText(store.failure()).contains(QStringLiteral("ander spel")));
        QVERIFY(store.lastError().contains(QStringLiteral("locked")));
        QCOMPARE(folder.read(DataFile), old);
        QCOMPARE(strayFiles(folder).filter(TemporaryName), QStringList());
    }

    // What games that crashed or other users left beside the table, or in the temporary folder
    // beside a table that earlier versions wrote in place. None of it holds the next game up:
    // the lock is the system's, which ends with the game that held it. What lies in Data is
    // cleared; what lies elsewhere is not the game's to touch.
    void crashedGameLeftovers_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("inPlace");  // Data read-only, the table open for writing
        QTest::newRow("stale lock of another machine") << "other machine" << false;
        QTest::newRow("lock of this machine, its game dead") << "dead pid" << false;
        QTest::newRow("empty lock, just made") << "empty lock" << false;
        QTest::newRow("another user's lock") << "other user" << false;
        QTest::newRow("new table under a temporary name") << "temporary table" << false;
        QTest::newRow("marker of a stale lock being cleared") << "marker" << false;
        QTest::newRow("read-only Data: empty lock in the temporary folder")
            << "temporary lock" << true;
        QTest::newRow("read-only Data: another user's lock in the temporary folder")
            << "other user's temporary lock" << true;
    }
    void crashedGameLeftovers() {
        QFETCH(QString, left);
        QFETCH(bool, inPlace);
        TestFolder folder(false);
        QTemporaryDir user;
        folder.write(DataFile, tableText({{QStringLiteral("Kwaffel"), 30}}));
        const QByteArray shared = folder.read(DataFile);
        const QString outside = temporaryLockOf(folder.file(DataFile));
        if (left == QLatin1String("other machine")) {
            folder.write(LockFile, "4242\nkwaffels\nanother-machine\n");
            setAge(folder.file(LockFile), 60);
        } else if (left == QLatin1String("dead pid")) {
            // A process number no process has: above the system's largest.
            folder.write(LockFile,
                         "4194305\nkwaffels\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            setAge(folder.file(LockFile), 60);
        } else if (left == QLatin1String("empty lock")) {
            folder.write(LockFile, {});
        } else if (left == QLatin1String("other user")) {
            folder.write(LockFile, "1\nkwaffels\nthis-machine\n");
            QCOMPARE(::chown(QFile::encodeName(folder.file(LockFile)).constData(), Nobody, Nobody),
                     0);
        } else if (left == QLatin1String("temporary table")) {
            folder.write(QStringLiteral("Data/scores1.dat.Ab12Cd"), "\"half\",1");
        } else if (left == QLatin1String("marker")) {
            folder.write(QStringLiteral("Data/scores1.dat.lock.rmlock.rmlock"), "4243\n");
        } else {
            QFile lock(outside);
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.close();
            if (left == QLatin1String("other user's temporary lock"))
                QCOMPARE(::chown(QFile::encodeName(outside).constData(), Nobody, Nobody), 0);
        }
        const QDateTime outsideTime = QFileInfo(outside).lastModified();
        if (inPlace) openUpOnlyTheTable(folder, user);

        bool written = false;
        QString error;
        QElapsedTimer clock;
        {
            std::optional<Unprivileged> asUser;
            if (inPlace) {
                asUser.emplace();
                if (!asUser->ok()) QSKIP("cannot run as an ordinary user");
            }
            ScoreStore store{DataFolders(folder.path(), inPlace ? user.path() : QString())};
            ScoreTable table;
            clock.start();
            written = store.update(table, {QStringLiteral("Pim"), 500, 3});
            error = store.lastError();
        }
        const qint64 took = clock.elapsed();
        closeUp(folder);
        QVERIFY2(written, qPrintable(error));
        QVERIFY2(took < AnswerMs, qPrintable(QString::number(took)));
        QByteArray expected = "\"Pim\",500,3\r\n\"Kwaffel\",30,1\r\n";
        while (expected.count("\r\n") < ScoreTable::Rows) expected += "\"\",0,0\r\n";
        if (inPlace) {
            QCOMPARE(folder.read(DataFile), shared);
            QFile own(QDir(user.path()).filePath(QStringLiteral("scores1.dat")));
            QVERIFY(own.open(QIODevice::ReadOnly));
            QCOMPARE(own.readAll(), expected);
        } else {
            QCOMPARE(folder.read(DataFile), expected);
            QCOMPARE(strayFiles(folder), QStringList());
        }
        QCOMPARE(QFileInfo(outside).lastModified(), outsideTime);  // untouched, or never there
        QFile::remove(outside);
    }

    // A shared install that opened up only the file: it is never written in place, which a
    // crash or a full disk could leave cut. The player's own folder takes the top 10, started
    // from the shared one; without one the score is not kept, and the player hears why. Runs as
    // an ordinary user, since root writes anywhere.
    void onlyTheFileIsWritable_data() {
        QTest::addColumn<bool>("userFolder");
        QTest::newRow("the player's own folder takes it") << true;
        QTest::newRow("no folder of the player's own: not kept") << false;
    }
    void onlyTheFileIsWritable() {
        QFETCH(bool, userFolder);
        TestFolder folder(false);
        QTemporaryDir user;
        folder.write(DataFile, tableText({{QStringLiteral("Kwaffel"), 30}}));
        const QByteArray shared = folder.read(DataFile);
        openUpOnlyTheTable(folder, user);
        bool written = false;
        Failure failure = Failure::Other;
        {
            Unprivileged asUser;
            if (!asUser.ok()) QSKIP("cannot run as an ordinary user");
            ScoreStore store{DataFolders(folder.path(), userFolder ? user.path() : QString())};
            ScoreTable table;
            written = store.update(table, {QStringLiteral("Pim"), 500, 3});
            failure = store.failure();
        }
        closeUp(folder);
        QCOMPARE(written, userFolder);
        QCOMPARE(failure, userFolder ? Failure::None : Failure::NoPermission);
        QCOMPARE(folder.read(DataFile), shared);
        QCOMPARE(strayFiles(folder), QStringList());
        QFile own(QDir(user.path()).filePath(QStringLiteral("scores1.dat")));
        QCOMPARE(own.exists(), userFolder);
        if (userFolder) {
            QVERIFY(own.open(QIODevice::ReadOnly));
            QVERIFY(own.readAll().startsWith("\"Pim\",500,3\r\n\"Kwaffel\",30,1\r\n"));
        }
    }

    // The rename of each new table is made lasting by a sync of its folder, after the rename:
    // on every successful update, and only then.
    void folderSyncFollowsEveryRename() {
        TestFolder folder;
        ScoreStore store{DataFolders(folder.path())};
        QList<QByteArray> synced;
        QStringList folders;
        store.setFolderSync([&](const SafeFolder& f) {
            folders.append(f.path());
            synced.append(folder.read(DataFile));
        });
        for (int score = 100; score < 105; ++score) {
            ScoreTable table;
            QVERIFY(store.update(table, {QStringLiteral("n%1").arg(score), double(score), 1}));
            QCOMPARE(synced.size(), score - 99);
            QVERIFY(
                synced.last().startsWith(QStringLiteral("\"n%1\",%1,1\r\n").arg(score).toUtf8()));
            QCOMPARE(synced.last(), folder.read(DataFile));
        }
        QCOMPARE(folders, QStringList(5, QDir::cleanPath(folder.file(QStringLiteral("Data")))));

        const int other = ::open(QFile::encodeName(folder.file(DataFile)).constData(), O_RDWR);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        ScoreTable table;
        QVERIFY(!store.update(table, {QStringLiteral("late"), 999, 1}));
        ::close(other);
        QCOMPARE(synced.size(), 5);
    }

    // Twenty games on one folder, each offering twenty scores at once: no score is lost.
    void concurrentWriters() {
        TestFolder folder(false);
        folder.write(DataFile, tableText({}));
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < Writers; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(Writer, {QStringLiteral("insert"), folder.path(), QString::number(w),
                              QString::number(ScoresPerWriter)});
            writers.push_back(std::move(p));
        }
        int retries = 0;
        for (auto& p : writers) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            retries += p->readAllStandardOutput().trimmed().split(' ').value(1).toInt();
        }
        qInfo("%d updates, %d given up on the lock and tried again", Writers * ScoresPerWriter,
              retries);

        QList<std::pair<QString, int>> all;
        for (int w = 0; w < Writers; ++w)
            for (int i = 0; i < ScoresPerWriter; ++i)
                all.append({QStringLiteral("w%1-%2").arg(w).arg(i),
                            (w * ScoresPerWriter + i) * 7919 % (Writers * ScoresPerWriter) + 1});
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        QCOMPARE(all.first().second, Writers * ScoresPerWriter);
        QCOMPARE(folder.read(DataFile), tableText(all.mid(0, ScoreTable::Rows)));
        QCOMPARE(strayFiles(folder), QStringList());
    }

    // A game killed at any moment of its writes leaves a whole table, the old or the new one;
    // also where Data takes no new file and the table goes to the player's own folder (the
    // writers then run as an ordinary user). The next game is never held up by a killed one.
    void killedWriter_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("beside the program") << false;
        QTest::newRow("read-only Data, writable table: the player's folder") << true;
    }
    void killedWriter() {
        QFETCH(bool, inPlace);
        if (inPlace && ::geteuid() != 0) QSKIP("the writers run as another user only from root");
        TestFolder folder(false);
        QTemporaryDir user;
        QList<std::pair<QString, int>> start;
        for (int s = 10; s >= 1; --s) start.append({QStringLiteral("n%1").arg(s), s});
        folder.write(DataFile, tableText(start));
        const QByteArray shared = folder.read(DataFile);
        if (inPlace) openUpOnlyTheTable(folder, user);
        QTemporaryDir writerPlace;
        const QString writerProgram = inPlace ? writerForAll(writerPlace) : Writer;
        QVERIFY(!writerProgram.isEmpty());
        const QString own = QDir(user.path()).filePath(QStringLiteral("scores1.dat"));
        const auto table = [&] {
            QFile file(inPlace ? own : folder.file(DataFile));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator moments(seed);
        qint64 top = 10;
        int tablesLeft = 0;
        for (int k = 0; k < Kills; ++k) {
            QProcess writer;
            if (inPlace) {
                writer.setChildProcessModifier([] {
                    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
                        ::setuid(Nobody) != 0)
                        ::_exit(3);
                });
            }
            QStringList arguments{QStringLiteral("climb"), folder.path()};
            if (inPlace) arguments << user.path();
            writer.start(writerProgram, arguments);
            QVERIFY(writer.waitForReadyRead(10000));
            QThread::usleep(moments.bounded(100000));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            // Before the first table of the player's own, the shared one is the one shown.
            const QByteArray now = table();
            const qint64 reached = now.isEmpty() && inPlace ? 10 : climbingTop(now);
            QVERIFY2(reached >= top, now.left(200));
            top = reached;
            QCOMPARE(folder.read(DataFile), inPlace ? shared : now);
            // Killed between naming its new table and renaming it over the old one, a game
            // leaves that table under a temporary name, which the next game removes.
            const QStringList stray =
                inPlace
                    ? QDir(user.path()).entryList(QDir::Files | QDir::Hidden).filter(TemporaryName)
                    : strayFiles(folder);
            for (const QString& name : stray)
                QVERIFY2(TemporaryName.match(name).hasMatch(), qPrintable(name));
            tablesLeft += stray.isEmpty() ? 0 : 1;
        }
        qInfo(
            "%d kills; the table climbed from 10 to %lld; %d kills left a new table under a "
            "temporary name; 0 damaged tables",
            Kills, top, tablesLeft);
        // The next game that writes does so at once, and clears what the killed ones left.
        bool written = false;
        {
            std::optional<Unprivileged> asUser;
            if (inPlace) asUser.emplace();
            ScoreStore store{DataFolders(folder.path(), inPlace ? user.path() : QString())};
            ScoreTable next;
            written = store.update(next, {QStringLiteral("Pim"), 1, 1});
        }
        closeUp(folder);
        QVERIFY(written);
        QCOMPARE(climbingTop(table()), top);
        QCOMPARE(strayFiles(folder), QStringList());
        QCOMPARE(QDir(user.path()).entryList(QDir::Files | QDir::Hidden).filter(TemporaryName),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestScoreStore)
#include "test_scorestore.moc"
