/*
 * Checks what is sent, kept back or set aside when sending to a real PostgreSQL server goes wrong,
 * and what a schema migration does to stored children. Most tests fill a MemoryHistory, let an
 * AnswerSender work through its source, and compare the outcome with the history's own counts or
 * with rows read back by SQL; the last runs the program itself with --sync. Faults are made by
 * stopping a server process, by a StallProxy in front of the server's socket, or by a temporary
 * constraint. All tests share one cluster, so those that count rows by school use a school name of
 * their own, and changes to the shared tables are undone.
 */
#include <signal.h>
#include <sys/types.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/school/sync/answersender.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/syncsource.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"
#include "support/stallproxy.h"

namespace {
const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
const ComputerIdentity Computer{QStringLiteral("5678ef01"), QStringLiteral("lokaal-3")};

QList<HistoryRow> series(const QString& child, int count) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<HistoryRow> answers;
    for (int i = 0; i < count; ++i) answers << MemoryHistory::answer(child, uuid, i);
    return answers;
}

// Starts the stopped process again however the test ends.
struct Stopped {
    // Stays 0 until a process has really been stopped. kill() with pid 0 would signal the test's
    // own process group, hence the destructor's check for a positive number.
    pid_t pid = 0;
    ~Stopped() {
        if (pid > 0) ::kill(pid, SIGCONT);
    }
};
}  // namespace

// What a computer's sending does when the school's server or the way to it fails in ways that
// keep a connection open: a stopped server, a link that stops passing data.
class TestSyncFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    QTemporaryDir files_;

    qint64 scalar(const QString& sql, const QVariantList& values = {}) {
        return cluster_->scalar(sql, values);
    }

    // PostgreSQL names its Unix socket after the port, so port 5432 gives ".s.PGSQL.5432" in the
    // socket folder. The proxy connects to this path; the tests then put the proxy's folder in
    // settings.host, since libpq takes a host that begins with a slash as a socket folder.
    QString serverSocket() const {
        return cluster_->socketFolder() + QStringLiteral("/.s.PGSQL.%1").arg(cluster_->port());
    }

