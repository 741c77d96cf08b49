/*
 * Checks what an administrator reads when something is amiss with the school's server: Dutch
 * sentences that name the cause and often the remedy, without the words of PostgreSQL or its
 * driver. Tests of the commands run the program with prepared settings, mostly against one shared
 * cluster, and read its exit code, output and error text; raw() and verifyDutch() look for leaked
 * words. ServerError::dutch and ServerGrants::listing are also called directly with made-up input,
 * which needs no server.
 */
#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/school/server/servererror.h"
#include "core/school/server/servergrants.h"
#include "support/historyfixture.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

namespace {

// What a command or screen may never show: the server's or the driver's own words.
bool raw(const QString& text) {
    // The search minds capitals, and the list is written to fit: the game's own "de schoolserver
    // meldde een fout" passes, while a server's "FOUT:" is caught. A word added here must not
    // occur in a message of the game's own.
    for (const char* part : {"ERROR", "FOUT:", "CONTEXT", "QPSQL", "PL/pgSQL", "NOTICE",
                             "Unable to", "permission denied", "does not exist"})
        if (text.contains(QLatin1StringView(part))) return true;
    return false;
}

const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
const QString School = QStringLiteral("De Regenboog");
const QString Class = QStringLiteral("groep 6");

}  // namespace

// The administrator's messages about the server: the server's words made Dutch, and the list of
// logins and grants; then each command's message as the login that meets it, through the
// program and a private PostgreSQL, in Dutch and without the server's or the driver's words.
class TestServerMessages : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    // The default home of the program's data; forgetChildWithTheServerAway also keeps its password
    // file here.
    QTemporaryDir files_;

    // An empty dataHome means the shared folder under files_; a test that prepares a history of
    // its own passes that folder instead, as syncWithoutAGrant does.
    SchoolConfig::Run kwaffels(const SchoolSettings& settings, const QStringList& arguments,
                               const QString& dataHome = QString()) {
        return SchoolConfig::run(
            Program, settings, arguments,
            dataHome.isEmpty() ? files_.filePath(QStringLiteral("data")) : dataHome);
    }
    // A login of `group` made as the administrator makes one, without any grant.
    SchoolSettings ungranted(const QString& login, const QString& group) {
        // A problem is only warned about, because QVERIFY cannot be used in a function that
        // returns a value; the test then fails on what the program says.
        const QString problem = cluster_->addLogin(login, group);
        if (!problem.isEmpty()) qWarning("%s", qPrintable(problem));
        // The owner's settings supply host, port and database. User and password file are then
        // replaced together, as one login's name does not go with another's password.
        SchoolSettings settings = cluster_->ownerSettings(School, Class);
        settings.user = login;
        settings.passwordFile = cluster_->passwordFileOf(login);
        return settings;
    }
    // A QVERIFY2 in a helper ends only the helper: the test is marked as failed, but its next
    // lines still run.
    static void verifyDutch(const SchoolConfig::Run& run) {
        QVERIFY2(!raw(run.out) && !raw(run.err), qPrintable(run.out + run.err));
    }

