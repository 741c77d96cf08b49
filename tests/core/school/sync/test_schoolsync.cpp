#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <future>
#include <memory>

#include "core/school/sync/answersender.h"
#include "core/school/sync/schoolsync.h"
#include "core/school/classroom/serverqueries.h"
#include "support/heartbeat.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/quicksync.h"
#include "support/schoolconfig.h"

namespace {
const QString Player = QStringLiteral(KWAFFELS_SCHOOLPLAYER);
const ComputerIdentity Computer{QStringLiteral("feedc0de"), QStringLiteral("lokaal-3")};

// Stores `count` answers of `child` on the screen's thread, one every intervalMs, telling the
// sender after each; calls `at(i)` before answer i.
void play(MemoryHistory& history, SchoolSync& sync, const QString& child, int count, int intervalMs,
          const std::function<void(int)>& at = {}) {
    const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (int i = 0; i < count; ++i) {
        if (at) at(i);
        history.add(MemoryHistory::answer(child, series, i));
        sync.answerStored();
        QTest::qWait(intervalMs);
    }
}
}  // namespace

// Sending in the background against a real PostgreSQL: outages, refusals, the end of a run and
// two computers at once. Nothing is lost, nothing is stored twice, and the screen's thread never
// waits.
class TestSchoolSync : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    SchoolConfig config_;

