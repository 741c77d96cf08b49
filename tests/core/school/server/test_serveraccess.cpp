/*
 * Checks what computer, teacher and owner logins may do on a real PostgreSQL cluster, by direct
 * SQL, through AnswerSender and by running the program and reading its exit code and output. The
 * tests form one story on shared data: Qt Test runs the slots in declared order on one object, so
 * a later test counts the rows an earlier one left. It starts with schema version 1 and an old
 * school's rows, migrates, sends answers for two more schools, tries what must be refused, then
 * erases, grants, revokes and exports. Moving a slot can therefore change the numbers that others
 * expect.
 */
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/school/sync/answersender.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverschema.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

namespace {
// The path comes from the build as a macro that must expand to a string literal, since
// QStringLiteral takes nothing else.
const QString Program = QStringLiteral(KWAFFELS_PROGRAM);
const ComputerIdentity Computer{QStringLiteral("a11ce5"), QStringLiteral("lokaal-6")};
const QString SchoolA = QStringLiteral("School A");
const QString SchoolB = QStringLiteral("School B");
const QString Class6 = QStringLiteral("groep 6");
const QString Class7 = QStringLiteral("groep 7");
// Must equal the school written out in VersionOneRows, because migrationKeepsEveryRow asks for a
// teacher of this school and expects her to see those rows.
const QString OldSchool = QStringLiteral("Oude School");
// An equals sign in front, double quotes and a semicolon: one name tries both the formula rule and
// the quoting of a semicolon-separated file in classFromTheServerAsCsv.
const QString Hyperlink = QStringLiteral("=HYPERLINK(\"http://example.org\";\"klik\")");

// A server as the previous release left it: rows put on by its single login.
const char* const VersionOneRows[] = {
    "INSERT INTO kwaffels.computer (school, machine, name) VALUES ('Oude School', 'm1', 'pc-oud')",
    "INSERT INTO kwaffels.child (school, class, name) VALUES ('Oude School', 'groep 6', 'Ada'),"
    " ('Oude School', 'groep 6', 'Bo')",
    "INSERT INTO kwaffels.series SELECT gen_random_uuid(), c.id, m.id, now(), 1, 10"
    " FROM kwaffels.child c, kwaffels.computer m",
    "INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms, first_number,"
    " result, drawn_operation, drawn_number, chosen_operation, chosen_number, correct, reading,"
    " points, skill, mistake) SELECT gen_random_uuid(), s.id, s.child_id,"
    " now() - g * interval '1 minute', 1000, '3', '30', 'x', '10', 'x', '10', true, '', 3,"
    " 'md.up.1.ww', '' FROM kwaffels.series s, generate_series(1, 15) g",
};

// The answers of one call share one new series id, so two calls for the same child give two
// series. A call with 20 uses the indexes 0 to 19; a count of 0 gives an empty list.
QList<HistoryRow> series(const QString& child, int count) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<HistoryRow> answers;
    for (int i = 0; i < count; ++i) answers << MemoryHistory::answer(child, uuid, i);
    return answers;
}
}  // namespace

