/*
 * Checks how the program works with its school server, against one PostgreSQL cluster that the
 * tests share. Answers go in through send(), which opens a ServerConnection and hands it to
 * ServerUpload, and come back through ServerQueries or as plain counts from scalar(). The command
 * line is tested by running the built program with kwaffels(). QtTest calls the slots in the order
 * of their declaration, and that order matters: the first one installs the schema the later ones
 * need. Rows stay in the database between tests, so each upload test uses school names of its own.
 */
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/base/childname.h"
#include "core/school/server/serverconnection.h"
#include "core/school/classroom/serverqueries.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/serverupload.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

// Lets the enum travel in a QVariant, which is how QTest::addColumn and QFETCH pass the problem
// column of connectionProblems(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ServerConnection::Problem)

namespace {
// The macro comes from the build and must expand to a string literal, because QStringLiteral works
// on literals only.
const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
// The identity send() gives to each upload. namesArriveUnchanged() expects its name back with
// every answer.
const ComputerIdentity Computer{QStringLiteral("0123abcd"), QStringLiteral("lokaal-12")};

// Makes `count` answers of one child that share a new series uuid, numbered from `from` up to but
// not including `from + count`. Two calls give two different series, even for the same child.
QList<HistoryRow> series(const QString& child, int count, int from = 0) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<HistoryRow> answers;
    for (int i = from; i < from + count; ++i) answers << MemoryHistory::answer(child, uuid, i);
    return answers;
}

// Compares field by field, so that a failure names the field that differs. A failing QCOMPARE
// returns from this helper only: the test is marked as failed, but the caller goes on with its
// next answer.
void compare(const HistoryRow& got, const HistoryRow& sent) {
    QCOMPARE(got.answerUuid, sent.answerUuid);
    // Stored as the local history stores it: without the blanks at its ends, runs of blanks as
    // one, nothing that reorders the text.
    QCOMPARE(got.child, ChildName::clean(sent.child));
    QCOMPARE(got.seriesUuid, sent.seriesUuid);
    QCOMPARE(got.seriesStartedAt, sent.seriesStartedAt);
    QCOMPARE(got.mode, sent.mode);
    QCOMPARE(got.length, sent.length);
    QCOMPARE(got.shownAt, sent.shownAt);
    QCOMPARE(got.takenMs, sent.takenMs);
    QCOMPARE(got.firstNumber, sent.firstNumber);
    QCOMPARE(got.result, sent.result);
    QCOMPARE(got.drawnOperation, sent.drawnOperation);
    QCOMPARE(got.drawnNumber, sent.drawnNumber);
    QCOMPARE(got.chosenOperation, sent.chosenOperation);
    QCOMPARE(got.chosenNumber, sent.chosenNumber);
    QCOMPARE(got.right, sent.right);
    // A null string is expected back as an empty one; the same goes for the mistake below.
    QCOMPARE(got.reading, sent.reading.isNull() ? QStringLiteral("") : sent.reading);
    QCOMPARE(got.points, sent.points);
    QCOMPARE(got.skill, sent.skill);
    QCOMPARE(got.mistake, sent.mistake.isNull() ? QStringLiteral("") : sent.mistake);
}
}  // namespace

