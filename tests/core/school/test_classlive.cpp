#include <QElapsedTimer>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <memory>

#include "core/school/classlive.h"
#include "core/school/serverconnection.h"
#include "core/school/serverlive.h"
#include "core/school/serverschema.h"
#include "core/school/serverupload.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

namespace {

const QString School = QStringLiteral("De Regenboog");
const QString Class = QStringLiteral("groep 6");

// Short waits, so that a restart of the server is waited out within the test.
ClassLiveWorker::Timing quickLive() {
    ClassLiveWorker::Timing timing;
    timing.checkMs = 300;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 800;
    return timing;
}

// A computer of the class, storing answers on the server as its sync does.
class Computer {
public:
    Computer(const PgCluster& cluster, const QString& machine, const QString& className = Class)
        : connection_(cluster.settings(School, className)),
          series_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          machine_(machine),
          className_(className) {}

    // `count` answers of `child` given just now, in batches of `batch`; false with the error.
    bool send(const QString& child, int count, int batch = 1) {
        if (!connection_.open()) return fail(connection_.message());
        ServerUpload upload(connection_.database(), School, className_,
                            ComputerIdentity{machine_, machine_});
        QList<SyncAnswer> answers;
        for (int i = 0; i < count; ++i) {
            SyncAnswer a = MemoryHistory::answer(child, series_, next_++);
            a.seriesStartedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
            a.shownAt = QDateTime::currentDateTimeUtc().addMSecs(-a.takenMs);
            answers << a;
            if (answers.size() == batch || i + 1 == count) {
                if (!upload.send(answers)) return fail(upload.error());
                answers.clear();
            }
        }
        return true;
    }
    const QString& error() const { return error_; }

private:
    bool fail(const QString& message) {
        error_ = message;
        connection_.close();
        return false;
    }

    ServerConnection connection_;
    QString series_;
    QString machine_;
    QString className_;
    int next_ = 0;
    QString error_;
};

int answersToday(const ClassLive& live) {
    int total = 0;
    for (const ClassToday::Child& c : live.children()) total += c.answersToday;
    return total;
}

}  // namespace

// The teacher's live table against a real PostgreSQL: answers of two computers show up by
// themselves, a burst is drawn a few times only, and a restarted server is caught up with.
class TestClassLive : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    SchoolConfig config_;
    int expected_ = 0;  // answers of the class on the server, today

private slots:
    void initTestCase() {
        config_.use();
        cluster_ = std::make_unique<PgCluster>();
        if (!cluster_->running()) return;
        const QString problem = cluster_->installSchema();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        if (ServerSchema::Version < 4) {
            QSqlDatabase db = cluster_->connect(QStringLiteral("announcing"));
            for (const QString& step : ServerLive::announcing()) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(step), qPrintable(step));
            }
        }
    }

    void answersOfTwoComputersShowUp();
    void aBurstIsDrawnAFewTimes();
    void aRestartedServerIsCaughtUp();
};

void TestClassLive::answersOfTwoComputersShowUp() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    ClassLive live(cluster_->settings(School, Class), quickLive());
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);

    Computer one(*cluster_, "lokaal-1");
    Computer two(*cluster_, "lokaal-2");
    Computer otherClass(*cluster_, "lokaal-7", "groep 7");
    for (int i = 0; i < 20; ++i) {
        QVERIFY2(one.send("Noor", 1), qPrintable(one.error()));
        QVERIFY2(two.send("Sem", 1), qPrintable(two.error()));
        QVERIFY2(otherClass.send("Ada", 1), qPrintable(otherClass.error()));
        expected_ += 2;
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 5000);
    QStringList names;
    for (const ClassToday::Child& c : live.children()) names << c.name;
    names.sort();
    QCOMPARE(names, (QStringList{"Noor", "Sem"}));
    for (const ClassToday::Child& c : live.children()) {
        QVERIFY(c.playingNow);
        QCOMPARE(c.lastVerdicts.size(), ClassToday::LastVerdicts);
    }
    QVERIFY(live.problem().isEmpty());
    QVERIFY(live.stop());
}

void TestClassLive::aBurstIsDrawnAFewTimes() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    ClassLive live(cluster_->settings(School, Class), quickLive());
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);
    int redraws = 0;
    connect(&live, &ClassLive::changed, this, [&] { ++redraws; });

    // 1,000 answers within a second, from two computers, in batches as their syncs send them.
    Computer one(*cluster_, "lokaal-1");
    Computer two(*cluster_, "lokaal-2");
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 20; ++i) {
        QVERIFY2(one.send("Noor", 25, 25), qPrintable(one.error()));
        QVERIFY2(two.send(i % 2 ? "Sem" : "Fenna", 25, 25), qPrintable(two.error()));
    }
    const qint64 burstMs = burst.elapsed();
    expected_ += 1000;
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 5000);
    QTest::qWait(1500);  // nothing is drawn after the table is complete
    QCOMPARE(answersToday(live), expected_);
    // One read at the first notice, then at most one a second while they come.
    const int most = 2 + int(burstMs / 1000) + 1;
    qInfo("%d redraws for 1000 answers stored in %lld ms", redraws, burstMs);
    QVERIFY2(
        redraws <= most,
        qPrintable(QStringLiteral("%1 redraws for a burst of %2 ms").arg(redraws).arg(burstMs)));
    QVERIFY(live.stop());
}

void TestClassLive::aRestartedServerIsCaughtUp() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    ClassLive live(cluster_->settings(School, Class), quickLive());
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);

    QVERIFY2(cluster_->stop(), qPrintable(cluster_->error()));
    QTRY_VERIFY_WITH_TIMEOUT(!live.problem().isEmpty(), 5000);
    QVERIFY2(cluster_->start(), qPrintable(cluster_->error()));
    // Answers stored before the teacher's table is back: their notices are gone, the read
    // after reconnecting shows them.
    Computer one(*cluster_, "lokaal-1");
    QVERIFY2(one.send("Noor", 5, 5), qPrintable(one.error()));
    expected_ += 5;
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(live.problem().isEmpty(), 5000);
    // And it listens again.
    QVERIFY2(one.send("Sem", 3, 3), qPrintable(one.error()));
    expected_ += 3;
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 5000);
    QVERIFY(live.stop());
}

QTEST_GUILESS_MAIN(TestClassLive)
#include "test_classlive.moc"
