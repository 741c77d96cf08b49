#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/history/seriesrecorder.h"
#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "support/rawsqlite.h"
#include "support/scriptedrandom.h"
#include "support/testclock.h"

namespace {

struct NoScores : ScoreOffer {
    void offerScore(int, int) override {}
};

// A series of the main screen with a recorder on a history in `folder`.
struct Game {
    explicit Game(const QString& folder, int length = 10)
        : database(folder, clock),
          recorder(series, database, clock, [] { return QStringLiteral("Pim"); }) {
        QObject::connect(&series, &Series::answerJudged, &recorder, &SeriesRecorder::recordAnswer);
        series.reset(3, length);
    }

    // Chooses the drawn pair, or another operation, after `ms`, and judges.
    std::optional<Series::Verdict> answer(qint64 ms, bool right = true) {
        clock.advanceMs(ms);
        const Exercise& e = series.exercise();
        const QString wrong =
            e.operation == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
        series.chooseOperation(right ? e.operation : wrong);
        series.chooseNumber(e.factor);
        return series.judge(3);
    }

    TestClock clock;
    ScriptedRandom random{11};
    NoScores scores;
    Series series{random, scores, clock};
    HistoryDatabase database;
    SeriesRecorder recorder;
};

int answersIn(const QString& folder) {
    RawSqlite raw(folder + QStringLiteral("/history.sqlite"));
    return raw.value("SELECT count(*) FROM answer").toInt();
}

}  // namespace

class TestSeriesRecorder : public QObject {
    Q_OBJECT
private slots:
    // Every judged answer is in the history when the judgement returns, before the screen
    // can show its verdict; a series row when a series starts.
    void everyJudgedAnswer() {
        QTemporaryDir dir;
        Game game(dir.path(), 3);
        QVERIFY(game.database.open());
        int seenAtVerdict = -1;
        QObject::connect(&game.series, &Series::changed, [&] {
            if (game.series.state() == Series::State::Judged ||
                game.series.state() == Series::State::Ended)
                seenAtVerdict = answersIn(dir.path());
        });
        QVERIFY(game.series.start());
        QVERIFY(game.answer(4200)->right);
        QCOMPARE(seenAtVerdict, 1);
        QVERIFY(game.series.next());
        QVERIFY(!game.answer(900, false)->right);
        QCOMPARE(seenAtVerdict, 2);
        QVERIFY(game.series.next());
        QVERIFY(game.answer(1500)->end);
        QCOMPARE(seenAtVerdict, 3);

        const QList<HistoryRow> rows = HistoryStore(game.database).answersAfter(0, 10);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].child, QStringLiteral("Pim"));
        QCOMPARE(rows[0].mode, 3);
        QCOMPARE(rows[0].length, 3);
        QCOMPARE(rows[0].takenMs, 4200);
        QCOMPARE(rows[0].points, 3);
        QCOMPARE(rows[1].takenMs, 900);
        QCOMPARE(rows[1].points, 0);
        QVERIFY(!rows[1].right);
        QCOMPARE(rows[2].takenMs, 1500);
        QCOMPARE(rows[2].shownAt, rows[1].shownAt.addMSecs(900));

        // "Nog eens": a new series row.
        game.series.reset(2, 10);
        QVERIFY(game.series.start());
        game.answer(100);
        RawSqlite raw(game.database.path());
        QCOMPARE(raw.value("SELECT count(*) FROM series").toInt(), 2);
        QCOMPARE(raw.value("SELECT mode FROM series ORDER BY id DESC").toInt(), 2);
        QVERIFY(!game.database.takeNotice());
    }

    // A history that cannot be written never holds up the game; the player hears of it once,
    // at the first answer.
    void unwritableHistory() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        Game game(dir.filePath("file/Kwaffels"));
        QVERIFY(!game.database.open());
        QSignalSpy told(&game.recorder, &SeriesRecorder::problem);
        QVERIFY(game.series.start());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(game.answer(1000).has_value());
            QCOMPARE(told.size(), 1);
            QVERIFY(game.series.next());
        }
        QCOMPARE(told.first().first().toString(), HistoryDatabase::UnsavedText);
    }

    // A damaged history found when the game opens it is told at the first answer, not while
    // the start-up is still going on.
    void damagedToldAtFirstAnswer() {
        QTemporaryDir dir;
        QFile garbage(dir.filePath("history.sqlite"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '#'));
        garbage.close();
        Game game(dir.path());
        QSignalSpy told(&game.recorder, &SeriesRecorder::problem);
        QVERIFY(game.database.open());
        QVERIFY(game.series.start());
        QCOMPARE(told.size(), 0);
        game.answer(1000);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), HistoryDatabase::DamagedText);
        QCOMPARE(answersIn(dir.path()), 1);
    }

    // Not opened yet when the first series starts: the recorder opens it then.
    void opensWhenNeeded() {
        QTemporaryDir dir;
        Game game(dir.path());
        QCOMPARE(game.database.status(), HistoryDatabase::Status::Closed);
        QVERIFY(game.series.start());
        game.answer(1000);
        QVERIFY(game.database.isOpen());
        QCOMPARE(answersIn(dir.path()), 1);
    }
};

QTEST_GUILESS_MAIN(TestSeriesRecorder)
#include "test_seriesrecorder.moc"