// The school's server against a real PostgreSQL: connecting and its refusals, the schema,
// storing answers once, the class as the teacher reads it, and the administrator's commands.
class TestSchoolServer : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    // Holds the password files the tests write and the data path given to the program. The folder
    // is removed together with the test object.
    QTemporaryDir files_;

    // Reads one number straight from the tables, so that a count does not rest on ServerQueries,
    // which is itself under test. The values belong to the question marks in the SQL, in order.
    qint64 scalar(const QString& sql, const QVariantList& values = {}) {
        return cluster_->scalar(sql, values);
    }
    // For changes a test makes behind the program's back. A failing statement only shows in the
    // result, so callers wrap the call in QVERIFY.
    bool execute(const QString& sql) {
        QSqlQuery query(cluster_->connect(QStringLiteral("test")));
        return query.exec(sql);
    }

    // Sends on a connection of its own, as a computer of `school` would.
    bool send(const QList<HistoryRow>& answers, const QString& school,
              const QString& className = QStringLiteral("groep 6"), int* added = nullptr) {
        // Declared before the upload that works on it, so it is also destroyed after it.
        ServerConnection connection(cluster_->settings(school, className),
                                    ServerConnection::Link::Libpq);
        // When the connection does not open, `added` keeps the value the caller gave it. The
        // message goes to the test log, because the caller only sees false.
        if (!connection.open()) {
            qWarning() << connection.message();
            return false;
        }
        ServerUpload upload(connection, school, className, Computer);
        const bool sent = upload.send(answers);
        if (!sent) qWarning() << upload.error();
        // Filled in after a failed send as well, so a caller should look at the result first.
        if (added) *added = upload.added();
        return sent;
    }

    // Truncate lets a name be used again, as two tests do with "wrong". The permissions are set
    // last, after the bytes are written, so the mode asked for does not depend on the one the file
    // was created with.
    QString file(const QString& name, const QByteArray& bytes, QFile::Permissions permissions) {
        const QString path = files_.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        out.setPermissions(permissions);
        return path;
    }

    using Run = SchoolConfig::Run;
    // Runs the program as a separate process with a single option. What it tells is read from its
    // exit code and its two output streams.
    Run kwaffels(const SchoolSettings& settings, const QString& option) {
        return SchoolConfig::run(Program, settings, {option},
                                 files_.filePath(QStringLiteral("data")));
    }

