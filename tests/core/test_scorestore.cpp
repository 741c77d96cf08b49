#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/datafolders.h"
#include "core/scorestore.h"
#include "support/testfolder.h"
#include "support/unprivileged.h"

namespace {

const QString DataFile = QStringLiteral("Data/scores1.dat");
const QString LockFile = QStringLiteral("Data/scores1.dat.lock");
const QString Writer = QStringLiteral(KWAFFELS_SCOREWRITER);
constexpr int Writers = 20;
constexpr int ScoresPerWriter = 20;
constexpr int Kills = 120;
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

}  // namespace

class TestScoreStore : public QObject {
    Q_OBJECT
private slots:
    // Another game holds the lock and does not let go: the update is given up as a failed
    // write, and the file stays as it was.
    void lockNotHad() {
        TestFolder folder;
        const QByteArray old = folder.read(DataFile);
        QLockFile other(folder.file(LockFile));
        QVERIFY(other.tryLock(0));
        ScoreStore store{DataFolders(folder.path())};
        ScoreTable table;
        QVERIFY(!store.update(table, {QStringLiteral("Pim"), 500, 3}));
        QVERIFY(store.lastError().contains(QStringLiteral("locked")));
        QCOMPARE(folder.read(DataFile), old);
    }

    // Games that crashed while writing, on another machine: a lock grown stale, a new table
    // under a temporary name, the marker of a stale lock being cleared. The next game takes
    // over and clears them all.
    void crashedGameLeftovers() {
        TestFolder folder(false);
        folder.write(DataFile, tableText({{QStringLiteral("Kwaffel"), 30}}));
        folder.write(LockFile, "4242\nkwaffels\nanother-machine\n");
        QFile lock(folder.file(LockFile));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        lock.close();
        folder.write(QStringLiteral("Data/scores1.dat.Ab12Cd"), "\"half\",1");
        folder.write(QStringLiteral("Data/scores1.dat.lock.rmlock.rmlock"), "4243\n");
        ScoreStore store{DataFolders(folder.path())};
        ScoreTable table;
        QVERIFY(store.update(table, {QStringLiteral("Pim"), 500, 3}));
        QVERIFY(folder.read(DataFile).startsWith("\"Pim\",500,3\r\n\"Kwaffel\",30,1\r\n"));
        QCOMPARE(strayFiles(folder), QStringList());
        QVERIFY(!QFileInfo::exists(folder.file(LockFile)));
    }

    // A shared install that opened up only the file: no lock can be made beside it, so the
    // games of this machine share one in the temporary folder, and the table is written in
    // place. Runs as an ordinary user, since root writes anywhere.
    void onlyTheFileIsWritable() {
        TestFolder folder(false);
        folder.write(DataFile, tableText({{QStringLiteral("Kwaffel"), 30}}));
        const auto read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(folder.path(), read | enter | QFile::WriteOwner);
        QFile::setPermissions(folder.file(QStringLiteral("Data")), read | enter);
        QFile::setPermissions(folder.file(DataFile), read | write);
        bool written = false;
        {
            Unprivileged user;
            if (!user.ok()) QSKIP("cannot run as an ordinary user");
            ScoreStore store{DataFolders(folder.path())};
            ScoreTable table;
            written = store.update(table, {QStringLiteral("Pim"), 500, 3});
        }
        QFile::setPermissions(folder.file(QStringLiteral("Data")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(written);
        QVERIFY(folder.read(DataFile).startsWith("\"Pim\",500,3\r\n\"Kwaffel\",30,1\r\n"));
        QCOMPARE(strayFiles(folder), QStringList());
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

    // A game killed at any moment of its writes leaves a whole table, the old or the new one.
    void killedWriter() {
        TestFolder folder(false);
        QList<std::pair<QString, int>> start;
        for (int s = 10; s >= 1; --s) start.append({QStringLiteral("n%1").arg(s), s});
        folder.write(DataFile, tableText(start));
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator moments(seed);
        qint64 top = 10;
        int locksLeft = 0;
        int tablesLeft = 0;
        for (int k = 0; k < Kills; ++k) {
            QProcess writer;
            writer.start(Writer, {QStringLiteral("climb"), folder.path()});
            QVERIFY(writer.waitForReadyRead(10000));
            QThread::usleep(moments.bounded(100000));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            const qint64 now = climbingTop(folder.read(DataFile));
            QVERIFY(now >= top);
            top = now;
            // A killed game leaves its lock, which the next game takes over as stale. Killed in
            // the moment between naming its new table and renaming it over the old one, it
            // leaves that table under a temporary name, which the next game removes.
            const QStringList stray = strayFiles(folder);
            locksLeft += stray.filter(QStringLiteral("scores1.dat.lock")).isEmpty() ? 0 : 1;
            for (const QString& name : stray) {
                const bool tableLeft = TemporaryName.match(name).hasMatch();
                tablesLeft += tableLeft ? 1 : 0;
                QVERIFY2(tableLeft || name.startsWith(QStringLiteral("scores1.dat.lock")),
                         qPrintable(name));
            }
        }
        qInfo(
            "%d kills; the table climbed from 10 to %lld; %d kills left a lock, %d a new table "
            "under a temporary name",
            Kills, top, locksLeft, tablesLeft);
        // The next game that writes clears what the killed ones left. A game killed as it
        // made its lock leaves it empty, which counts as stale only after a while: until then
        // the next games give up their writes.
        ScoreStore store{DataFolders(folder.path())};
        ScoreTable table;
        int attempts = 1;
        while (!store.update(table, {QStringLiteral("Pim"), 1, 1}) &&
               attempts * ScoreStore::LockWaitMs < 3 * ScoreStore::StaleLockMs)
            ++attempts;
        QVERIFY(QFileInfo::exists(folder.file(DataFile)));
        QVERIFY2(store.lastError().isEmpty(), qPrintable(store.lastError()));
        QCOMPARE(climbingTop(folder.read(DataFile)), top);
        QCOMPARE(strayFiles(folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestScoreStore)
#include "test_scorestore.moc"