private slots:
    void initTestCase() {
        cluster_ = std::make_unique<PgCluster>();
        if (cluster_->running()) QCOMPARE(cluster_->installSchema(), QString());
    }

    // A call the server leaves unanswered is broken off at the call's deadline, told as such;
    // nothing is marked sent, and the next round sends on a new connection.
    void stalledCallIsBrokenOff_data() {
        // True freezes the server process behind a direct connection; false leaves the server
        // running and silences the proxy in between.
        QTest::addColumn<bool>("stopServer");
        QTest::newRow("the server's process stopped") << true;
        QTest::newRow("a link that passes nothing") << false;
    }
    void stalledCallIsBrokenOff() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(bool, stopServer);
        constexpr int CallTimeoutMs = 1500;
        StallProxy proxy(serverSocket());
        QVERIFY(proxy.ok());
        SchoolSettings settings = cluster_->settings(QStringLiteral("Stil"));
        // Only the link case goes through the proxy; otherwise it is created but carries nothing.
        if (!stopServer) settings.host = proxy.folder();
        MemoryHistory history;
        for (const HistoryRow& answer : series(QStringLiteral("Noor"), 3)) history.add(answer);
        const std::unique_ptr<SyncSource> source = history.source();
        AnswerSender sender(settings, Computer);
        sender.setCallTimeoutMs(CallTimeoutMs);
        // Connecting before the fault makes the stall hit an open connection, and gives the server
        // case a process to find and stop.
        QCOMPARE(sender.connect(), QString());

        // Declared after the sender, so destroyed before it: when a check below fails, the server
        // process runs again before the sender is torn down.
        Stopped stopped;
        if (stopServer) {
            // The sender has just connected, so the newest process with this application name is
            // taken as its own. Without the order, one left from an earlier connection could be
            // stopped instead.
            const qint64 pid = scalar(QStringLiteral(
                "SELECT pid FROM pg_stat_activity WHERE application_name = 'kwaffels' "
                "ORDER BY backend_start DESC LIMIT 1"));
            QVERIFY(pid > 0);
            // SIGSTOP cannot be caught and leaves the sockets open, so the client sees silence
            // rather than a broken connection. The pid is noted only after the signal succeeded,
            // as QCOMPARE leaves the function on failure.
            QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
            stopped.pid = pid_t(pid);
        } else {
            proxy.stall();
        }
        QElapsedTimer timer;
        timer.start();
        const AnswerSender::Outcome stuck = sender.sendAll(*source);
        const qint64 took = timer.elapsed();
        // With a deadline of 1500 ms this accepts 1400 up to 6499 ms. The lower bound shows that
        // the sender really waited instead of failing at once; the upper one leaves room for a
        // slow machine.
        QVERIFY2(took >= CallTimeoutMs - 100 && took < CallTimeoutMs + 5000,
                 qPrintable(QString::number(took)));
        QCOMPARE(stuck.problem, ServerConnection::Problem::TimedOut);
        QVERIFY2(stuck.error.contains(QStringLiteral("geen antwoord")), qPrintable(stuck.error));
        QCOMPARE(history.unsentCount(), 3);

        if (stopped.pid > 0) ::kill(stopped.pid, SIGCONT);
        // Cleared so that the destructor does not signal this pid a second time.
        stopped.pid = 0;
        proxy.resume();
        // There is no connect() here: sendAll has to get over the broken connection by itself.
        const AnswerSender::Outcome again = sender.sendAll(*source);
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QCOMPARE(again.sent, 3);
        QCOMPARE(history.unsentCount(), 0);
    }

    // Any name the game takes reaches the server, however long or whatever it holds, as the
    // same child the local history makes of it: "Noor", "noor" and " NOOR" are one child; a
    // name too long for an index row, or holding a NUL, stops nothing.
    void anyNameArrives() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Namen");
        // Four letters repeated 700 times make 2800 characters, and the length check below expects
        // all of them on the server.
        const QString longName = QStringLiteral("Noor").repeated(700);
        // PostgreSQL text cannot hold a NUL. The check below expects a space in its place, giving
        // 'Bram de Boer'.
        const QString withNul = QStringLiteral("Bram") + QChar(0) + QStringLiteral("de Boer");
        MemoryHistory history;
        // The last name starts with U+202E, the invisible right-to-left override, which must be
        // gone from the stored name: 'roon'. Each name gets a series of two answers, so six names
        // give 12 answers.
        for (const QString& name :
             {longName, withNul, QStringLiteral("Noor"), QStringLiteral("noor"),
              QStringLiteral(" NOOR"), QStringLiteral("\u202Eroon")})
            for (const HistoryRow& answer : series(name, 2)) history.add(answer);
        const std::unique_ptr<SyncSource> source = history.source();
        AnswerSender sender(cluster_->settings(school), Computer);
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(outcome.sent, 12);
        QCOMPARE(outcome.setAside, 0);
        // Six names become four children: the long one, Bram, the three spellings of Noor
        // together, and roon.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE school = ?"),
                        {school}),
                 4);
        // Any of the three spellings may be the one kept, but without the leading space of "
        // NOOR".
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE school = ? "
                                       "AND name IN ('Noor', 'noor', 'NOOR')"),
                        {school}),
                 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE school = ? "
                                       "AND name = 'Bram de Boer'"),
                        {school}),
                 1);
        // The pattern needs "Noor" twice, so plain Noor does not match. length() counts
        // characters, as size() does for these plain letters, so a shortened name would show.
        QCOMPARE(scalar(QStringLiteral("SELECT length(name) FROM kwaffels.child WHERE school = ? "
                                       "AND name LIKE 'NoorNoor%'"),
                        {school}),
                 longName.size());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE school = ? "
                                       "AND name = 'roon'"),
                        {school}),
                 1);
    }

    // A server of version 2 kept "Noor" and "noor" of one class as two children; brought to
    // this version they are one, with every answer, as in the local history; other classes'
    // children of that name stay their own.
    void migrationMergesChildren() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        SchoolSettings owner = cluster_->ownerSettings();
        {
            QSqlQuery create(cluster_->connect(QStringLiteral("test")));
            // The migration has to begin at version 2, while the other tests need the current
            // schema, so it gets a database of its own. If that cannot be created the test is
            // skipped.
            if (!create.exec(QStringLiteral("CREATE DATABASE kwaffels_merge")))
                QSKIP(qPrintable(create.lastError().text()));
        }
        owner.database = QStringLiteral("kwaffels_merge");
        ServerConnection connection(owner);
        QVERIFY2(connection.open(), qPrintable(connection.message()));
        QSqlDatabase db = connection.database();
        // The number makes install stop at version 2; the call without one, after the rows are in,
        // brings the same database up to date.
        QVERIFY(ServerSchema::install(db, 2).ok());
        QSqlQuery rows(db);
        // The order matters, as the later statements select from the rows of the earlier ones.
        // Five children and one computer give five series, and generate_series(0, 1) gives each
        // series two answers, one dated now and one ten years ahead: ten answers in all.
        for (const char* sql :
             {"INSERT INTO kwaffels.computer (school, machine, name) VALUES ('S', 'm', 'pc')",
              "INSERT INTO kwaffels.child (school, class, name) VALUES ('S', '6', 'Noor'),"
              " ('S', '6', 'noor'), ('S', '6', ' NOOR '), ('S', '7', 'noor'), ('S', '6', 'Bo')",
              "INSERT INTO kwaffels.series SELECT gen_random_uuid(), c.id, m.id, now(), 1, 10"
              " FROM kwaffels.child c, kwaffels.computer m",
              "INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms,"
              " first_number, result, drawn_operation, drawn_number, chosen_operation,"
              " chosen_number, correct, reading, points, skill, mistake, received_at)"
              " SELECT gen_random_uuid(), s.id, s.child_id, now() + g * interval '10 years',"
              " 1000, '3', '30', 'x', '10', 'x', '10', true, '', 3, 'md.up.1.ww', '', now()"
              " FROM kwaffels.series s, generate_series(0, 1) g"})
            QVERIFY2(rows.exec(QString::fromLatin1(sql)), qPrintable(rows.lastError().text()));
        const ServerSchema::State migrated = ServerSchema::install(db);
        QVERIFY2(migrated.ok(), qPrintable(migrated.error));
        // A query that fails or returns no row gives -1, which no count can equal, so it fails the
        // comparison instead of passing for 0.
        const auto value = [&](const char* sql) {
            QSqlQuery query(db);
            return query.exec(QString::fromLatin1(sql)) && query.next() ? query.value(0).toInt()
                                                                        : -1;
        };
        // Noor, noor and ' NOOR ' have become one child; with Bo that makes two.
        QCOMPARE(value("SELECT count(*) FROM kwaffels.child WHERE class = '6'"), 2);
        QCOMPARE(value("SELECT count(*) FROM kwaffels.child WHERE class = '7'"), 1);
        // Three spellings with two answers each: all six must now hang on the one child, under the
        // name 'Noor'.
        QCOMPARE(value("SELECT count(*) FROM kwaffels.answer a JOIN kwaffels.child c"
                       " ON c.id = a.child_id WHERE c.class = '6' AND c.name = 'Noor'"),
                 6);
        QCOMPARE(value("SELECT count(*) FROM kwaffels.answer"), 10);
        // The dates from a clock ten years ahead are those of their arrival now.
        QCOMPARE(value("SELECT count(*) FROM kwaffels.answer"
                       " WHERE shown_at > received_at + interval '1 day'"),
                 0);
        // PostgreSQL refuses to drop a database that still has sessions, so the query is finished
        // and the connection closed first. The DROP itself goes through a connection to another
        // database.
        rows.finish();
        connection.close();
        QSqlQuery(cluster_->connect(QStringLiteral("test")))
            .exec(QStringLiteral("DROP DATABASE kwaffels_merge"));
    }

    // A row the server refuses for what it holds is set aside, once, and told; every other row
    // of its batch and after it still arrives, and the next round has nothing left to send.
    void refusedRowIsSetAside() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Weigeren");
        {
            QSqlQuery refuse(cluster_->connect(QStringLiteral("test")));
            // NOT VALID skips the check of rows already in the table, but new rows are still held
            // to it. The constraint covers the whole table, not just this school.
            QVERIFY2(
                refuse.exec(QStringLiteral("ALTER TABLE kwaffels.answer ADD CONSTRAINT test_refused"
                                           " CHECK (first_number <> 'weiger') NOT VALID")),
                qPrintable(refuse.lastError().text()));
        }
        MemoryHistory history;
        QList<HistoryRow> answers = series(QStringLiteral("Sam"), 10);
        // The fourth of the ten answers is the only one to break the constraint, so there are good
        // rows both before and after it.
        answers[3].firstNumber = QStringLiteral("weiger");
        for (const HistoryRow& answer : answers) history.add(answer);
        const std::unique_ptr<SyncSource> source = history.source();
        AnswerSender sender(cluster_->settings(school), Computer, 4);
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        // Dropped before the checks: a failing QVERIFY2 leaves the function at once, and the
        // constraint would stay for the tests that follow.
        QSqlQuery(cluster_->connect(QStringLiteral("test")))
            .exec(QStringLiteral("ALTER TABLE kwaffels.answer DROP CONSTRAINT test_refused"));
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        // A row set aside counts as dealt with: the round is complete and the history has nothing
        // unsent, although only 9 of the 10 answers are on the server.
        QVERIFY(outcome.complete);
        QCOMPARE(outcome.sent, 9);
        QCOMPARE(outcome.setAside, 1);
        QCOMPARE(history.setAside().keys(), QStringList{answers[3].answerUuid});
        // The reason kept with the answer must name the constraint, so that it can be told why the
        // server refused it.
        QVERIFY(history.setAside().value(answers[3].answerUuid).contains(u"test_refused"));
        QCOMPARE(history.unsentCount(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.answer a JOIN "
                                       "kwaffels.child c ON c.id = a.child_id WHERE c.school = ?"),
                        {school}),
                 9);
        const AnswerSender::Outcome next = sender.sendAll(*source);
        QVERIFY(next.error.isEmpty() && next.complete);
        QCOMPARE(next.sent + next.setAside, 0);
    }

    // An answer from a clock far ahead is kept, dated at its arrival on the server, so it does
    // not count as recent for ever; one a little ahead keeps its time.
    void futureDatesArriveNow() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Klok");
        MemoryHistory history;
        QList<HistoryRow> answers = series(QStringLiteral("Kim"), 2);
        // One answer on each side of the limit: the year 2100 must be replaced, one hour ahead
        // must stay.
        answers[0].shownAt = QDateTime(QDate(2100, 1, 1), QTime(8, 0), Qt::UTC);
        answers[1].shownAt = QDateTime::currentDateTimeUtc().addSecs(3600);
        for (const HistoryRow& answer : answers) history.add(answer);
        const std::unique_ptr<SyncSource> source = history.source();
        AnswerSender sender(cluster_->settings(school), Computer);
        // Has to stand before sendAll. QtTest also fails the test when an announced message never
        // comes, so this proves that the changed date is reported.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("datum 2100-01-01.*aankomst")));
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(outcome.sent, 2);
        // Compared with the row's own received_at, not with the time of this query, so a slow test
        // does not matter.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.answer WHERE id = ? AND "
                                       "shown_at BETWEEN received_at - interval '1 minute' AND "
                                       "received_at + interval '1 minute'"),
                        {answers[0].answerUuid}),
                 1);
        // Sent as 60 minutes ahead; asking for more than 50 leaves ten minutes for the sending and
        // this query.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.answer WHERE id = ? AND "
                                       "shown_at > now() + interval '50 minutes'"),
                        {answers[1].answerUuid}),
                 1);
    }

    // The administrator's --sync through a link that stops passing data in the middle of a
    // batch ends by itself with a Dutch message, within a minute.
    void syncCommandEndsInTime() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Through the connection and the schema's check; stuck in the first batch.
        StallProxy proxy(serverSocket(), 4096);
        QVERIFY(proxy.ok());
        SchoolSettings settings = cluster_->settings(QStringLiteral("Stil"));
        settings.host = proxy.folder();
        const QString data = files_.filePath(QStringLiteral("data"));
        {
            // The block destroys the store and the database before the program starts, so the test
            // no longer holds the history the program is to read.
            SystemClock clock;
            HistoryDatabase database(data + QStringLiteral("/Kwaffels"), clock);
            QVERIFY(database.open());
            HistoryStore store(database);
            const auto s =
                SeriesStart{HistoryStore::newSeriesId(), QStringLiteral("Pim"), clock.now(), 1, 10};
            QList<HistoryRow> rows;
            // series() gives the rows a uuid of its own, so uuid, start, mode and length are all
            // taken from s: the 300 rows then agree on the one series they belong to.
            for (HistoryRow row : series(QStringLiteral("Pim"), 300)) {
                row.seriesUuid = s.uuid;
                row.seriesStartedAt = s.startedAt;
                row.mode = s.mode;
                row.length = s.length;
                rows << row;
            }
            QVERIFY(store.importRows(rows));
        }
        SchoolConfig config;
        config.write(settings);
        QProcess process;
        // Gives the program the settings that lead to the proxy and the data folder filled above.
        process.setProcessEnvironment(config.commandEnvironment(data));
        QElapsedTimer timer;
        timer.start();
        process.start(Program, {QStringLiteral("--sync")});
        // Waits longer than the 60 seconds allowed, so that a late end is still measured and
        // reported with its time, apart from a program that does not end at all.
        const bool ended = process.waitForFinished(90000);
        const qint64 took = timer.elapsed();
        // Comes before the check, which would leave the function with the program still running.
        if (!ended) process.kill();
        QVERIFY2(ended, "--sync still waits after 90 s");
        // Without this, a run that failed for another reason before the link went silent could
        // pass for one that got over the stall.
        QVERIFY(proxy.stalled());
        QVERIFY2(took < 60000, qPrintable(QString::number(took)));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("geen antwoord")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSyncFaults)
#include "test_syncfaults.moc"
