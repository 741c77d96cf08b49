/*
 * Checks the functions that judge an answer, give points, end a series and fill the message boxes.
 * They are called directly with literal values and the tests share no state, so their order does
 * not matter. Answers, factors and series lengths are passed as text, and an answer is right only
 * when its text is exactly that of the exercise.
 */
#include <QtTest>

#include "game/judgement.h"

using namespace Judgement;

class TestJudgement : public QObject {
    Q_OBJECT
private slots:
    // The number and operation columns hold the answer given; factor and symbol hold what the
    // exercise expects.
    void verdict_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("right");
        QTest::newRow("both right") << "100"
                                    << "100"
                                    << "x"
                                    << "x" << true;
        QTest::newRow("decimal factor") << "0,01"
                                        << "0,01"
                                        << ":"
                                        << ":" << true;
        // An open answer is the text "?", which needs no special case: it simply differs from the
        // expected text.
        QTest::newRow("number left open") << "?"
                                          << "100"
                                          << "x"
                                          << "x" << false;
        QTest::newRow("operation left open") << "100"
                                             << "100"
                                             << "?"
                                             << "x" << false;
        QTest::newRow("wrong number") << "10"
                                      << "100"
                                      << "x"
                                      << "x" << false;
        QTest::newRow("wrong operation") << "100"
                                         << "100"
                                         << "+"
                                         << "x" << false;
        // Dividing by 10 gives the same result as multiplying by 0,1, but the answer has to match
        // the exercise as written, so an equal calculation is still wrong.
        QTest::newRow("second reading does not count") << "10"
                                                       << "0,1"
                                                       << ":"
                                                       << "x" << false;
        QTest::newRow("no trimming") << "100 "
                                     << "100"
                                     << "x"
                                     << "x" << false;
        QTest::newRow("case counts") << "100"
                                     << "100"
                                     << "X"
                                     << "x" << false;
        // Both would mean the same number if they were parsed; compared as text they differ.
        QTest::newRow("point is not comma") << "0.1"
                                            << "0,1"
                                            << "x"
                                            << "x" << false;
    }
    void verdict() {
        QFETCH(QString, number);
        QFETCH(QString, factor);
        QFETCH(QString, operation);
        QFETCH(QString, symbol);
        Exercise exercise;
        exercise.Getal = factor;
        exercise.Operand2 = symbol;
        // QTEST reads the expected value from the "right" column itself, so that column has no
        // QFETCH. IsRight takes the operation before the number, the reverse of the columns; both
        // are QStrings, so the compiler would not notice a swap.
        QTEST(IsRight(exercise, operation, number), "right");
    }

    // The flags weigh differently, so swapped arguments would show: the first raises 1 point to 2,
    // the second raises it to 3.
    void points() {
        QCOMPARE(Points(false, false), 1);
        QCOMPARE(Points(true, false), 2);
        QCOMPARE(Points(false, true), 3);
    }

    // The length is text and the count a number. Ten exercises end a series of "10" but not one of
    // "50", so the limit follows the text.
    void seriesEnd() {
        QVERIFY(SeriesEnded(QStringLiteral("10"), 10));
        QVERIFY(!SeriesEnded(QStringLiteral("10"), 9));
        QVERIFY(!SeriesEnded(QStringLiteral("50"), 10));
        QVERIFY(SeriesEnded(QStringLiteral("50"), 50));
    }

    // The texts are compared to the last character, including the \r\n line ends and blank lines,
    // so any change of wording has to be made here too.
    void boxes() {
        const Box right = RightBox();
        QCOMPARE(right.title, QStringLiteral("PRIMA !"));
        QCOMPARE(right.text, QStringLiteral("Je hebt de oefening JUIST opgelost.\r\n\r\n"
                                            "Klik op 'Volgende' om verder te gaan."));
        QVERIFY(!right.exclamation);

        // The four arguments fill the line "45,6 : 10 = 4,56" in the order given; the spaces and
        // the equals sign are added by WrongBox.
        const Box wrong = WrongBox("45,6", ":", "10", "4,56");
        QCOMPARE(wrong.title, QStringLiteral("OEPS ! FOUT !"));
        QCOMPARE(wrong.text, QStringLiteral("Je hebt de oefening NIET JUIST opgelost.\r\n"
                                            "Kijk het maar eens na.\r\n\r\n"
                                            "Het juiste antwoord is : \r\n"
                                            "45,6 : 10 = 4,56\r\n\r\n"
                                            "Klik op 'Volgende' om verder te gaan."));
        // Of the three boxes, this is the one with the exclamation flag set.
        QVERIFY(wrong.exclamation);

        // The number of exercises is passed as text and goes into the message as it is.
        const Box end = EndBox("30");
        QCOMPARE(end.title, QStringLiteral("EINDE VAN DE OEFENING !"));
        QCOMPARE(end.text, QStringLiteral("Je hebt 30 oefeningen gemaakt.\r\n\r\n"
                                          "Klik op 'Nog eens' of sluit af."));
        QVERIFY(!end.exclamation);
    }
};

QTEST_GUILESS_MAIN(TestJudgement)
#include "test_judgement.moc"
