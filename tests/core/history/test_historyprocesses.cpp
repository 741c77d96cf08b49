/*
 * Checks that answers once written to the history survive two writers at a time, a writer killed
 * halfway and a full disk. The first two tests start the historywriter program on a fresh folder
 * and compare what it prints with what plain SQL finds in the file. The third writes through
 * HistoryStore in this process, on a small tmpfs that it mounts itself and that needs root. Each
 * test has its own temporary folder, so no state passes between them.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "support/historyfixture.h"
#include "support/rawsqlite.h"
#include "support/testclock.h"

namespace {

const QString Writer = QStringLiteral(KWAFFELS_HISTORYWRITER);
const QString File = QStringLiteral("history.sqlite");
constexpr int Writers = 2;
constexpr int AnswersPerWriter = 1000;
constexpr int Kills = 40;
constexpr int WaitMs = 120000;

// A small tmpfs of its own, unmounted again however the test ends.
class SmallDisk {
public:
    // The mount point has to exist before mount runs. A failure is kept in mounted_ and why_, so
    // that the test can skip itself and give the reason.
    SmallDisk(const QString& path, const QString& size) : path_(path) {
        QDir().mkpath(path);
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1,mode=0700").arg(size), QStringLiteral("tmpfs"), path});
        mounted_ = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit &&
                   mount.exitCode() == 0;
        if (!mounted_) why_ = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
    }
    // The lazy unmount (-l) detaches the tmpfs even while a file on it is open. In fullDisk() the
    // disk is declared after the QTemporaryDir and so destroyed before it, which takes the mount
    // away before the folder is removed.
    ~SmallDisk() {
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }
    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }

private:
    QString path_;
    bool mounted_ = false;
    QString why_;
};

// What a killed climbing writer printed: its series, and the numbers of the answers it had
// committed.
QList<qint64> committed(QProcess& writer, QString* series) {
    // Output of "ready ab", "1", "2" and the empty piece after the last line end gives series "ab"
    // and the list 1, 2: toLongLong() leaves ok false for the ready line and the empty piece.
    QList<qint64> numbers;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
        if (line.startsWith("ready ")) *series = QString::fromLatin1(line.mid(6).trimmed());
        bool ok = false;
        const qint64 n = line.trimmed().toLongLong(&ok);
        if (ok) numbers.append(n);
    }
    return numbers;
}

}  // namespace

class TestHistoryProcesses : public QObject {
    Q_OBJECT
private slots:
    // Two games answering at the same moment: every answer is written, none fails on the
    // other's lock.
    void twoWriters() {
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> writers;
        // Both are started before either is waited for, else they would write one after the other
        // and not compete for the lock. QProcess cannot be copied or moved, hence the pointers.
        for (int w = 0; w < Writers; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(Writer, {QStringLiteral("insert"), dir.path(), QString::number(w),
                              QString::number(AnswersPerWriter)});
            writers.push_back(std::move(p));
        }
        for (auto& p : writers) {
            QVERIFY(p->waitForFinished(WaitMs));
            QCOMPARE(p->readAllStandardOutput().trimmed(), QByteArray("failed 0"));
            QCOMPARE(p->exitCode(), 0);
        }
        RawSqlite raw(dir.filePath(File));
        QCOMPARE(raw.value("SELECT count(*) FROM answer").toInt(), Writers * AnswersPerWriter);
        QCOMPARE(raw.value("SELECT count(DISTINCT uuid) FROM answer").toInt(),
                 Writers * AnswersPerWriter);
        QCOMPARE(raw.value("SELECT count(*) FROM child").toInt(), Writers);
        QCOMPARE(raw.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // A game killed at any moment: every answer it had judged is in the history, which stays
    // whole, and the next game writes on in it.
    void killedWriter() {
        QTemporaryDir dir;
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator moments(seed);
        int total = 0;
        for (int k = 0; k < Kills; ++k) {
            QProcess writer;
            writer.start(Writer, {QStringLiteral("climb"), dir.path()});
            // The ready line is printed once the database is open, so the kill does not fall
            // during the opening, and committed() has a series id to find.
            QVERIFY(writer.waitForReadyRead(10000));
            // A wait of 0 to 149999 microseconds. A round may end before its first answer, which
            // is why total is checked after all rounds and not in each.
            QThread::usleep(moments.bounded(150000));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            QString series;
            const QList<qint64> numbers = committed(writer, &series);
            QVERIFY(!series.isEmpty());
            total += int(numbers.size());

            RawSqlite raw(dir.filePath(File));
            QCOMPARE(raw.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            QSet<qint64> stored;
            // climb() passes its number as the time taken, so taken_ms is the printed number. Each
            // round starts again at 1 in the same file; the series id keeps the rounds apart.
            for (const QVariantList& row :
                 raw.rows("SELECT a.taken_ms FROM answer a JOIN series s ON s.id = a.series_id "
                          "WHERE s.uuid = ?",
                          {series}))
                stored.insert(row[0].toLongLong());
            for (const qint64 n : numbers)
                QVERIFY2(stored.contains(n), qPrintable(QString::number(n)));
            // At most the one answer it was killed between committing and telling.
            QVERIFY(stored.size() <= numbers.size() + 1);
        }
        qInfo("%d kills, %d answers committed and found again", Kills, total);
        QVERIFY(total > 0);
    }

    // A full disk: the answer that does not fit is refused, the player is told once, and the
    // history keeps every answer written before it, whole.
    void fullDisk() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("small"));
        SmallDisk disk(folder, QStringLiteral("512k"));
        if (!disk.mounted())
            QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here (needs root): ") +
                             disk.why()));
        TestClock clock;
        int written = 0;
        {
            HistoryDatabase database(folder, clock);
            QVERIFY2(database.open(), qPrintable(database.lastError()));
            HistoryStore store(database);
            const auto s = HistoryFixture::series(QStringLiteral("Pim"), clock.now());
            bool refused = false;
            // The counter goes in as the time taken, so the written answers carry 0, 1, 2 and on.
            // The bound of 20000 ends the loop if the disk does not fill, and the check on refused
            // then fails.
            for (int i = 0; i < 20000 && !refused; ++i) {
                if (store.recordAnswer(
                        s, HistoryFixture::answer("45,6 x 0,1 = 4,56", ": 10", 3, clock.now(), i)))
                    ++written;
                else
                    refused = true;
            }
            QVERIFY(refused);
            QVERIFY2(database.lastError().contains(QStringLiteral("full")),
                     qPrintable(database.lastError()));
            QCOMPARE(database.takeNotice(), HistoryDatabase::UnsavedText);
            QVERIFY(!store.recordAnswer(
                s, HistoryFixture::answer("37 x 100 = 3700", "x 100", 1, clock.now())));
            QVERIFY(!database.takeNotice());
        }
        qInfo("%d answers fitted on the small disk", written);
        QVERIFY(written > 0);
        // Read from a copy: the full disk has no room even for a reader's index.
        const QString copy = dir.filePath(QStringLiteral("copy"));
        QDir().mkpath(copy);
        // Committed answers may still stand in the -wal file alone, so it goes along when it
        // exists. The -shm file is left behind, since SQLite builds it again from the -wal.
        for (const QString& name : {File, File + QStringLiteral("-wal")})
            if (QFileInfo::exists(QDir(folder).filePath(name)))
                QVERIFY(QFile::copy(QDir(folder).filePath(name), QDir(copy).filePath(name)));
        RawSqlite raw(QDir(copy).filePath(File));
        QCOMPARE(raw.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(raw.value("SELECT count(*) FROM answer").toInt(), written);
        // The times ran from 0, so with 700 written the highest is 699; a higher one would mean
        // that a refused answer was stored after all.
        QCOMPARE(raw.value("SELECT max(taken_ms) FROM answer").toInt(), written - 1);
    }
};

QTEST_GUILESS_MAIN(TestHistoryProcesses)
#include "test_historyprocesses.moc"
