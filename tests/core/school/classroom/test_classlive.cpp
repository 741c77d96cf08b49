/*
 * Tests of the teacher's live class table and of the practice focus, run against a PostgreSQL
 * server that the fixture starts once for the whole run. The table tests store answers through
 * Computer, follow them in a ClassLive and compare its total with expected_, which carries over
 * from one test to the next, so the order of the tests matters. The focus tests write a class's
 * focus and read it back under different logins, from the command line code and through a
 * SchoolSync. The last one hands the focus it read to simulated children and looks at the sums
 * they get.
 */
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <memory>

#include "app/cli/schoolcommands.h"
#include "core/practice/levels.h"
#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "core/rating/opmaat.h"
#include "core/rating/rating.h"
#include "core/rating/skillprior.h"
#include "core/school/classroom/classlive.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverlive.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/schoolsync.h"
#include "core/school/sync/serverupload.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"
#include "support/scriptedrandom.h"
#include "support/simulatedlearner.h"
#include "support/testclock.h"

namespace {

const QString School = QStringLiteral("De Regenboog");

// Series wants somewhere to offer its scores; the simulated children's scores matter to no check,
// so they are dropped here.
struct NoScores : ScoreOffer {
    void offerScore(int, int) override {}
};
const QString Class = QStringLiteral("groep 6");

// Short waits, so that a restart of the server is waited out within the test.
ClassLiveWorker::Timing quickLive() {
    // Fields not set here keep the defaults of Timing. A lost connection is tried again after 100
    // ms at first and at most 800 ms apart, well inside the 5 and 10 second limits the tests wait
    // for.
    ClassLiveWorker::Timing timing;
    timing.pollMs = 300;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 800;
    return timing;
}

// A computer of the class, storing answers on the server as its sync does.
class Computer {
public:
    // Each Computer makes up its own series id, so a later test can use "lokaal-1" again and count
    // its answers from 0 without clashing with the series stored before.
    Computer(const PgCluster& cluster, const QString& machine, const QString& className = Class)
        : connection_(cluster.settings(School, className), ServerConnection::Link::Libpq),
          series_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          machine_(machine),
          className_(className) {}

    // `count` answers of `child` given just now, in batches of `batch`; false with the error.
    bool send(const QString& child, int count, int batch = 1) {
        // Opened at every send: after a failure fail() has closed the connection, and the next
        // call starts afresh.
        if (!connection_.open()) return fail(connection_.message());
        ServerUpload upload(connection_, School, className_,
                            ComputerIdentity{machine_, machine_});
        QList<HistoryRow> answers;
        for (int i = 0; i < count; ++i) {
            // next_ runs on across calls, so twenty calls of send(child, 1) give answers 0 to 19
            // of one series instead of twenty times answer 0.
            HistoryRow a = MemoryHistory::answer(child, series_, next_++);
            // The ready-made answer gets times of its own: the series began a minute ago and the
            // sum was shown takenMs ago, so that the answer falls at this moment and counts for
            // today.
            a.seriesStartedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
            a.shownAt = QDateTime::currentDateTimeUtc().addMSecs(-a.takenMs);
            answers << a;
            // A full batch goes out at once, and the last round sends what is left: 5 answers in
            // batches of 2 go as 2, 2 and 1.
            if (answers.size() == batch || i + 1 == count) {
                // Stops at the first batch refused. Batches sent before it stay on the server, so
                // after a false the caller cannot tell from count how many were stored.
                if (!upload.send(answers)) return fail(upload.error());
                answers.clear();
            }
        }
        return true;
    }
    const QString& error() const { return error_; }

private:
    // Always false, so that send() can report and leave in one statement.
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

// The total over all children in the table, to be held against expected_.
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
    // Raised only after the sends have succeeded. Each table test first checks that a new
    // ClassLive finds this number, so a test that stores answers for this class must add them here
    // or the next one fails.
    int expected_ = 0;  // answers of the class on the server, today

private slots:
    void initTestCase() {
        config_.use();
        cluster_ = std::make_unique<PgCluster>();
        // Without a server there is no schema to install; KWAFFELS_REQUIRE_SERVER at the head of
        // each test deals with that case.
        if (!cluster_->running()) return;
        const QString problem = cluster_->installSchema();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void answersOfTwoComputersShowUp();
    void aBurstIsDrawnAFewTimes();
    void aRestartedServerIsCaughtUp();
    void focusOnlyByTheClassTeacher();
    void focusFromTheCommandLine();
    void focusReachesOpMaat_data();
    void focusReachesOpMaat();
};

void TestClassLive::answersOfTwoComputersShowUp() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    ClassLive live(cluster_->teacherSettings(School, Class), quickLive());
    live.start();
    // Waits for the first read to be in; before it, an empty table would say nothing about what
    // the server holds.
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);

