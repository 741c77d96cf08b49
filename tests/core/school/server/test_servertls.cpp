/*
 * Checks how the connection settings decide whether a PostgreSQL login over TCP is encrypted,
 * verified or refused. A data table drives one test: each row switches the shared cluster's TLS on
 * or off, opens a connection in this process, then runs the real program on the same settings read
 * from a file and expects the same verdict. Rows that connect also send answers. A second test
 * sends one class's answers and counts what three logins can read back. Because the cluster is
 * shared, each test sets the TLS state itself before connecting.
 */
#include <QProcess>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <memory>

#include "core/school/sync/answersender.h"
#include "core/school/server/serverconnection.h"
#include "core/school/classroom/serverqueries.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

// The data table passes its values through QVariant, which needs the enum registered as a
// metatype; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ServerConnection::Problem)

namespace {
// KWAFFELS_PROGRAM is a string literal defined by the build; it is started below as a separate
// process.
const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
const QString School = QStringLiteral("Versleuteld");
}  // namespace

// The connection to the school's server over the network, against a private server with TLS:
// verified with the right CA, refused with a wrong one or none, refused unencrypted unless the
// settings say so, and --check-server telling which it is.
class TestServerTls : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    QTemporaryDir files_;

private slots:
    void initTestCase() {
        cluster_ = std::make_unique<PgCluster>(true);
        // When the cluster does not run, the problem stays empty and this step passes, which
        // leaves the decision to KWAFFELS_REQUIRE_SERVER in each test.
        const QString problem = cluster_->running() ? cluster_->installSchema() : QString();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // An empty sslMode stands for a setting that was not written. The ca column holds a word, not
    // a path: "right" and "other" are turned into files in the test, and an empty one leaves the
    // CA unset. The told text is a fragment that must occur in what the user gets to read.
    void overTheNetwork_data() {
        QTest::addColumn<bool>("serverTls");
        QTest::addColumn<QString>("sslMode");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<ServerConnection::Problem>("problem");
        QTest::addColumn<QString>("told");
        using P = ServerConnection::Problem;
        // The fragment stops before the minor version, so TLSv1.2 and TLSv1.3 both match.
        QTest::newRow("verify-full by default, the right CA")
            << true << QString() << QStringLiteral("right") << P::None
            << QStringLiteral("De verbinding is versleuteld (TLSv1.");
        QTest::newRow("a CA that did not sign the certificate")
            << true << QString() << QStringLiteral("other") << P::Certificate
            << QStringLiteral("is niet te vertrouwen");
        QTest::newRow("no CA set")
            << true << QString() << QString() << P::Certificate
            << QStringLiteral("CA-certificaat om de schoolserver te controleren ontbreekt");
        QTest::newRow("require written: encrypted, with a warning")
            << true << QStringLiteral("require") << QString() << P::None
            << QStringLiteral("Let op: sslmode=require");
        // The right CA is set here, so the missing encryption is the only reason left to refuse.
        QTest::newRow("server without TLS, nothing written")
            << false << QString() << QStringLiteral("right") << P::NotEncrypted
            << QStringLiteral("biedt geen versleutelde verbinding");
        // With prefer, libpq falls back to an unencrypted connection when the server offers no
        // TLS, so this row connects.
        QTest::newRow("server without TLS, prefer written")
            << false << QStringLiteral("prefer") << QString() << P::None
            << QStringLiteral("Let op: sslmode=prefer");
        QTest::newRow("server without TLS, disable written")
            << false << QStringLiteral("disable") << QString() << P::None
            << QStringLiteral("De verbinding is NIET versleuteld.");
    }
    void overTheNetwork() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(bool, serverTls);
        QFETCH(QString, sslMode);
        QFETCH(QString, ca);
        QFETCH(ServerConnection::Problem, problem);
        QFETCH(QString, told);
        const QString switched = cluster_->setSsl(serverTls);
        QVERIFY2(switched.isEmpty(), qPrintable(switched));
        SchoolSettings settings = cluster_->settings(School);
        // A host name makes libpq use TCP; over a Unix socket it never uses TLS. verify-full also
        // compares this name with the one in the certificate.
        settings.host = QStringLiteral("localhost");
        settings.sslMode = sslMode;
        settings.sslRootCert = ca == QStringLiteral("right")   ? cluster_->caFile()
                               : ca == QStringLiteral("other") ? cluster_->otherCaFile()
                                                               : QString();

        ServerConnection connection(settings);
        QCOMPARE(connection.open(), problem == ServerConnection::Problem::None);
        QCOMPARE(connection.problem(), problem);
        // A row that connects has its text checked only in the program's output below, since there
        // it is a status or a warning, not an error.
        if (problem != ServerConnection::Problem::None)
            QVERIFY2(connection.message().contains(told), qPrintable(connection.message()));
        connection.close();

        // The administrator's check says the same, from the settings file.
        SchoolConfig config;
        config.write(settings);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY the program cannot reach an X server, so the check has to manage without
        // one.
        env.remove(QStringLiteral("DISPLAY"));
        // This replaces the machine's own list of folders, so a school configuration installed
        // there cannot mix in.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.folder());
        env.insert(QStringLiteral("HOME"), files_.path());  // no ~/.postgresql of the machine
        process.setProcessEnvironment(env);
        process.start(Program, {QStringLiteral("--check-server")});
        // False means that the program did not start or was still running after 60 seconds.
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), problem == ServerConnection::Problem::None ? 0 : 1);
        QVERIFY2((out + err).contains(told), qPrintable(out + err));

        // Where it connects, the game sends as it always does.
        if (problem == ServerConnection::Problem::None) {
            MemoryHistory history;
            // Four rows get here against the same server; a fresh series for each keeps their
            // answers apart.
            const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
            for (int i = 0; i < 5; ++i)
                history.add(MemoryHistory::answer(QStringLiteral("Tess"), series, i));
            AnswerSender sender(settings, {QStringLiteral("7e55"), QStringLiteral("pc-tls")});
            auto source = history.source();
            const AnswerSender::Outcome outcome = sender.sendAll(*source);
            QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
            // An empty error alone would not show that the answers were also marked as sent.
            QCOMPARE(history.unsentCount(), 0);
        }
    }

    // The server's boundaries hold over TLS as over the socket: a pupil's computer reads none of
    // its class's answers, a teacher of another class none of this one, and the class's own
    // teacher reads them all.
    void boundariesHoldOverTls() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // The last row of the table leaves the server without TLS, so it has to be switched on
        // again here.
        const QString switched = cluster_->setSsl(true);
        QVERIFY2(switched.isEmpty(), qPrintable(switched));
        const auto overTls = [this](SchoolSettings settings) {
            settings.host = QStringLiteral("localhost");
            settings.sslRootCert = cluster_->caFile();
            return settings;
        };
        // The 4 expected below counts all answers of this class that a login sees, not just this
        // series. Another test that sends answers for groep 8 to this cluster would change it.
        const QString mine = QStringLiteral("groep 8");
        const SchoolSettings computer = overTls(cluster_->settings(School, mine));
        MemoryHistory history;
        const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
        for (int i = 0; i < 4; ++i)
            history.add(MemoryHistory::answer(QStringLiteral("Sem"), series, i));
        AnswerSender sender(computer, {QStringLiteral("7e56"), QStringLiteral("pc-tls-2")});
        auto source = history.source();
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));

        // The answers of groep 8 a login sees when it asks for them; -1 when refused.
        const auto answersSeenBy = [&](const SchoolSettings& settings) -> qint64 {
            // The negative codes keep failures apart from a count: -2 is no connection, -3 a
            // connection that is not reported as TLS. Neither can pass for the -1 or 0 expected
            // below.
            ServerConnection connection(settings);
            if (!connection.open()) return -2;
            if (!connection.encryptionText().contains(QStringLiteral("versleuteld (TLS")))
                return -3;
            QSqlQuery query(connection.database());
            query.prepare(
                QStringLiteral("SELECT count(*) FROM kwaffels.answer a JOIN "
                               "kwaffels.child c ON c.id = a.child_id WHERE c.class = ?"));
            query.addBindValue(mine);
            // A count yields a row even when nothing matches, so a login that may query but sees
            // no rows gets 0, and -1 means that the query itself failed.
            return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
        };
        QCOMPARE(answersSeenBy(computer), -1);
        QVERIFY(ServerQueries::classAnswers(computer).notTeacher);
        SchoolSettings otherTeacher =
            overTls(cluster_->teacherSettings(School, QStringLiteral("groep 3")));
        // Unlike the computer, this login may run the query; the rows of groep 8 are simply not
        // among those it sees.
        QCOMPARE(answersSeenBy(otherTeacher), 0);
        otherTeacher.className = mine;  // asking for the class by name does not open it
        QVERIFY(ServerQueries::classAnswers(otherTeacher).rows.isEmpty());
        const SchoolSettings teacher = overTls(cluster_->teacherSettings(School, mine));
        QCOMPARE(answersSeenBy(teacher), 4);
        // The program's own query has to agree with the plain count above.
        QCOMPARE(ServerQueries::classAnswers(teacher).rows.size(), 4);
    }

    void cleanupTestCase() {
        if (cluster_ && cluster_->running()) cluster_->setSsl(true);
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestServerTls)
#include "test_servertls.moc"
