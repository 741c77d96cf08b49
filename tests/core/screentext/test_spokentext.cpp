/*
 * Checks the sentences that put an exercise into words. A real Series is taken through reset,
 * start, the two choices, judge and next, with scripted random numbers and a test clock, and
 * SpokenText reads its state after the steps that matter. The expected text is partly filled in
 * from the series itself, so the tests do not depend on which sum was drawn.
 */
#include <QtTest>

#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "core/screentext/spokentext.h"
#include "support/scriptedrandom.h"
#include "support/testclock.h"

namespace {

// Drops every score, so that a Series can run without a top 10 behind it.
struct NoOffers : ScoreOffer {
    void offerScore(int, int) override {}
};

}  // namespace

class TestSpokenText : public QObject {
    Q_OBJECT
private slots:
    // The sum in words at every step of an exercise: the signs by their Dutch names, the open
    // parts as "vraagteken", and the exercise's number only while nothing is chosen yet.
    void sentences_data() {
        QTest::addColumn<QString>("operation");  // chosen first, "" for none
        QTest::addColumn<QString>("number");     // chosen next, "" for none
        QTest::addColumn<QString>("sum");        // with first = A and result = B
        QTest::addColumn<bool>("numbered");
        QTest::newRow("fresh") << ""
                               << ""
                               << "A vraagteken vraagteken is B" << true;
        QTest::newRow("plus") << "+"
                              << ""
                              << "A plus vraagteken is B" << false;
        QTest::newRow("min") << "-"
                             << ""
                             << "A min vraagteken is B" << false;
        QTest::newRow("keer") << "x"
                              << ""
                              << "A keer vraagteken is B" << false;
        QTest::newRow("gedeeld door") << ":"
                                      << ""
                                      << "A gedeeld door vraagteken is B" << false;
        // The number may be chosen before the sign; the sign is then the part still read as
        // "vraagteken".
        QTest::newRow("number only") << ""
                                     << "0,01"
                                     << "A vraagteken 0,01 is B" << false;
        QTest::newRow("both") << "x"
                              << "100000"
                              << "A keer 100000 is B" << false;
    }
    void sentences() {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(QString, sum);
        QFETCH(bool, numbered);
        ScriptedRandom random(3);
        NoOffers offers;
        TestClock clock;
        Series series(random, offers, clock);
        series.reset(3, 20);
        // After reset but before start there is no sum to read, so the text is empty.
        QVERIFY(SpokenText::sum(series).isEmpty());
        series.start();
        if (!operation.isEmpty()) QVERIFY(series.chooseOperation(operation));
        if (!number.isEmpty()) QVERIFY(series.chooseNumber(number));
        // The placeholders are the only capitals in the expected sum, so these replacements touch
        // nothing else. "Oefening" is put in front only afterwards.
        sum.replace(QLatin1Char('A'), series.exercise().firstNumber);
        sum.replace(QLatin1Char('B'), series.exercise().result);
        QCOMPARE(SpokenText::sum(series), sum);
        QCOMPARE(SpokenText::exercise(series), numbered ? "Oefening 1 van 20: " + sum : sum);
    }

    // The number counts the exercises: the next one is read as the second.
    void nextExerciseIsNumbered() {
        ScriptedRandom random(3);
        NoOffers offers;
        TestClock clock;
        Series series(random, offers, clock);
        series.reset(1, 10);
        series.start();
        // Both parts are chosen, then judged, before next moves on to the second exercise.
        series.chooseOperation(QStringLiteral("+"));
        series.chooseNumber(QStringLiteral("1"));
        series.judge(1);
        series.next();
        // Only the opening is compared, because the rest depends on the new sum.
        QVERIFY(SpokenText::exercise(series).startsWith(QStringLiteral("Oefening 2 van 10: ")));
        QCOMPARE(SpokenText::points(12), QStringLiteral("Je punten: 12"));
    }
};

QTEST_GUILESS_MAIN(TestSpokenText)
#include "test_spokentext.moc"