    Computer one(*cluster_, "lokaal-1");
    Computer two(*cluster_, "lokaal-2");
    Computer otherClass(*cluster_, "lokaal-7", "groep 7");
    for (int i = 0; i < 20; ++i) {
        QVERIFY2(one.send("Noor", 1), qPrintable(one.error()));
        QVERIFY2(two.send("Sem", 1), qPrintable(two.error()));
        QVERIFY2(otherClass.send("Ada", 1), qPrintable(otherClass.error()));
        // Two and not three: the answer from groep 7 must not show up in this class's table.
        expected_ += 2;
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 5000);
    QStringList names;
    for (const ClassToday::Child& c : live.children()) names << c.name;
    names.sort();
    // Holds only while no earlier test has stored answers of another child in this class; the
    // burst test adds Fenna, so it has to come later.
    QCOMPARE(names, (QStringList{"Noor", "Sem"}));
    for (const ClassToday::Child& c : live.children()) {
        QVERIFY(c.playingNow);
        // Each child has given 20 answers by now, enough to fill the row of last verdicts.
        QCOMPARE(c.lastVerdicts.size(), ClassToday::LastVerdicts);
    }
    QVERIFY(live.problem().isEmpty());
    QVERIFY(live.stop());
}

void TestClassLive::aBurstIsDrawnAFewTimes() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    ClassLive live(cluster_->teacherSettings(School, Class), quickLive());
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);
    int redraws = 0;
    // Connected after the first read, so that the drawing of the table at the start is not
    // counted.
    connect(&live, &ClassLive::changed, this, [&] { ++redraws; });

    // 1,000 answers within a second, from two computers, in batches as their syncs send them.
    Computer one(*cluster_, "lokaal-1");
    Computer two(*cluster_, "lokaal-2");
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 20; ++i) {
        QVERIFY2(one.send("Noor", 25, 25), qPrintable(one.error()));
        // Noor gets 20 batches of 25, Sem and Fenna 10 each: 500 + 250 + 250 = 1000 answers.
        QVERIFY2(two.send(i % 2 ? "Sem" : "Fenna", 25, 25), qPrintable(two.error()));
    }
    // Taken before the waiting below, so that the wait does not raise the number of redraws
    // allowed.
    const qint64 burstMs = burst.elapsed();
    expected_ += 1000;
    QTRY_COMPARE_WITH_TIMEOUT(answersToday(live), expected_, 5000);
    // Longer than the one second between reads, so a redraw still due would come within the wait
    // and be counted.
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
    ClassLive live(cluster_->teacherSettings(School, Class), quickLive());
    live.start();
    QTRY_VERIFY_WITH_TIMEOUT(live.readAt().isValid(), 10000);
    QCOMPARE(answersToday(live), expected_);

    QVERIFY2(cluster_->stop(), qPrintable(cluster_->error()));
    // The table must have noticed the loss before the server is back; otherwise the restart could
    // pass without the reconnecting this test is about.
    QTRY_VERIFY_WITH_TIMEOUT(!live.problem().isEmpty(), 5000);
    QVERIFY2(cluster_->start(), qPrintable(cluster_->error()));
    // Answers stored before the teacher's table is back: their notices are gone, the read
    // after reconnecting shows them.
    Computer one(*cluster_, "lokaal-1");
    // send() tries once and does not wait for a server, so start() must have left it ready to take
    // connections.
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