private slots:
    void initTestCase() {
        cluster_ = std::make_unique<PgCluster>();
        // A plain return leaves the slots to run: those that use this cluster begin with
        // KWAFFELS_REQUIRE_SERVER, while others, such as forgetChildWithTheServerAway, work
        // without it.
        if (!cluster_->running()) return;
        // This is the first set-up of the schema; initServerTwiceIsQuiet counts on it for its
        // second.
        const QString problem = cluster_->installSchema();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A computer login that no one granted a school: --sync says so in Dutch, exit 1.
    void syncWithoutAGrant() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const SchoolSettings settings =
            ungranted(QStringLiteral("lokaal99"), QStringLiteral("kwaffels_computer"));
        // A home of its own, so that the one answer to be sent is known and stays out of the other
        // tests' data.
        QTemporaryDir data;
        {
            // The inner scope destroys the history objects before the program starts on the same
            // folder.
            SystemClock clock;
            HistoryDatabase history(data.filePath(QStringLiteral("Kwaffels")), clock);
            QVERIFY(history.open());
            const QDateTime now = QDateTime::currentDateTime();
            // Gives --sync an answer to send, so that there is something for the server to refuse.
            QVERIFY(HistoryStore(history).recordAnswer(
                HistoryFixture::series(QStringLiteral("Noor"), now),
                HistoryFixture::answer("45,6 x 0,1 = 4,56", "x 0,1", 3, now)));
        }
        const SchoolConfig::Run run = kwaffels(settings, {QStringLiteral("--sync")}, data.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("login lokaal99 mag niets opslaan voor school "
                                                 "\"De Regenboog\"")),
                 qPrintable(run.err));
        verifyDutch(run);
        // With --verbose the server's own words are in the log.
        const SchoolConfig::Run verbose = kwaffels(
            settings, {QStringLiteral("--sync"), QStringLiteral("--verbose")}, data.path());
        // The answer is still unsent after the first run, so the second meets the same refusal.
        QCOMPARE(verbose.exitCode, 1);
        // refuse_school is a function on the server, named in the CONTEXT part of such an error,
        // as the first row of serverWordsBecomeDutch_data shows; finding it means the server's
        // text came through. verifyDutch is left out here, since raw words are what this run must
        // show.
        QVERIFY2(verbose.err.contains(QStringLiteral("refuse_school")), qPrintable(verbose.err));
    }

    // --grants names every member of the two group roles, also one without a grant.
    void grantsNameEveryMember() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        ungranted(QStringLiteral("juf_nieuw"), QStringLiteral("kwaffels_teacher"));
        // Called for the login it makes; the settings it returns are not needed.
        cluster_->settings(School, Class);  // a granted computer login
        const SchoolConfig::Run run =
            kwaffels(cluster_->ownerSettings(School, Class), {QStringLiteral("--grants")});
        QCOMPARE(run.exitCode, 0);
        // The two leading spaces belong to the text: logins stand indented under the heading, as
        // grantsListEveryMember shows.
        QVERIFY2(run.out.contains(QStringLiteral("  juf_nieuw (leerkracht): nog geen toegang")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("(computer): slaat antwoorden op voor school "
                                                 "\"De Regenboog\"")),
                 qPrintable(run.out));
        verifyDutch(run);
    }

    // A teacher's settings with the class in other capitals: the server takes it literally, so
    // the check says which classes her login reads instead of advising a grant for it.
    void teachersClassMistyped() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        SchoolSettings settings = cluster_->teacherSettings(School, Class);
        // Changed after teacherSettings returned, so the grant stays for "groep 6" and just the
        // settings say "Groep 6".
        settings.className = QStringLiteral("Groep 6");
        const SchoolConfig::Run run = kwaffels(settings, {QStringLiteral("--check-server")});
        QCOMPARE(run.exitCode, 1);
        // Checked as separate parts, which leaves the text between them free.
        for (const QString& part :
             {QStringLiteral("Klas \"Groep 6\" van school \"De Regenboog\" uit de instellingen "
                             "is geen klas die login"),
              QStringLiteral("deze login mag lezen: klas \"groep 6\" van school \"De Regenboog\""),
              QStringLiteral("hoofdletters en spaties tellen mee")})
            QVERIFY2(run.err.contains(part), qPrintable(run.err));
        // A grant for "Groep 6" would cover a class that has no children and would hide the typing
        // mistake.
        QVERIFY2(!run.err.contains(QStringLiteral("--grant")), qPrintable(run.err));
        // Her own class: her answers are counted as her class's.
        const SchoolConfig::Run right =
            kwaffels(cluster_->teacherSettings(School, Class), {QStringLiteral("--check-server")});
        QCOMPARE(right.exitCode, 0);
        QVERIFY2(right.out.contains(QStringLiteral("van deze klas")), qPrintable(right.out));
        verifyDutch(right);
    }

    // Run as root, the check of a children's computer cannot speak for the children.
    void checkAsRootSaysHowToCheckAsAChild() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // geteuid() gives the user whose rights this process has, and the program started from
        // here inherits them, so the test makes sense only under root.
        if (::geteuid() != 0) QSKIP("runs as root only");
        const SchoolConfig::Run run =
            kwaffels(cluster_->settings(School, Class), {QStringLiteral("--check-server")});
        // Running as root adds a remark to the output but must not make the check fail.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("deze controle liep als root")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("sudo -u <een leerling> kwaffels --check-server")),
                 qPrintable(run.out));
        // A teacher's own computer: her file, her check.
        const SchoolConfig::Run teacher =
            kwaffels(cluster_->teacherSettings(School, Class), {QStringLiteral("--check-server")});
        // The advice belongs to a computer's login; the same root user with a teacher's login must
        // not get it.
        QVERIFY2(!teacher.out.contains(QStringLiteral("sudo -u")), qPrintable(teacher.out));
    }

    // --forget-child while the server is away: erased here, still there, and said in one
    // sentence with what to do.
    void forgetChildWithTheServerAway() {
        SchoolSettings away;
        // libpq takes a host that starts with a slash as a folder of sockets. This one does not
        // exist, so connecting fails at once, without a network or a wait for a timeout.
        away.host = files_.filePath(QStringLiteral("no-server"));
        away.database = QStringLiteral("kwaffels");
        away.user = QStringLiteral("juf_anne");
        away.passwordFile = files_.filePath(QStringLiteral("pw"));
        away.school = School;
        away.className = Class;
        QFile password(away.passwordFile);
        QVERIFY(password.open(QIODevice::WriteOnly) && password.write("geheim\n") > 0);
        password.close();
        // Comes after the writing, since an ordinary user can no longer open the file for writing
        // once it is read-only.
        QVERIFY(password.setPermissions(QFile::ReadOwner));
        const SchoolConfig::Run run =
            kwaffels(away, {QStringLiteral("--forget-child"), QStringLiteral("Noor")});
        QCOMPARE(run.exitCode, 1);
        // The whole error text is compared, so one extra line, such as the driver's, makes the
        // test fail; trimmed() forgives the line break at the end.
        QCOMPARE(run.err.trimmed(),
                 QStringLiteral("De schoolserver antwoordt niet, dus Noor staat daar nog: draai "
                                "kwaffels --forget-child \"Noor\" opnieuw zodra hij antwoordt."));
    }

    // A second --init-server tells it had nothing to do, and nothing else: no notices of the
    // server's on the error stream.
    void initServerTwiceIsQuiet() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const SchoolConfig::Run run =
            kwaffels(cluster_->ownerSettings(School, Class), {QStringLiteral("--init-server")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("was al ingericht")), qPrintable(run.out));
        // Must be empty, which is stricter than verifyDutch: a stray line in good Dutch would fail
        // too.
        QVERIFY2(run.err.trimmed().isEmpty(), qPrintable(run.err));
    }

    // A server without the group roles, and an owner who may not make them, as the README
    // advises: the commands that make them, not SQL in a refusal.
    void initServerWithoutTheGroupRoles() {
        // A cluster of its own, for two reasons: the test takes a right away from the role
        // kwaffels, which would carry over to the other tests, and it needs a server on which
        // installSchema has not run.
        PgCluster bare;
        KWAFFELS_REQUIRE_SERVER(bare);
        {
            // removeDatabase below needs this inner scope: Qt warns that a connection is still in
            // use as long as a QSqlDatabase or QSqlQuery for it lives.
            QSqlDatabase admin =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bare-admin"));
            admin.setHostName(bare.socketFolder());
            admin.setPort(bare.port());
            admin.setDatabaseName(QStringLiteral("postgres"));
            // Goes in as postgres, not with the owner's settings, because the owner's own rights
            // are what is changed here.
            admin.setUserName(QStringLiteral("postgres"));
            QFile adminPassword(bare.folder() + QStringLiteral("/admin-password"));
            QVERIFY(adminPassword.open(QIODevice::ReadOnly));
            admin.setPassword(QString::fromUtf8(adminPassword.readAll()).trimmed());
            QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
            QSqlQuery query(admin);
            // Without CREATEROLE, --init-server cannot make the two group roles itself and has to
            // ask for them.
            QVERIFY2(query.exec(QStringLiteral("ALTER ROLE kwaffels NOCREATEROLE")),
                     qPrintable(query.lastError().text()));
            // Releases the statement before its connection is closed.
            query.finish();
            admin.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bare-admin"));
        const SchoolConfig::Run run =
            kwaffels(bare.ownerSettings(School, Class), {QStringLiteral("--init-server")});
        QCOMPARE(run.exitCode, 1);
        // The refusal has to say three things: what is missing, the command that makes it, and
        // that the server is as it was.
        for (const QString& part :
             {QStringLiteral("De groepsrollen kwaffels_computer en kwaffels_teacher bestaan nog "
                             "niet"),
              QStringLiteral("sudo -u postgres psql -c \"CREATE ROLE kwaffels_computer NOLOGIN\""),
              QStringLiteral("Er is nog niets veranderd.")})
            QVERIFY2(run.err.contains(part), qPrintable(run.err));
        // The remedy is to make the roles, not to give the owner the right back.
        QVERIFY2(!run.err.contains(QStringLiteral("ALTER ROLE")), qPrintable(run.err));
        verifyDutch(run);
    }

    // Each row pairs a server's text, in some rows with the driver's addition, with the full Dutch
    // sentence expected for it.
    void serverWordsBecomeDutch_data() {
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("dutch");
        // A refusal by the game is already Dutch, so it is kept: the level in front and everything
        // from CONTEXT on fall away, and what runs from "login lokaal12" to the closing bracket
        // remains.
        QTest::newRow("the game's own refusal, with its context and the driver's line")
            << QStringLiteral(
                   "ERROR:  login lokaal12 mag niets opslaan voor school \"De Vlinder\" "
                   "(geen --grant voor die school)\nCONTEXT:  PL/pgSQL function "
                   "kwaffels.refuse_school(text) line 1 at RAISE\n"
                   "SQL statement \"SELECT kwaffels.refuse_school(p_school)\" "
                   "QPSQL: Unable to create query")
            << QStringLiteral(
                   "login lokaal12 mag niets opslaan voor school \"De Vlinder\" (geen "
                   "--grant voor die school)");
        // The server's language changes the prefix, so "FOUT:" has to go just as "ERROR:" does.
        QTest::newRow("the same from a Dutch server")
            << QStringLiteral(
                   "FOUT:  login lokaal12 mag niets opslaan voor school \"X\" (geen "
                   "--grant voor die school)\nCONTEXT: ...")
            << QStringLiteral(
                   "login lokaal12 mag niets opslaan voor school \"X\" (geen --grant "
                   "voor die school)");
        // Gives the same sentence as the next row: whether a privilege or a row policy stood in
        // the way, the login lacks the right.
        QTest::newRow("no right on a table")
            << QStringLiteral(
                   "ERROR:  permission denied for table answer\n(42501) QPSQL: Unable "
                   "to create query")
            << QStringLiteral("de login heeft daar op de schoolserver geen rechten voor");
        QTest::newRow("row-level security")
            << QStringLiteral(
                   "ERROR:  new row violates row-level security policy for table "
                   "\"child\" QPSQL: Unable to create query")
            << QStringLiteral("de login heeft daar op de schoolserver geen rechten voor");
        // A missing relation points to a set-up that has not been done, so the sentence names the
        // command for it and whose login it takes.
        QTest::newRow("a missing table")
            << QStringLiteral("ERROR:  relation \"kwaffels.answer\" does not exist")
            << QStringLiteral(
                   "iets van Kwaffels ontbreekt op de schoolserver: draai kwaffels "
                   "--init-server met de login van de beheerder");
        QTest::newRow("statement timeout")
            << QStringLiteral("ERROR:  canceling statement due to statement timeout")
            << QStringLiteral("de schoolserver deed er te lang over en brak het af");
        // One sentence covers space, memory and connections, so it is broader than the text that
        // leads to it here.
        QTest::newRow("disk full") << QStringLiteral(
                                          "ERROR:  could not extend file: No space "
                                          "left on device")
                                   << QStringLiteral(
                                          "de schoolserver heeft geen ruimte, geheugen "
                                          "of verbindingen meer over");
        QTest::newRow("shut down")
            << QStringLiteral("FATAL:  terminating connection due to administrator command")
            << QStringLiteral("de verbinding met de schoolserver viel weg");
        // A text that is not recognised is not quoted; the sentence sends the reader to the log,
        // where --verbose puts the server's words, as syncWithoutAGrant checks.
        QTest::newRow("anything else")
            << QStringLiteral("ERROR:  something new QPSQL: Unable to create query")
            << QStringLiteral(
                   "de schoolserver meldde een fout (wat hij precies zei, staat in het "
                   "logboek: kwaffels --verbose)");
        QTest::newRow("nothing said")
            << QString() << QStringLiteral("de schoolserver gaf geen reden op");
    }
    void serverWordsBecomeDutch() {
        QFETCH(QString, serverText);
        QFETCH(QString, dutch);
        // Works on the text alone, so no cluster is needed here.
        const QString made = ServerError::dutch(serverText);
        QCOMPARE(made, dutch);
        // After the comparison this in effect tests the expected column: a row whose Dutch
        // sentence held one of the server's words would fail.
        QVERIFY2(!raw(made), qPrintable(made));
    }

    // Every member of the two group roles is listed, granted or not; a grant of a login that
    // is no member is listed as having no effect.
    void grantsListEveryMember() {
        // After the name come two flags; by the expected lines the first stands for a computer and
        // the second for a teacher. juf_bea and lokaal14 get no grant below, so that each kind has
        // a login without access.
        const QList<ServerGrants::Member> members{{"juf_anne", false, true},
                                                  {"juf_bea", false, true},
                                                  {"lokaal12", true, false},
                                                  {"lokaal14", true, false}};
        // The two grants of juf_anne must end up in one line. A grant without a class is described
        // as storing answers, one with a class as reading it. "oud" has a grant but is not among
        // the members.
        const QList<ServerGrants::Grant> grants{{"juf_anne", "De Regenboog", "groep 6", {}},
                                                {"juf_anne", "De Regenboog", "groep 7", {}},
                                                {"lokaal12", "De Regenboog", QString(), {}},
                                                {"oud", "De Regenboog", QString(), {}}};
        const QStringList lines = ServerGrants::listing(members, grants).split(u'\n');
        // value() gives an empty string past the end, so a listing that is too short fails the
        // comparison instead of stopping the test program.
        QCOMPARE(lines.value(0), QStringLiteral("Logins op de schoolserver en hun toegang:"));
        QCOMPARE(lines.value(1),
                 QStringLiteral("  juf_anne (leerkracht): leest klas \"groep 6\" van school \"De "
                                "Regenboog\"; leest klas \"groep 7\" van school \"De Regenboog\""));
        // The advice fits the role: a teacher's command has --school and --class, that of lokaal14
        // below just --school.
        QCOMPARE(lines.value(2),
                 QStringLiteral("  juf_bea (leerkracht): nog geen toegang; geef die met kwaffels "
                                "--grant juf_bea --school \"...\" --class \"...\""));
        QCOMPARE(lines.value(3),
                 QStringLiteral("  lokaal12 (computer): slaat antwoorden op voor school \"De "
                                "Regenboog\""));
        QCOMPARE(lines.value(4),
                 QStringLiteral("  lokaal14 (computer): nog geen toegang; geef die met kwaffels "
                                "--grant lokaal14 --school \"...\""));
        // A grant without a member comes after the members, so a login that left its group does
        // not vanish from the list.
        QCOMPARE(
            lines.value(5),
            QStringLiteral("  oud (geen lid van kwaffels_computer of kwaffels_teacher, dus "
                           "zonder effect): slaat antwoorden op voor school \"De Regenboog\""));
        // With no logins to list, the text has to tell how to begin.
        QVERIFY(ServerGrants::listing({}, {}).contains(QStringLiteral("Maak logins")));
    }
};

QTEST_GUILESS_MAIN(TestServerMessages)
#include "test_servermessages.moc"