private slots:
    // QtTest calls this once, before the first test.
    void initTestCase() { cluster_ = std::make_unique<PgCluster>(); }

    // Runs first, on the empty database.
    void schemaIsMadeOnceAndChecked() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Uses the owner's settings, as the tables are about to be made on this connection.
        ServerConnection connection(cluster_->ownerSettings());
        QVERIFY2(connection.open(), qPrintable(connection.message()));
        ServerSchema::State state = ServerSchema::check(connection.database());
        // An empty database counts as version 0, and the error has to name the option that
        // installs the schema.
        QCOMPARE(state.version, 0);
        QVERIFY2(state.error.contains(QStringLiteral("--init-server")), qPrintable(state.error));

        state = ServerSchema::install(connection.database());
        QVERIFY2(state.ok(), qPrintable(state.error));
        QCOMPARE(state.version, ServerSchema::Version);
        // A second install must succeed and change nothing; the count below would show a version
        // row written twice.
        state = ServerSchema::install(connection.database());
        QVERIFY2(state.ok(), qPrintable(state.error));
        // One row per version passed through.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.schema_version")),
                 ServerSchema::Version);
        QVERIFY(ServerSchema::check(connection.database()).ok());
    }

    void newerSchemaIsLeftAlone() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Version 99 stands for a schema made by a newer program than this one.
        QVERIFY(execute(QStringLiteral("INSERT INTO kwaffels.schema_version VALUES (99)")));
        ServerConnection connection(cluster_->ownerSettings());
        QVERIFY(connection.open());
        // Both results are taken first and judged only after the row is deleted. A failing check
        // returns from the test at once, and a row 99 left behind would make the later tests meet
        // a schema that is too new.
        const ServerSchema::State checked = ServerSchema::check(connection.database());
        const ServerSchema::State installed = ServerSchema::install(connection.database());
        QVERIFY(execute(QStringLiteral("DELETE FROM kwaffels.schema_version WHERE version = 99")));
        QCOMPARE(checked.version, 99);
        // The advice is to update the program on this computer, not to change the server.
        QVERIFY2(checked.error.contains(QStringLiteral("werk Kwaffels op deze computer bij")),
                 qPrintable(checked.error));
        // Installing over a newer schema must fail, and the count below shows that it left no
        // version row of its own.
        QVERIFY(!installed.ok());
        // One row per version passed through.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.schema_version")),
                 ServerSchema::Version);
    }

    // The first column picks what connectionProblems() spoils in settings that otherwise work; the
    // other two say which problem and which words must come of it.
    void connectionProblems_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<ServerConnection::Problem>("problem");
        QTest::addColumn<QString>("messagePart");
        using P = ServerConnection::Problem;
        QTest::newRow("wrong password") << QStringLiteral("password") << P::WrongPassword
                                        << QStringLiteral("het wachtwoord klopt niet");
        QTest::newRow("unknown host")
            << QStringLiteral("host") << P::UnknownHost << QStringLiteral("is niet te vinden");
        QTest::newRow("nothing listens there")
            << QStringLiteral("socket") << P::NoAnswer << QStringLiteral("antwoordt niet");
        QTest::newRow("unknown database")
            << QStringLiteral("database") << P::Refused << QStringLiteral("bestaat niet");
        // Refused for its settings: the message lists the missing key by its name in the file.
        QTest::newRow("class missing") << QStringLiteral("class") << P::Settings
                                       << QStringLiteral("ontbreekt onder het kopje [school]: class");
        QTest::newRow("password file readable by all")
            << QStringLiteral("open file") << P::PasswordFile << QStringLiteral("voor iedereen");
    }
    void connectionProblems() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(QString, what);
        QFETCH(ServerConnection::Problem, problem);
        QFETCH(QString, messagePart);
        // Starts from settings that work, so the one change a row makes is the only reason for the
        // refusal.
        SchoolSettings settings = cluster_->settings();
        // This is mode 0640. The wrong password is stored with it, so that row fails on the
        // password and not on the rights of the file.
        const auto rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        if (what == QStringLiteral("password"))
            settings.passwordFile = file(QStringLiteral("wrong"), "niet-het-wachtwoord\n", rw);
        // Names under .invalid are reserved and do not resolve, so this row does not depend on the
        // network the test runs in.
        if (what == QStringLiteral("host"))
            settings.host = QStringLiteral("kwaffels-onbekend.invalid");
        // PostgreSQL's client library takes a host that starts with a slash as the folder of a
        // Unix socket. This folder exists but no server has a socket in it, so there is no answer.
        if (what == QStringLiteral("socket")) settings.host = files_.path();
        if (what == QStringLiteral("database")) settings.database = QStringLiteral("elders");
        if (what == QStringLiteral("class")) settings.className.clear();
        // The password in this file is the right one; only the read right for others, which makes
        // the mode 0644, can cause the refusal.
        if (what == QStringLiteral("open file"))
            settings.passwordFile =
                file(QStringLiteral("open"), cluster_->password().toUtf8(), rw | QFile::ReadOther);
        ServerConnection connection(settings);
        QVERIFY(!connection.open());
        QCOMPARE(connection.problem(), problem);
        QVERIFY2(connection.message().contains(messagePart), qPrintable(connection.message()));
        // No message may show a password, neither the real one nor the wrong one from the first
        // row.
        QVERIFY(!connection.message().contains(cluster_->password()));
        QVERIFY(!connection.message().contains(QStringLiteral("niet-het-wachtwoord")));
    }

    // The real program, without a display, as the administrator runs it.
    void commandLineSaysWhatIsWrong_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("messagePart");
        // An empty first column matches none of the changes below, so the settings stay whole and
        // the check must succeed.
        QTest::newRow("all well") << QString() << 0 << QStringLiteral("in orde");
        QTest::newRow("wrong password")
            << QStringLiteral("password") << 1 << QStringLiteral("het wachtwoord klopt niet");
        QTest::newRow("unknown host")
            << QStringLiteral("host") << 1 << QStringLiteral("is niet te vinden");
        QTest::newRow("wrong schema version")
            << QStringLiteral("schema") << 1 << QStringLiteral("schemaversie 99");
        QTest::newRow("no settings")
            << QStringLiteral("none") << 1 << QStringLiteral("geen schoolserver ingesteld");
    }
    void commandLineSaysWhatIsWrong() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(QString, what);
        QFETCH(int, exitCode);
        QFETCH(QString, messagePart);
        SchoolSettings settings = cluster_->settings();
        if (what == QStringLiteral("password"))
            settings.passwordFile =
                file(QStringLiteral("wrong"), "fout\n", QFile::ReadOwner | QFile::ReadGroup);
        if (what == QStringLiteral("host")) settings.host = QStringLiteral("nergens.invalid");
        // Settings without any value, which is a different case from a server that cannot be
        // reached.
        if (what == QStringLiteral("none")) settings = SchoolSettings();
        // The program is a process of its own, so the newer version has to be in the database
        // before it starts.
        if (what == QStringLiteral("schema"))
            QVERIFY(execute(QStringLiteral("INSERT INTO kwaffels.schema_version VALUES (99)")));
        // The run is kept and judged only after the cleanup below, so that a failing check cannot
        // leave version 99 behind for the next test.
        const Run run = kwaffels(settings, QStringLiteral("--check-server"));
        if (what == QStringLiteral("schema"))
            QVERIFY(
                execute(QStringLiteral("DELETE FROM kwaffels.schema_version WHERE version = 99")));
        QCOMPARE(run.exitCode, exitCode);
        // Success is told on standard output and trouble on standard error, so the text must be in
        // the stream that fits the exit code.
        const QString& told = exitCode == 0 ? run.out : run.err;
        QVERIFY2(told.contains(messagePart), qPrintable(run.out + run.err));
        QVERIFY(!(run.out + run.err).contains(cluster_->password()));
    }

    // Needs the schema from schemaIsMadeOnceAndChecked(): the expected words say that the server
    // was already set up. Run by itself on an empty database, this test would meet another case.
    void initServerTellsWhatItDid() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const Run run = kwaffels(cluster_->ownerSettings(), QStringLiteral("--init-server"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("was al ingericht")),
                 qPrintable(run.out + run.err));
    }

    void sameBatchTwiceIsStoredOnce() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QList<HistoryRow> answers = series(QStringLiteral("Noor"), 50);
        // Starts at -1, a number no upload reports, so a send that left it alone would be noticed.
        int added = -1;
        QVERIFY(send(answers, QStringLiteral("Twice"), QStringLiteral("groep 6"), &added));
        QCOMPARE(added, 50);
        // Sending again what is already stored is a success that adds nothing, not an error. A
        // computer that does not know whether its last batch arrived can simply send it again.
        QVERIFY(send(answers, QStringLiteral("Twice"), QStringLiteral("groep 6"), &added));
        QCOMPARE(added, 0);
        // Half old, half new: only the new ones are added.
        QList<HistoryRow> mixed = answers.mid(25);
        // The batch now holds answers 25 to 49 of the first series and 25 answers of a new one. Of
        // these 50 only the last 25 are added, which makes 50 + 0 + 25 = 75 in the count below.
        mixed += series(QStringLiteral("Noor"), 25, 100);
        QVERIFY(send(mixed, QStringLiteral("Twice"), QStringLiteral("groep 6"), &added));
        QCOMPARE(added, 25);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.answer a JOIN "
                                       "kwaffels.child c ON c.id = a.child_id WHERE c.school = ?"),
                        {QStringLiteral("Twice")}),
                 75);
        // Three uploads for the same name, school and class must share one child row.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE school = ?"),
                        {QStringLiteral("Twice")}),
                 1);
    }

    void namesArriveUnchanged() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Names that would break SQL put together from text: quotes, whole statements, a backslash
        // and placeholder signs. Letters with accents and emoji test the encoding, and the last
        // name has blanks that compare() expects in cleaned form.
        const QStringList names = {
            QStringLiteral("D'Artagnan \"Dartje\" O'Neil"),
            QStringLiteral("'; DROP TABLE kwaffels.answer; --"),
            QStringLiteral("Robert'); DROP TABLE kwaffels.child;--"),
            QStringLiteral("Zoë 🦄🧇 Ünal"),
            QStringLiteral("back\\slash $1 ? %s"),
            QStringLiteral("  twee  spaties "),
        };
        QList<HistoryRow> sent;
        // Six names with three answers each make 18 rows.
        for (const QString& name : names) sent += series(name, 3);
        sent[1].chosenOperation = QStringLiteral("?");  // an answer left open
        QVERIFY(send(sent, QStringLiteral("Namen")));
        const ServerQueries::Result<ServerQueries::ClassAnswer> got = ServerQueries::classAnswers(
            cluster_->teacherSettings(QStringLiteral("Namen"), QStringLiteral("groep 6")));
        QVERIFY2(got.ok(), qPrintable(got.error));
        QCOMPARE(got.rows.size(), sent.size());
        for (const HistoryRow& answer : sent) {
            // Found by uuid, so the test does not depend on the order in which the answers are
            // read.
            const auto found = std::find_if(got.rows.begin(), got.rows.end(), [&](const auto& row) {
                return row.answer.answerUuid == answer.answerUuid;
            });
            QVERIFY(found != got.rows.end());
            compare(found->answer, answer);
            QCOMPARE(found->computer, Computer.name);
        }
        // At least, not exactly: the table also holds the answers of other tests. The count also
        // shows that the DROP TABLE in two of the names was stored as text and not carried out.
        QVERIFY(scalar(QStringLiteral("SELECT count(*) FROM kwaffels.answer")) >= sent.size());
    }

    void schoolsSeeOnlyTheirOwnRows() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Both schools have a class and a child of the same name, so only the school can keep
        // their rows apart.
        const QString a = QStringLiteral("School A"), b = QStringLiteral("School B");
        const QString sameClass = QStringLiteral("groep 7");
        QVERIFY(send(series(QStringLiteral("Emma"), 10), a, sameClass));
        QVERIFY(send(series(QStringLiteral("Emma"), 4), b, sameClass));
        QVERIFY(send(series(QStringLiteral("Daan"), 6), b, sameClass));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto tableA = ServerQueries::classTable(cluster_->teacherSettings(a, sameClass), now);
        const auto tableB = ServerQueries::classTable(cluster_->teacherSettings(b, sameClass), now);
        QVERIFY(tableA.ok() && tableB.ok());
        // Adds up cells, because one child can have several of them, one per skill. An empty name
        // means all children.
        const auto total = [](const QList<ServerQueries::ClassCell>& cells, const QString& child) {
            int sum = 0;
            for (const auto& cell : cells)
                if (child.isEmpty() || cell.child == child) sum += cell.answers;
            return sum;
        };
        // Were the schools mixed up, this would be 10 + 4 + 6 = 20.
        QCOMPARE(total(tableA.rows, {}), 10);
        QCOMPARE(total(tableB.rows, QStringLiteral("Emma")), 4);
        QCOMPARE(total(tableB.rows, QStringLiteral("Daan")), 6);
        const auto answersA = ServerQueries::classAnswers(cluster_->teacherSettings(a, sameClass));
        QCOMPARE(answersA.rows.size(), 10);
        // Another class of the same school is another table.
        QCOMPARE(
            ServerQueries::classTable(cluster_->teacherSettings(a, QStringLiteral("groep 8")), now)
                .rows.size(),
            0);
    }

    void classTableCounts() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QList<HistoryRow> answers = series(QStringLiteral("Sam"), 8);
        // A fixed moment, handed to classTable() as the present, so the recent counts do not
        // depend on the day the test runs.
        const QDateTime now = QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
        // Answers 0 to 4 get one skill and 5 to 7 the other; the even ones are right. Answers 0 to
        // 2 lie 40 days back and the others one day. The added seconds make each time different,
        // so there is one last answer per skill.
        for (int i = 0; i < answers.size(); ++i) {
            answers[i].skill = i < 5 ? QStringLiteral("md.up.1.ww") : QStringLiteral("as.up.0.ww");
            answers[i].right = i % 2 == 0;
            // The first three lie before the last 30 days.
            answers[i].shownAt = now.addDays(i < 3 ? -40 : -1).addSecs(i);
        }
        QVERIFY(send(answers, QStringLiteral("Tellen")));
        const auto table = ServerQueries::classTable(
            cluster_->teacherSettings(QStringLiteral("Tellen"), QStringLiteral("groep 6")), now);
        QVERIFY2(table.ok(), qPrintable(table.error));
        // One child with two skills gives two cells.
        QCOMPARE(table.rows.size(), 2);
        const ServerQueries::ClassCell& addSub = table.rows[0];  // ordered by skill
        const ServerQueries::ClassCell& mulDiv = table.rows[1];
        QCOMPARE(addSub.skill, QStringLiteral("as.up.0.ww"));
        QCOMPARE(addSub.answers, 3);  // 5, 6, 7
        QCOMPARE(addSub.correct, 1);  // 6
        // Answers 5 to 7 all lie one day back, so the recent count equals the full one.
        QCOMPARE(addSub.recentAnswers, 3);
        QCOMPARE(mulDiv.answers, 5);        // 0 to 4
        QCOMPARE(mulDiv.correct, 3);        // 0, 2, 4
        QCOMPARE(mulDiv.recentAnswers, 2);  // 3, 4
        QCOMPARE(mulDiv.recentCorrect, 1);  // 4
        // One day before `now` plus four seconds: 31 May 2024, 12:00:04 UTC.
        QCOMPARE(mulDiv.lastAnswer, answers[4].shownAt);
    }
};

// Makes a main() with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSchoolServer)
#include "test_schoolserver.moc"