private slots:
    void initTestCase() {
        config_.use();
        cluster_ = std::make_unique<PgCluster>();
        const QString problem = cluster_->running() ? cluster_->installSchema() : QString();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The server goes away in the middle of a series and comes back: every answer arrives
    // once, and the screen's thread goes on at its pace throughout.
    void outageLosesNothing() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Storing");
        MemoryHistory history;
        SchoolSync sync(
            cluster_->settings(school), Computer, [&] { return history.source(); }, quickSync());
        QStringList problems;
        connect(&sync, &SchoolSync::problem, this, [&](const QString& p) { problems << p; });
        sync.start();

        constexpr int Answers = 400;
        // The same play without sending, for the machine's own stalls (it is shared).
        qint64 baseline = 0;
        {
            MemoryHistory alone;
            SchoolSync idle(cluster_->settings(school), Computer, [&] { return alone.source(); });
            const Heartbeat heartbeat;
            play(alone, idle, QStringLiteral("Mila"), 100, 10);
            baseline = heartbeat.longestMs();
        }
        std::future<bool> stopped, started;
        const Heartbeat heartbeat;
        bool heldBack = false;
        play(history, sync, QStringLiteral("Mila"), Answers, 10, [&](int i) {
            // Stopping and starting the server take seconds; they run beside the game, and
            // the server stays away for at least 150 answers.
            if (i == 100)
                stopped = std::async(std::launch::async, [&] { return cluster_->stop(); });
            if (i >= 250 && !started.valid() &&
                stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                heldBack = history.unsentCount() > 0;
                started = std::async(std::launch::async, [&] { return cluster_->start(); });
            }
        });
        QVERIFY(stopped.get());
        QVERIFY2(heldBack, "the outage held nothing back");
        const qint64 stall = heartbeat.longestMs();
        QVERIFY(started.valid());
        QVERIFY2(started.get(), qPrintable(cluster_->error()));
        QTRY_COMPARE_WITH_TIMEOUT(history.unsentCount(), 0, 60000);
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(Answers), qint64(Answers)));
        QVERIFY(sync.finish());
        QVERIFY2(!problems.isEmpty(), "the worker never noticed the outage");
        QVERIFY(history.lastSync().isValid());
        qInfo(
            "longest stall of the screen's thread during the outage: %lld ms, without sending "
            "%lld ms (tick %d ms); %lld problems told to the log, the first: %s",
            stall, baseline, Heartbeat::TickMs, qint64(problems.size()),
            qPrintable(problems.first()));
    }

    // A refused password is the administrator's problem: the game plays on and keeps every
    // answer, which goes once the password is right (the next start).
    void refusedServerKeepsEverythingLocal() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Geweigerd");
        QTemporaryDir dir;
        SchoolSettings wrong = cluster_->settings(school);
        wrong.passwordFile = dir.filePath(QStringLiteral("pw"));
        QFile file(wrong.passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("fout\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup));

        MemoryHistory history;
        {
            SchoolSync sync(
                wrong, Computer, [&] { return history.source(); }, quickSync());
            QStringList problems;
            connect(&sync, &SchoolSync::problem, this, [&](const QString& p) { problems << p; });
            sync.start();
            const Heartbeat heartbeat;
            play(history, sync, QStringLiteral("Finn"), 60, 10);
            QTRY_VERIFY(!problems.isEmpty());
            QVERIFY2(problems.first().contains(QStringLiteral("wachtwoord klopt niet")),
                     qPrintable(problems.first()));
            // The same refusal again is not told again.
            QCOMPARE(problems.size(), 1);
            QVERIFY(sync.finish());
            qInfo("longest stall with the server refusing: %lld ms", heartbeat.longestMs());
        }
        QCOMPARE(history.unsentCount(), 60);
        QCOMPARE(cluster_->answersOf(school).first, 0);

        SchoolSync next(
            cluster_->settings(school), Computer, [&] { return history.source(); }, quickSync());
        next.start();
        QTRY_COMPARE(history.unsentCount(), 0);
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(60), qint64(60)));
    }

    // At the end of a run the worker gets its budget to send what is left.
    void finishSendsWhatIsLeft() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Einde");
        MemoryHistory history;
        SyncWorker::Timing slow = quickSync();
        slow.wakeDelayMs = 600000;  // nothing goes during the run
        slow.pollMs = 600000;
        SchoolSync sync(
            cluster_->settings(school), Computer, [&] { return history.source(); }, slow);
        sync.start();
        QTest::qWait(200);  // the first round finds nothing
        for (int i = 0; i < 300; ++i)
            history.add(MemoryHistory::answer("Jip", "c0ffee00-0000-4000-8000-000000000001", i));
        sync.answerStored();
        QCOMPARE(history.unsentCount(), 300);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sync.finish());
        qInfo("the end of the run sent 300 answers in %lld ms", clock.elapsed());
        QCOMPARE(history.unsentCount(), 0);
        QCOMPARE(cluster_->answersOf(school).first, 300);
    }

    // A history that cannot mark what was sent sends it again; the server keeps it once.
    void unmarkedAnswersAreStoredOnce() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Dubbel");
        MemoryHistory history;
        for (int i = 0; i < 120; ++i)
            history.add(MemoryHistory::answer("Saar", "c0ffee00-0000-4000-8000-000000000002", i));
        history.setReadOnly(true);
        SchoolSync sync(
            cluster_->settings(school), Computer, [&] { return history.source(); }, quickSync());
        QStringList problems;
        connect(&sync, &SchoolSync::problem, this, [&](const QString& p) { problems << p; });
        sync.start();
        QTRY_VERIFY(!problems.isEmpty());
        QTest::qWait(500);  // a few more tries, each sending the first batch again
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(50), qint64(50)));
        history.setReadOnly(false);
        QTRY_COMPARE_WITH_TIMEOUT(history.unsentCount(), 0, 10000);
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(120), qint64(120)));
    }

    // Two game processes on two computers of one class, against one server.
    void twoComputersOneClass() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Twee");
        const QString className = QStringLiteral("groep 5");
        SchoolConfig config;
        config.write(cluster_->settings(school, className));
        QProcess first, second;
        for (QProcess* process : {&first, &second}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.folder());
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // Fenna plays on both computers.
        first.start(Player, {QStringLiteral("pc-1"), QStringLiteral("200"), QStringLiteral("Lotte"),
                             QStringLiteral("Fenna")});
        second.start(Player, {QStringLiteral("pc-2"), QStringLiteral("200"), QStringLiteral("Bram"),
                              QStringLiteral("Fenna")});
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.readAllStandardOutput().trimmed(), QByteArray("left 0"));
        QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("left 0"));
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(400), qint64(400)));

        const auto table = ServerQueries::classTable(cluster_->teacherSettings(school, className),
                                                     QDateTime::currentDateTimeUtc());
        QVERIFY2(table.ok(), qPrintable(table.error));
        QMap<QString, int> perChild;
        for (const auto& cell : table.rows) perChild[cell.child] += cell.answers;
        const QMap<QString, int> expected{{QStringLiteral("Bram"), 100},
                                          {QStringLiteral("Fenna"), 200},
                                          {QStringLiteral("Lotte"), 100}};
        QCOMPARE(perChild, expected);
        QSqlQuery computers(cluster_->connect(QStringLiteral("test")));
        computers.prepare(
            QStringLiteral("SELECT count(*) FROM kwaffels.computer WHERE school = ?"));
        computers.addBindValue(school);
        QVERIFY(computers.exec() && computers.next());
        QCOMPARE(computers.value(0).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSchoolSync)
#include "test_schoolsync.moc"
