/*
 * Runs the sending of answers against a real PostgreSQL server in two situations: reached through
 * PgBouncer, and with its connections used up. Both tests take their answers from a MemoryHistory.
 * The first lets SchoolSync send and polls the server for what arrived; the second calls
 * AnswerSender directly and reads its outcome. They share one cluster, which initTestCase creates
 * and gives its schema and cleanupTestCase gives up.
 */
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/school/server/serverconnection.h"
#include "core/school/sync/answersender.h"
#include "core/school/sync/schoolsync.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/quicksync.h"

namespace {
const ComputerIdentity Computer{QStringLiteral("b0a4d"), QStringLiteral("lokaal-7")};
const QString School = QStringLiteral("De Vlinder");

QList<HistoryRow> series(const QString& child, int count) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<HistoryRow> answers;
    // One uuid for the whole list makes these answers one series; the index i sets them apart.
    for (int i = 0; i < count; ++i) answers << MemoryHistory::answer(child, uuid, i);
    return answers;
}
}  // namespace

// A board's server as the game meets it: through a PgBouncer in session mode, and full.
class TestBoardSync : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;

private slots:
    void initTestCase() {
        cluster_ = std::make_unique<PgCluster>();
        // Without a running server this passes, and KWAFFELS_REQUIRE_SERVER decides at the start
        // of each test. A failure here keeps QtTest from running the tests at all.
        if (cluster_->running()) QCOMPARE(cluster_->installSchema(), QString());
    }

    // The game plays through PgBouncer: its answers arrive as they are given.
    void sendsThroughPgBouncer() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const SchoolSettings direct = cluster_->settings(School);
        bool missing = false;
        const QString error = cluster_->startBouncer(QStringLiteral("session"), &missing);
        // With missing set the test is skipped; any other error fails it on the next line.
        if (missing) QSKIP(qPrintable(error));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Session mode holds a server connection for each client connected: closed after
        // every round, as the README says for it.
        SchoolSettings pooled = cluster_->throughBouncer(direct);
        pooled.keepConnectionSeconds = 0;
        MemoryHistory history;
        SchoolSync sync(
            pooled, Computer, [&] { return history.source(); }, quickSync());
        QStringList problems;
        connect(&sync, &SchoolSync::problem, this, [&](const QString& p) { problems << p; });
        sync.start();
        const QList<HistoryRow> played = series(QStringLiteral("Mila"), 12);
        for (int i = 0; i < played.size(); ++i) {
            history.add(played[i]);
            sync.answerStored();
            // Waiting for answer i + 1 before storing the next keeps a later answer from bringing
            // an earlier one along: after the third, the server must reach 3 within ten seconds.
            QTRY_COMPARE_WITH_TIMEOUT(cluster_->answersOf(School).first, qint64(i + 1), 10000);
        }
        QVERIFY(sync.finish());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(cluster_->answersOf(School), std::make_pair(qint64(12), qint64(12)));
    }

    // A server at its max_connections is told as full, not as away, and the answers wait.
    void fullServerIsToldAsFull() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const SchoolSettings settings = cluster_->settings(QStringLiteral("Vol"));
        std::vector<std::unique_ptr<ServerConnection>> taken;
        // Opens connections until one is refused, at most 100, and holds them in the vector so
        // that the sender finds no room.
        for (int i = 0; i < 100; ++i) {
            auto connection = std::make_unique<ServerConnection>(cluster_->ownerSettings());
            if (!connection->open()) break;
            taken.push_back(std::move(connection));
        }
        MemoryHistory history;
        for (const HistoryRow& a : series(QStringLiteral("Sem"), 3)) history.add(a);
        AnswerSender sender(settings, Computer);
        auto source = history.source();
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        QCOMPARE(outcome.problem, ServerConnection::Problem::Full);
        QVERIFY2(outcome.error.contains(QStringLiteral("is vol")), qPrintable(outcome.error));
        QCOMPARE(history.unsentCount(), 3);
        // The held connections end here. The same sender and source go on, so meeting a full
        // server must leave both usable.
        taken.clear();
        QVERIFY2(sender.sendAll(*source).complete, "sent once the server has room");
        QCOMPARE(history.unsentCount(), 0);
    }

    void cleanupTestCase() { cluster_.reset(); }
};

QTEST_GUILESS_MAIN(TestBoardSync)
#include "test_boardsync.moc"