// Who may do what on the school's server, tried as each login with real PostgreSQL roles: a
// pupil's computer only adds for its own school, a teacher reads her class only and erases one
// child of it, only the owner grants; a server of the previous release keeps every row.
class TestServerAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    // Holds the program's data folder and the exported CSV; QTemporaryDir removes it when the test
    // object goes.
    QTemporaryDir files_;
    // Taken before the migration and compared after it; it survives between slots because Qt Test
    // calls them on one object.
    QString snapshotBefore_;

    // A connection as the login of `settings`, as psql would make it.
    QSqlDatabase as(const SchoolSettings& settings, const QString& name) {
        // A known name is taken up again, as addDatabase would replace the connection with a
        // warning. The false keeps database() from opening it with the old settings.
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // Parameters set on an open connection count only once it is opened again, so the earlier
        // session is ended first. The name "teacher" serves the old school in
        // migrationKeepsEveryRow and School A in beyondTheGrantIsRefused; each call must log in
        // afresh to get its own rights.
        db.close();
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        QFile password(settings.passwordFile);
        password.open(QIODevice::ReadOnly);
        // trimmed() drops a line break at the end of the file, which would otherwise be part of
        // the password.
        db.setPassword(QString::fromUtf8(password.readAll()).trimmed());
        // The result is left to the caller: beyondTheGrantIsRefused tests isOpen(), and on a
        // closed connection count() returns -1.
        db.open();
        return db;
    }
    // A failed statement or an empty result gives -1, which no count(*) can be, so a refused query
    // cannot pass for a table in which the login sees 0 rows.
    qint64 count(const QString& sql, QSqlDatabase db) {
        QSqlQuery query(db);
        if (!query.exec(sql) || !query.next()) {
            qWarning() << sql << query.lastError().text();
            return -1;
        }
        return query.value(0).toLongLong();
    }
    qint64 ownerCount(const QString& sql) { return count(sql, cluster_->connect("owner")); }
    // Every row of the children's tables (and how many grants, once there is a table of them),
    // as a fingerprint.
    QString snapshot(bool grants = true) {
        // Joins its parts with slashes: the number of answers, an md5 each of answers, children
        // and series, then the number of grants if asked for. ORDER BY inside string_agg matters
        // because PostgreSQL promises no row order, and the same rows in another order would give
        // another hash. Children are hashed by four named columns, so a further column on that
        // table leaves the print alone, while answers and series are hashed whole.
        QSqlQuery query(cluster_->connect(QStringLiteral("owner")));
        if (!query.exec(
                QStringLiteral(
                    "SELECT (SELECT count(*) FROM kwaffels.answer) || '/' ||"
                    " (SELECT md5(string_agg(a::text, ',' ORDER BY a.id)) FROM kwaffels.answer a)"
                    " || '/' || (SELECT md5(string_agg((c.id, c.school, c.class, c.name)::text, ','"
                    " ORDER BY c.id))"
                    " FROM kwaffels.child c) || '/' || (SELECT md5(string_agg(s::text, ','"
                    " ORDER BY s.id)) FROM kwaffels.series s)") +
                (grants ? QStringLiteral(" || '/' || (SELECT count(*) FROM kwaffels.access)")
                        : QString())) ||
            !query.next())
            return query.lastError().text();
        // In SQL one NULL part makes the whole joined text NULL, and string_agg over no rows is
        // NULL; the rows put in by initTestCase keep the three tables filled.
        return query.value(0).toString();
    }
    // True needs both an empty error and a complete outcome, so a run that stopped early without
    // an error counts as failed too. `error` is overwritten by each call, so after a success it is
    // empty.
    bool send(const SchoolSettings& settings, MemoryHistory& history, QString* error = nullptr) {
        AnswerSender sender(settings, Computer);
        auto source = history.source();
        const AnswerSender::Outcome outcome = sender.sendAll(*source);
        if (error) *error = outcome.error;
        return outcome.error.isEmpty() && outcome.complete;
    }

    using Run = SchoolConfig::Run;
    // Runs the program itself, so a test sees what an administrator sees. The runs share one data
    // folder under files_, so what one leaves there is there for the next.
    Run kwaffels(const SchoolSettings& settings, const QStringList& arguments) {
        return SchoolConfig::run(Program, settings, arguments,
                                 files_.filePath(QStringLiteral("data")));
    }

