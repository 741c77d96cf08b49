#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <QtTest>
#include <memory>

#include "core/school/classroom/classlive.h"
#include "app/cli/schoolcommands.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverlive.h"
#include "core/school/sync/serverupload.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"
#include "support/testclock.h"

namespace {

const QString School = QStringLiteral("De Regenboog");
const QString Class = QStringLiteral("groep 6");
const QString Decimals = QStringLiteral("md.up.1.dw");

// Stores answers of `child` on the server as a computer's sync does, answered just now; empty
// when stored.
QString store(const PgCluster& cluster, const QString& child, const QList<bool>& verdicts) {
    ServerConnection connection(cluster.settings(School, Class));
    if (!connection.open()) return connection.message();
    ServerUpload upload(connection.database(), School, Class,
                        ComputerIdentity{QStringLiteral("lokaal-1"), QStringLiteral("lokaal-1")});
    const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<HistoryRow> answers;
    for (qsizetype i = 0; i < verdicts.size(); ++i) {
        HistoryRow a = MemoryHistory::answer(child, series, int(i));
        a.seriesStartedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        a.shownAt = QDateTime::currentDateTimeUtc().addMSecs(-a.takenMs - (verdicts.size() - i));
        a.right = verdicts[i];
        a.skill = Decimals;
        a.mistake = a.right ? QString() : QStringLiteral("direction");
        answers << a;
    }
    return upload.send(answers) ? QString() : upload.error();
}

const ClassToday::Child* find(const ClassLive& live, const QString& name) {
    for (const ClassToday::Child& c : live.children())
        if (c.name == name) return &c;
    return nullptr;
}

ClassLiveWorker::Timing quick() {
    ClassLiveWorker::Timing timing;
    timing.checkMs = 300;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 800;
    return timing;
}

}  // namespace

// The teacher's live table stays true while nothing new arrives: it ages by the clock, an
// erased child leaves it, and a focus set from elsewhere shows; against a private PostgreSQL.
class TestClassLiveFollows : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    SchoolConfig config_;

private slots:
    void initTestCase() {
        config_.use();
        cluster_ = std::make_unique<PgCluster>();
        if (!cluster_->running()) return;
        const QString problem = cluster_->installSchema();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // "speelt" ends two minutes after the last answer and "loopt vast" ten minutes after the
    // row, by the clock alone: no answer and no read in between.
    void agesByTheClock() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QVERIFY2(store(*cluster_, "Noor", {false, false, false}).isEmpty(), "stored");
        QVERIFY2(store(*cluster_, "Sem", {true}).isEmpty(), "stored");
        TestClock clock(QDateTime::currentDateTime());
        ClassLive live(cluster_->teacherSettings(School, Class), quick());
        live.setClock(clock);
        live.setPace({50, 3600 * 1000});
        live.start();
        QTRY_VERIFY_WITH_TIMEOUT(find(live, "Noor") && find(live, "Sem"), 10000);
        QVERIFY(find(live, "Noor")->playingNow);
        QVERIFY(find(live, "Noor")->stuck);
        QVERIFY(find(live, "Sem")->playingNow);
        QCOMPARE(live.children().first().name, "Noor");  // stuck: on top

        clock.advanceMs((ClassToday::PlayingSeconds + 5) * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(live, "Sem")->playingNow, 2000);
        QVERIFY(!find(live, "Noor")->playingNow);
        QVERIFY(find(live, "Noor")->stuck);  // still within ten minutes

        clock.advanceMs(ClassToday::StuckMinutes * 60 * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(live, "Noor")->stuck, 2000);
        QCOMPARE(find(live, "Noor")->answersToday, 3);  // today's figures stay
        QVERIFY(live.stop());
    }

    // Erased with --forget-child from the teacher's login: gone from the table at its next
    // fresh read, though no answer came; and a focus written by another program shows.
    void followsWhatNoAnswerAnnounces() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QVERIFY2(store(*cluster_, "Fenna", {true, true}).isEmpty(), "stored");
        ClassLive live(cluster_->teacherSettings(School, Class), quick());
        live.setPace({1000, 300});
        live.start();
        QTRY_VERIFY_WITH_TIMEOUT(find(live, "Fenna"), 10000);

        QTemporaryDir history;
        QString output;
        QTextStream out(&output);
        QTextStream err(&output);
        SchoolCommands commands(cluster_->teacherSettings(School, Class), out, err);
        QCOMPARE(commands.forgetChild(QStringLiteral("Fenna"), history.path()),
                 SchoolCommands::Done);
        QTRY_VERIFY_WITH_TIMEOUT(!find(live, "Fenna"), 5000);

        const PracticeFocus chosen{{SkillGroup::Decimals}, QDate::currentDate().addDays(3)};
        {
            ServerConnection teacher(cluster_->teacherSettings(School, Class));
            QVERIFY(teacher.open());
            QVERIFY(ServerLive::write(teacher.database(), School, Class, chosen).ok());
        }
        QTRY_VERIFY_WITH_TIMEOUT(live.focus() == chosen, 5000);
        QVERIFY(live.stop());
    }

    // A table started while the server is away shows the problem, then the class once the
    // server answers, by itself.
    void recoversAfterAnOutage() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        QVERIFY2(store(*cluster_, "Ada", {true}).isEmpty(), "stored");
        QVERIFY2(cluster_->stop(), qPrintable(cluster_->error()));
        ClassLive live(cluster_->teacherSettings(School, Class), quick());
        live.start();
        QTRY_VERIFY_WITH_TIMEOUT(!live.problem().isEmpty(), 10000);
        QVERIFY(!live.readAt().isValid());
        QVERIFY2(cluster_->start(), qPrintable(cluster_->error()));
        QTRY_VERIFY_WITH_TIMEOUT(find(live, "Ada"), 10000);
        QVERIFY(live.problem().isEmpty());
        QVERIFY(live.stop());
    }
};

QTEST_GUILESS_MAIN(TestClassLiveFollows)
#include "test_classlivefollows.moc"