namespace {

// Writes a focus with the login of `settings`, for `className` of the school.
ServerLive::Focus writeFocus(const SchoolSettings& settings, const QString& className,
                             const PracticeFocus& focus) {
    ServerConnection connection(settings);
    if (!connection.open()) return {std::nullopt, connection.message()};
    return ServerLive::write(connection.database(), settings.school, className, focus);
}

// Unlike writeFocus, the school is given apart from the login, so that a login of one school can
// ask for the focus of another.
ServerLive::Focus readFocus(const SchoolSettings& settings, const QString& school,
                            const QString& className) {
    ServerConnection connection(settings);
    if (!connection.open()) return {std::nullopt, connection.message()};
    return ServerLive::read(connection.database(), school, className);
}

// Empty when the statement ran, otherwise the error. A statement that ran but touched no row also
// gives an empty string.
QString sqlAs(const SchoolSettings& settings, const QString& sql) {
    ServerConnection connection(settings);
    if (!connection.open()) return connection.message();
    QSqlQuery query(connection.database());
    return query.exec(sql) ? QString() : query.lastError().text();
}

// Worked out once at the start of the program, so what is written and what is read back are
// compared with the same end date throughout.
const PracticeFocus Decimals{{SkillGroup::Decimals}, QDate::currentDate().addDays(7)};

}  // namespace

// Only a teacher of the class sets its focus; a computer reads its school's classes' focus and
// nothing else of the table; every other try is refused by the server.
void TestClassLive::focusOnlyByTheClassTeacher() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    const SchoolSettings teacher = cluster_->teacherSettings(School, Class);
    const SchoolSettings otherTeacher = cluster_->teacherSettings(School, "groep 7");
    const SchoolSettings computer = cluster_->settings(School, Class);
    const SchoolSettings otherSchool = cluster_->settings("De Horizon", Class);

    ServerLive::Focus done = writeFocus(teacher, Class, Decimals);
    QVERIFY2(done.ok(), qPrintable(done.error));
    QCOMPARE(readFocus(computer, School, Class).focus, Decimals);
    QCOMPARE(readFocus(teacher, School, Class).focus, Decimals);

    const PracticeFocus addSub{{SkillGroup::AddSub}, QDate::currentDate().addDays(3)};
    QVERIFY(!writeFocus(computer, Class, addSub).ok());
    // An empty focus clears the one that is set, so clearing has to be refused just as setting is.
    QVERIFY(!writeFocus(computer, Class, PracticeFocus{}).ok());
    QVERIFY(!writeFocus(otherTeacher, Class, addSub).ok());
    QVERIFY(!writeFocus(otherTeacher, Class, PracticeFocus{}).ok());
    QVERIFY(!writeFocus(otherSchool, Class, addSub).ok());
    // Straight at the table, past the game's own question.
    QVERIFY(!sqlAs(computer, "DELETE FROM kwaffels.class_focus").isEmpty());
    // The same login has just read the focus through ServerLive; whole rows of the table stay
    // closed to it.
    QVERIFY(!sqlAs(computer, "SELECT * FROM kwaffels.class_focus").isEmpty());
    QVERIFY(!sqlAs(computer,
                   "INSERT INTO kwaffels.class_focus (school, class, groups, until)"
                   " VALUES ('De Regenboog', 'groep 6', 'addsub', '2099-01-01')")
                 .isEmpty());
    // This delete runs without an error but finds no row it may touch; that the focus is still
    // there shows only in the read after the inserts.
    QVERIFY(sqlAs(otherTeacher, "DELETE FROM kwaffels.class_focus").isEmpty());  // none of hers
    QVERIFY(!sqlAs(otherTeacher,
                   "INSERT INTO kwaffels.class_focus (school, class, groups, until)"
                   " VALUES ('De Regenboog', 'groep 6', 'addsub', '2099-01-01')")
                 .isEmpty());
    QCOMPARE(readFocus(teacher, School, Class).focus, Decimals);

    // Another class of the school and another school see none.
    QCOMPARE(readFocus(computer, School, "groep 7").focus, PracticeFocus{});
    // Asks for De Regenboog by name with a login of De Horizon, and gets an empty focus, not an
    // error.
    QCOMPARE(readFocus(otherSchool, School, Class).focus, PracticeFocus{});
    QCOMPARE(readFocus(otherTeacher, School, Class).focus, PracticeFocus{});

    done = writeFocus(teacher, Class, PracticeFocus{});
    QVERIFY2(done.ok(), qPrintable(done.error));
    QCOMPARE(readFocus(computer, School, Class).focus, PracticeFocus{});
}