private slots:
    // A server of the previous release: schema version 1 with rows of its single login.
    void initTestCase() {
        // Without a running cluster the plain return is no failure, so the slots still run and
        // each begins with KWAFFELS_REQUIRE_SERVER; a failed QVERIFY2 here would make Qt Test pass
        // over them.
        cluster_ = std::make_unique<PgCluster>();
        if (!cluster_->running()) return;
        ServerConnection owner(cluster_->ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.message()));
        // The second argument holds the schema at version 1, which the comparison of old.version
        // confirms; the rows below have to go into the old tables.
        const ServerSchema::State old = ServerSchema::install(owner.database(), 1);
        QVERIFY2(old.ok(), qPrintable(old.error));
        QCOMPARE(old.version, 1);
        // The order of the statements counts. Series are made from each pair of child and
        // computer, so 2 children and 1 computer give 2 series; each series then gets answers from
        // generate_series(1, 15), 30 together.
        for (const char* sql : VersionOneRows) {
            QSqlQuery query(owner.database());
            QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));
        }
        // Must come after the last insert and use the same argument as the later comparison, since
        // a print with grants has one part more.
        snapshotBefore_ = snapshot(false);
    }

    // Runs first: --init-server brings it to this version, every row kept, and the rows are
    // the new roles' to read by their grants.
    void migrationKeepsEveryRow() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Migrates through the program, not through ServerSchema as in initTestCase, so the
        // command line and its report are tried too.
        const Run run = kwaffels(cluster_->ownerSettings(), {QStringLiteral("--init-server")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(
            run.out.contains(
                QStringLiteral("bijgewerkt van schemaversie 1 naar %1").arg(ServerSchema::Version)),
            qPrintable(run.out + run.err));
        // An equal count alone would miss a changed value; the hashes do not.
        QCOMPARE(snapshot(false), snapshotBefore_);
        QCOMPARE(ownerCount(QStringLiteral("SELECT count(*) FROM kwaffels.answer")), 30);
        // Both old children are in groep 6, so the teacher of that class sees the full 30.
        const QSqlDatabase teacher = as(cluster_->teacherSettings(OldSchool, Class6), "teacher");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.answer"), teacher), 30);
    }

    // A computer of school A sends as the game does; a teacher of A/6 and of A/7 exist.
    void computerAddsForItsSchool() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // School and class come from the settings of a sending, hence a history for each: 20 + 10
        // answers for groep 6, 7 for groep 7 and 5 for School B. Later tests lean on these
        // numbers.
        MemoryHistory six, seven, other;
        for (const HistoryRow& a : series(QStringLiteral("Ada"), 20)) six.add(a);
        for (const HistoryRow& a : series(QStringLiteral("Bo"), 10)) six.add(a);
        for (const HistoryRow& a : series(QStringLiteral("Cas"), 7)) seven.add(a);
        for (const HistoryRow& a : series(QStringLiteral("Eva"), 5)) other.add(a);
        QString error;
        QVERIFY2(send(cluster_->settings(SchoolA, Class6), six, &error), qPrintable(error));
        QVERIFY2(send(cluster_->settings(SchoolA, Class7), seven, &error), qPrintable(error));
        QVERIFY2(send(cluster_->settings(SchoolB, Class6), other, &error), qPrintable(error));
        QCOMPARE(six.unsentCount(), 0);
        // 30 of groep 6 and 7 of groep 7; the old school's 30 do not count here.
        QCOMPARE(cluster_->answersOf(SchoolA).first, 37);
        QCOMPARE(cluster_->answersOf(SchoolB).first, 5);
        // The same batch again adds nothing, though the computer cannot see what is there.
        MemoryHistory again;
        // six has nothing unsent left, so a fresh history takes its rows to send them a second
        // time. A sender that first looked up what is stored would get nowhere, since this login
        // may not read answers; the 37 must stay 37 without that.
        for (const HistoryRow& a : six.all()) again.add(a);
        QVERIFY2(send(cluster_->settings(SchoolA, Class6), again, &error), qPrintable(error));
        QCOMPARE(cluster_->answersOf(SchoolA), std::make_pair(qint64(37), qint64(37)));
    }

    // Settings naming another school than the login's grant: the server stores nothing, the
    // answers stay here, and --check-server says why.
    void computerOfAnotherSchoolStoresNothing() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        SchoolSettings wrong = cluster_->settings(SchoolA, Class6);
        // Only the school changes; user and password stay those of the computer granted School A,
        // so the login works and just the settings conflict with the grant.
        wrong.school = SchoolB;
        const QString before = snapshot();
        MemoryHistory history;
        for (const HistoryRow& a : series(QStringLiteral("Eva"), 12)) history.add(a);
        QString error;
        QVERIFY(!send(wrong, history, &error));
        QVERIFY2(error.contains(QStringLiteral("mag niets opslaan voor school \"School B\"")),
                 qPrintable(error));
        // The 12 still count as unsent, so the refusal costs no answers.
        QCOMPARE(history.unsentCount(), 12);
        QCOMPARE(snapshot(), before);
        const Run run = kwaffels(wrong, {QStringLiteral("--check-server")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("mag niets opslaan voor school \"School B\"")) &&
                     run.err.contains(QStringLiteral("alleen voor school \"School A\"")),
                 qPrintable(run.err));
        // The same login with its own school is the counter-check: without it, a --check-server
        // that refused everything would pass.
        const Run right =
            kwaffels(cluster_->settings(SchoolA, Class6), {QStringLiteral("--check-server")});
        QCOMPARE(right.exitCode, 0);
        QVERIFY2(right.out.contains(QStringLiteral("mag antwoorden opslaan voor school \"School "
                                                   "A\"")),
                 qPrintable(right.out + right.err));
    }

    // What a login tries beyond its grant, as with psql: refused, nothing changed.
    void beyondTheGrantIsRefused_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("sql");
        const QString computer = QStringLiteral("computer"), teacher = QStringLiteral("teacher");
        // Joins login and action into the row's name, such as "computer updates", so both logins
        // can have a row for the same action.
        const auto row = [](const QString& who, const char* name, const char* sql) {
            QTest::newRow(qPrintable(who + u' ' + QString::fromLatin1(name)))
                << who << QString::fromLatin1(sql);
        };
        row(computer, "reads answers", "SELECT count(*) FROM kwaffels.answer");
        row(computer, "reads children", "SELECT name FROM kwaffels.child");
        row(computer, "reads series", "SELECT * FROM kwaffels.series");
        row(computer, "updates", "UPDATE kwaffels.answer SET points = 0");
        row(computer, "deletes", "DELETE FROM kwaffels.answer");
        row(computer, "truncates", "TRUNCATE kwaffels.answer CASCADE");
        row(computer, "drops", "DROP TABLE kwaffels.answer CASCADE");
        row(computer, "switches security off",
            "ALTER TABLE kwaffels.answer DISABLE ROW LEVEL SECURITY");
        row(computer, "grants itself",
            "INSERT INTO kwaffels.access (login, school)"
            " VALUES (current_user, 'School B')");
        // The school arrives as an argument of a function, so the refusal has to depend on that
        // value: for School A this login may add children.
        row(computer, "adds a child of school B",
            "SELECT kwaffels.child_id('School B', 'groep 6', 'Indringer', 'indringer')");
        // :series and :child are marks in the text, not bound values; beyondTheGrantIsRefused puts
        // in real ids of School B. With made-up ids the insert could fail for another reason than
        // rights.
        row(computer, "adds an answer for school B",
            "INSERT INTO kwaffels.answer SELECT gen_random_uuid(), s.id, s.child_id, now(), 1,"
            " '1', '1', 'x', '1', 'x', '1', true, '', 1, 'md.up.1.ww', '', now()"
            " FROM (SELECT ':series'::uuid AS id, :child::bigint AS child_id) s");
        // Ada is of the computer's own school and class, so the kind of login must lead to the
        // refusal, not the school.
        row(computer, "erases a child",
            "SELECT kwaffels.forget_child('School A', 'groep 6', 'Ada')");
        row(computer, "makes a table", "CREATE TABLE kwaffels.mine (x int)");
        // The series is picked from those the teacher can read, so the statement names nothing
        // foreign and just the adding is left to refuse.
        row(teacher, "adds an answer",
            "INSERT INTO kwaffels.answer SELECT gen_random_uuid(), s.id, s.child_id, now(), 1,"
            " '1', '1', 'x', '1', 'x', '1', true, '', 1, 'md.up.1.ww', '', now()"
            " FROM kwaffels.series s LIMIT 1");
        row(teacher, "adds a child",
            "SELECT kwaffels.child_id('School A', 'groep 6', 'Nieuw', 'nieuw')");
        row(teacher, "updates", "UPDATE kwaffels.answer SET points = 0");
        row(teacher, "deletes", "DELETE FROM kwaffels.child");
        row(teacher, "truncates", "TRUNCATE kwaffels.child CASCADE");
        row(teacher, "drops", "DROP TABLE kwaffels.child CASCADE");
        row(teacher, "grants itself",
            "INSERT INTO kwaffels.access (login, school, class)"
            " VALUES (current_user, 'School A', 'groep 7')");
        // The counterpart of teacherErasesOneChild, which must succeed: the same school, but Cas
        // is in groep 7.
        row(teacher, "erases a child of another class",
            "SELECT kwaffels.forget_child('School A', 'groep 7', 'Cas')");
    }
    void beyondTheGrantIsRefused() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(QString, who);
        QFETCH(QString, sql);
        // A series and child of school B, named by their ids as an intruder would guess them.
        QSqlQuery ids(cluster_->connect(QStringLiteral("owner")));
        // The owner looks the ids up, as the tried logins cannot see School B. This needs Eva's
        // series from computerAddsForItsSchool; without it next() fails here.
        QVERIFY(ids.exec(QStringLiteral(
                    "SELECT s.id, s.child_id FROM kwaffels.series s JOIN kwaffels.child c ON"
                    " c.id = s.child_id WHERE c.school = 'School B' LIMIT 1")) &&
                ids.next());
        // Statements without the marks stay as they are.
        sql.replace(QStringLiteral(":series"), ids.value(0).toString());
        sql.replace(QStringLiteral(":child"), ids.value(1).toString());
        const SchoolSettings settings = who == QStringLiteral("computer")
                                            ? cluster_->settings(SchoolA, Class6)
                                            : cluster_->teacherSettings(SchoolA, Class6);
        const QString before = snapshot();
        QSqlDatabase db = as(settings, who);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        const bool done = query.exec(sql);
        const QString error = query.lastError().text();
        QVERIFY2(!done, "the server did it");
        // A failed statement is not enough, as a misspelt table would fail too. The text must
        // speak of rights: a missing privilege, a row policy, ownership for DROP and ALTER, or
        // 42501, PostgreSQL's code for insufficient privilege, which also catches a refusal in
        // other words.
        QVERIFY2(error.contains(QStringLiteral("permission denied")) ||
                     error.contains(QStringLiteral("row-level security")) ||
                     error.contains(QStringLiteral("must be owner")) ||
                     error.contains(QStringLiteral("42501")),
                 qPrintable(error));
        // The print includes the number of grants, without which a login granting itself something
        // would leave no trace in it.
        QCOMPARE(snapshot(), before);
    }

    // A teacher of A/6 reads A/6 whole, and nothing of A/7 or of school B, even by asking for
    // every row.
    void teacherReadsHerClassOnly() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QSqlDatabase db = as(cluster_->teacherSettings(SchoolA, Class6), QStringLiteral("t6"));
        // Ada's 20 and Bo's 10. The whole table holds 72 at this point: 30 old, 37 of School A and
        // 5 of School B.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.answer"), db), 30);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.series"), db), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.child"), db), 2);
        // Row policies leave rows out without an error, so the proof is a 0; count() would give -1
        // had the query been refused.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE class <> "
                                      "'groep 6' OR school <> 'School A'"),
                       db),
                 0);
        // Other logins hold grants by now, such as School B's computer and the old school's
        // teacher; theirs must not show.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.access"), db), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kwaffels.computer"), db), 1);
    }

    // --forget-child with the teacher's login: Ada of A/6 and her answers, nothing else.
    void teacherErasesOneChild() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        // Counted over every school, so that erasing too much would show: 72 before, 52 after.
        const qint64 all = ownerCount(QStringLiteral("SELECT count(*) FROM kwaffels.answer"));
        // "ada" is typed in small letters and must still find Ada; the report gives the stored
        // spelling.
        const Run run = kwaffels(cluster_->teacherSettings(SchoolA, Class6),
                                 {QStringLiteral("--forget-child"), QStringLiteral("ada")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Ada en 20 antwoorden gewist")),
                 qPrintable(run.out + run.err));
        QCOMPARE(ownerCount(QStringLiteral("SELECT count(*) FROM kwaffels.answer")), all - 20);
        QCOMPARE(ownerCount(QStringLiteral("SELECT count(*) FROM kwaffels.child WHERE name = "
                                           "'Ada'")),
                 1);  // Ada of the old school stays
        // 37 less Ada's 20 leaves Bo's 10 and Cas's 7.
        QCOMPARE(cluster_->answersOf(SchoolA).first, 17);
        // A pupil's computer may not.
        const Run pupil = kwaffels(cluster_->settings(SchoolA, Class6),
                                   {QStringLiteral("--forget-child"), QStringLiteral("Bo")});
        QCOMPARE(pupil.exitCode, 1);
        QVERIFY2(pupil.err.contains(QStringLiteral("mag dat niet")), qPrintable(pupil.err));
        QCOMPARE(cluster_->answersOf(SchoolA).first, 17);
    }

    // The owner's --grant, --grants and --revoke; login names are data, never SQL.
    void grantsFromTheCommandLine_data() {
        // `told` is looked for in the output when exitCode is 0 and in the error text otherwise.
        // The row "teacher login" also leaves behind the grant for groep 7 that
        // grantsAreListedAndRevoked needs.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        QTest::newRow("computer login")
            << QStringLiteral("pc_lokaal") << QStringList{QStringLiteral("--school"), SchoolA} << 0
            << QStringLiteral("mag antwoorden opslaan voor school \"School A\"");
        QTest::newRow("teacher login")
            << QStringLiteral("juf_anne")
            << QStringList{QStringLiteral("--school"), SchoolA, QStringLiteral("--class"), Class7}
            << 0 << QStringLiteral("mag klas \"groep 7\" van school \"School A\" lezen");
        // Without --class the grant is taken as one for a computer, and juf_anne is in the
        // teachers' group, so it must be refused.
        QTest::newRow("teacher login without a class")
            << QStringLiteral("juf_anne") << QStringList{QStringLiteral("--school"), SchoolA} << 1
            << QStringLiteral("hoort niet bij kwaffels_computer");
        // Pasted into a statement, the quote and bracket would close a string and the rest would
        // drop the answers.
        QTest::newRow("unknown login with SQL in it")
            << QStringLiteral("x'); DROP TABLE kwaffels.answer; --")
            << QStringList{QStringLiteral("--school"), SchoolA} << 1
            << QStringLiteral("bestaat niet");
    }
    void grantsFromTheCommandLine() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QFETCH(QString, login);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        // Runs again for each data row, so addLogin must also return an empty text when the login
        // is already there.
        QVERIFY(cluster_->addLogin(QStringLiteral("pc_lokaal"), QStringLiteral("kwaffels_computer"))
                    .isEmpty());
        QVERIFY(cluster_->addLogin(QStringLiteral("juf_anne"), QStringLiteral("kwaffels_teacher"))
                    .isEmpty());
        const Run run = kwaffels(cluster_->ownerSettings(),
                                 QStringList{QStringLiteral("--grant"), login} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(told), qPrintable(run.out + run.err));
        // A dropped table would make ownerCount return -1.
        QVERIFY(ownerCount(QStringLiteral("SELECT count(*) FROM kwaffels.answer")) > 0);
    }

    // Goes on from grantsFromTheCommandLine, where juf_anne got groep 7. What --revoke reports is
    // then checked against the table itself.
    void grantsAreListedAndRevoked() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        Run run = kwaffels(cluster_->ownerSettings(), {QStringLiteral("--grants")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("juf_anne (leerkracht): leest klas \"groep 7\" "
                                                 "van school \"School A\"")),
                 qPrintable(run.out));
        run = kwaffels(cluster_->ownerSettings(),
                       {QStringLiteral("--revoke"), QStringLiteral("juf_anne")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("heeft geen toegang meer")), qPrintable(run.out));
        QCOMPARE(ownerCount(QStringLiteral(
                     "SELECT count(*) FROM kwaffels.access WHERE login = 'juf_anne'")),
                 0);
        // Only the owner grants.
        run = kwaffels(cluster_->teacherSettings(SchoolA, Class6), {QStringLiteral("--grants")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Alleen de eigenaar")), qPrintable(run.err));
        // A revoked computer adds nothing more.
        const SchoolSettings revoked = cluster_->settings(QStringLiteral("School C"), Class6);
        // Takes away the grant, while the settings used for sending below stay the same: without a
        // grant for School C the server must store nothing.
        run = kwaffels(cluster_->ownerSettings(), {QStringLiteral("--revoke"), revoked.user});
        QCOMPARE(run.exitCode, 0);
        MemoryHistory history;
        for (const HistoryRow& a : series(QStringLiteral("Fay"), 3)) history.add(a);
        QVERIFY(!send(revoked, history));
        QCOMPARE(cluster_->answersOf(QStringLiteral("School C")).first, 0);
    }

    // The class's CSV from the server, without a display, and only with the teacher's login; a
    // name a spreadsheet would take for a formula is text there.
    void classFromTheServerAsCsv() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        MemoryHistory history;
        for (const HistoryRow& a : series(Hyperlink, 2)) history.add(a);
        QVERIFY(send(cluster_->settings(SchoolA, Class6), history));
        const QString file = files_.filePath(QStringLiteral("klas.csv"));
        // The refused export goes first because both use one path: after the teacher's export the
        // file would exist and could no longer show that the pupil's run wrote nothing.
        const Run pupil =
            kwaffels(cluster_->settings(SchoolA, Class6),
                     {QStringLiteral("--export"), file, QStringLiteral("--from-server")});
        QCOMPARE(pupil.exitCode, 1);
        QVERIFY2(pupil.err.contains(QStringLiteral("alleen met haar login")),
                 qPrintable(pupil.err));
        QVERIFY(!QFile::exists(file));

        const Run run =
            kwaffels(cluster_->teacherSettings(SchoolA, Class6),
                     {QStringLiteral("--export"), file, QStringLiteral("--from-server")});
        QCOMPARE(run.exitCode, 0);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops an empty piece after a final line break, which would otherwise
        // count as a fourteenth line.
        const QStringList lines =
            QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The 1 is the heading. Ada's 20 are missing because teacherErasesOneChild ran before.
        QCOMPARE(lines.size(), 1 + 10 + 2);  // Bo's ten, the two of the link
        int links = 0;
        for (const QString& line : lines)
            if (line.contains(QStringLiteral("HYPERLINK"))) {
                ++links;
                // The apostrophe in front makes the cell text; quotes inside the field are
                // doubled, as CSV asks, and the closing quote and semicolon end the field.
                QVERIFY2(line.startsWith(QStringLiteral("\"'=HYPERLINK(\"\"http://example.org\"\";"
                                                        "\"\"klik\"\")\";")),
                         qPrintable(line));
            }
        // Without this count the loop would pass if the name were missing from the file
        // altogether.
        QCOMPARE(links, 2);
    }
};

// Starts a QCoreApplication, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(TestServerAccess)
#include "test_serveraccess.moc"
