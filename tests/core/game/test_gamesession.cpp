#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/game/gamesession.h"
#include "core/history/historydatabase.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/skill.h"
#include "core/rating/opmaat.h"
#include "support/noscores.h"
#include "support/rawsqlite.h"
#include "support/scriptedrandom.h"
#include "support/testclock.h"

// One run's practice: a judged answer reaches op maat's ratings, then the history, and only a
// stored answer is told on; without a history it still reaches the ratings.
class TestGameSession : public QObject {
    Q_OBJECT
private slots:
    void answerReachesRatingsThenHistory();
    void withoutHistoryTheRatingsStillLearn();
};

namespace {
// The number of answers her ratings hold for the skill of `exercise`.
int ratedAnswers(const GameSession& session, const Exercise& exercise) {
    const SkillRatings& ratings = session.opMaat().ratings();
    return ratings.model().skillAnswers(ratings.index(*Skill::of(exercise)));
}

// Answers the series' current exercise with its drawn pair.
void answerRight(GameSession& session) {
    Series& series = session.series();
    const Exercise& e = series.exercise();
    series.chooseOperation(e.operation);
    series.chooseNumber(e.factor);
    QVERIFY(series.judge(3));
}

int storedAnswers(const QString& folder) {
    return RawSqlite(folder + QStringLiteral("/history.sqlite"))
        .value("SELECT count(*) FROM answer")
        .toInt();
}
}  // namespace

void TestGameSession::answerReachesRatingsThenHistory() {
    QTemporaryDir folder;
    TestClock clock;
    ScriptedRandom random(5);
    NoScores scores;
    GameSession session(random, scores, [] { return QStringLiteral("Noor"); },
                        {folder.path(), {}, &clock, {}});
    session.startRecording();
    session.series().reset(3, 5);
    session.series().start();
    const Exercise exercise = session.series().exercise();
    const int before = ratedAnswers(session, exercise);

    // When the history tells that it holds the answer, the ratings have it already.
    int ratedWhenStored = -1;
    int storedWhenStored = -1;
    connect(&session, &GameSession::answerStored, this, [&] {
        ratedWhenStored = ratedAnswers(session, exercise);
        storedWhenStored = storedAnswers(folder.path());
    });
    answerRight(session);
    QCOMPARE(ratedWhenStored, before + 1);
    QCOMPARE(storedWhenStored, 1);
}

void TestGameSession::withoutHistoryTheRatingsStillLearn() {
    TestClock clock;
    ScriptedRandom random(5);
    NoScores scores;
    GameSession session(random, scores, [] { return QStringLiteral("Noor"); },
                        {QString(), {}, &clock, {}});
    session.startRecording();  // nothing to record in
    QVERIFY(!session.history());
    QSignalSpy stored(&session, &GameSession::answerStored);
    session.series().reset(3, 5);
    session.series().start();
    const Exercise exercise = session.series().exercise();
    const int before = ratedAnswers(session, exercise);
    answerRight(session);
    QCOMPARE(ratedAnswers(session, exercise), before + 1);
    QCOMPARE(stored.count(), 0);
}

QTEST_GUILESS_MAIN(TestGameSession)
#include "test_gamesession.moc"