// kwaffels --focus with the teacher's login sets and clears it; a computer's login cannot,
// and a mistyped group or date changes nothing.
void TestClassLive::focusFromTheCommandLine() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    const SchoolSettings teacher = cluster_->teacherSettings(School, Class);
    const SchoolSettings computer = cluster_->settings(School, Class);
    const QDate today = QDate::currentDate();
    // Without a value in after, only the exit code and the message are checked, and the focus is
    // not read back.
    struct Case {
        SchoolSettings settings;
        QString groups;
        QString until;
        int exit;
        QString said;
        std::optional<PracticeFocus> after;
    };
    // The cases run in this order on one stored focus: the computer's refused "alles" must leave
    // what the first case set. An empty date means a week counting today, hence addDays(6). The
    // reply names the groups in an order of its own, not as typed.
    const QList<Case> cases = {
        {teacher, "kommagetallen", "2099-01-31", 0,
         "Klas \"groep 6\" oefent op maat alleen kommagetallen, tot en met 31 januari 2099.",
         PracticeFocus{{SkillGroup::Decimals}, QDate(2099, 1, 31)}},
        {computer, "alles", "", 1, "niet veranderen",
         PracticeFocus{{SkillGroup::Decimals}, QDate(2099, 1, 31)}},
        {teacher, "breuken", "", 1, "Onbekende vaardigheid \"breuken\"", std::nullopt},
        {teacher, "kommagetallen", "31-01-2027", 1, "jjjj-mm-dd", std::nullopt},
        {teacher, "kommagetallen", today.addDays(-1).toString(Qt::ISODate), 1, "al voorbij",
         std::nullopt},
        {teacher, "optellen en aftrekken, kommagetallen", "", 0,
         "kommagetallen en optellen en aftrekken, tot en met",
         PracticeFocus{{SkillGroup::Decimals, SkillGroup::AddSub}, today.addDays(6)}},
        {teacher, "alles", "", 0, "Klas \"groep 6\" oefent op maat weer alles.", PracticeFocus{}},
    };
    for (const Case& c : cases) {
        // New for each case, so that a message of an earlier case cannot satisfy the check.
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        SchoolCommands commands(c.settings, outStream, errStream);
        // The day is handed in, so "al voorbij" and the default end date are reckoned from the
        // same day as the expected values above.
        QCOMPARE(commands.focus(c.groups, c.until, today), c.exit);
        QVERIFY2((c.exit == 0 ? out : err).contains(c.said), qPrintable(out + err));
        if (c.after) QCOMPARE(readFocus(teacher, School, Class).focus, c.after);
    }
}

void TestClassLive::focusReachesOpMaat_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("focused");
    QTest::addRow("the class with the focus") << Class << true;
    QTest::addRow("another class") << "groep 7" << false;
}

// Simulated children op maat on a computer of the class: its sync reads the teacher's focus
// "kommagetallen", and they get sums of that group only, about three in four right; on a
// computer of another class op maat is as before.
void TestClassLive::focusReachesOpMaat() {
    KWAFFELS_REQUIRE_SERVER(*cluster_);
    QFETCH(QString, className);
    QFETCH(bool, focused);
    // Written for groep 6 in both rows: the row of groep 7 must come out without a focus while one
    // is stored next to it.
    QVERIFY(writeFocus(cluster_->teacherSettings(School, Class), Class, Decimals).ok());

    // Stays empty, as only the reading of the focus matters here. The sync's lambda refers to it,
    // so it is declared first and outlives the sync.
    MemoryHistory history;
    SyncWorker::Timing timing;
    timing.wakeDelayMs = 20;
    SchoolSync sync(
        cluster_->settings(School, className), ComputerIdentity{"c0ffee", "lokaal-" + className},
        [&] { return history.source(); }, timing);
    // Optional, to tell "nothing read yet" from the empty focus that a class without one gets; the
    // wait below needs focusRead to come in both rows.
    std::optional<PracticeFocus> read;
    connect(&sync, &SchoolSync::focusRead, this, [&](const PracticeFocus& f) { read = f; });
    sync.start();
    QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000);
    QCOMPARE(*read == Decimals, focused);
    QVERIFY(sync.finish());

    constexpr int Children = 20;
    constexpr int Length = 50;
    // The first ten answers of a child are left out, while the rating still has to find its level;
    // 40 of the 50 count.
    constexpr int FirstCounted = 11;
    int right = 0;
    QSet<SkillGroup> groups;
    for (int child = 0; child < Children; ++child) {
        TestClock clock(QDateTime::currentDateTime());
        // A fixed seed per child, 700 to 719, makes the children differ from one another and a run
        // repeatable.
        ScriptedRandom random(700 + child);
        NoScores scores;
        Series series(random, scores, clock);
        OpMaat opMaat(series, nullptr, clock, random, [] { return QStringLiteral("Noor"); });
        // This is how OpMaat hears whether an answer was right; without it the choice of sums
        // could not follow the child.
        QObject::connect(&series, &Series::answerJudged, &opMaat, &OpMaat::answerJudged);
        // The focus and the source are set before the series is reset and started, so that the
        // very first sum already falls under them.
        opMaat.setFocus(*read);
        series.setExerciseSource(&opMaat);
        SimulatedLearner learner(2.0);
        series.reset(Levels::OpMaat, Length);
        series.start();
        for (int i = 1; i <= Length; ++i) {
            const Exercise e = series.exercise();
            const Skill skill = *Skill::of(e);
            groups.insert(skill.group());
            // The child's answer depends on the hand-set difficulty of the skill and the learner's
            // own level; OpMaat gets to see only the judged answer.
            const auto answer = learner.answer(SkillPrior::InitialDifficulty(skill), random);
            // The thinking time passes on the test clock before the answer is given, so no real
            // time is spent waiting.
            clock.advanceMs(qint64(answer.seconds * 1000));
            series.chooseOperation(e.operation);
            // The operation is always chosen right, so the number alone decides. The wrong one
            // always differs from the factor: "10" becomes "100", any other, such as "1000",
            // becomes "10".
            series.chooseNumber(answer.right ? e.factor : (e.factor == "10" ? "100" : "10"));
            series.judge(Levels::OpMaat);
            if (i >= FirstCounted) right += answer.right;
            series.next();
        }
        // opMaat is declared after series and so is destroyed before it; the series must let go of
        // it first.
        series.setExerciseSource(nullptr);
    }
    if (focused) {
        QCOMPARE(groups, QSet<SkillGroup>{SkillGroup::Decimals});
        // Out of 20 x 40 = 800 answers, 600 right gives 0.75. The margin of 0.06 around that
        // accepts 552 to 648.
        const double share = double(right) / (Children * (Length - FirstCounted + 1));
        QVERIFY2(std::abs(share - Rating::TargetSuccess) <= 0.06,
                 qPrintable(QString::number(share)));
    } else {
        // Without a focus the sums must come from several groups, which also shows that the single
        // group in the other row is due to the focus.
        QVERIFY(groups.size() >= 3);
    }
}

QTEST_GUILESS_MAIN(TestClassLive)
#include "test_classlive.moc"
