/*
 * Checks the verdict on a chosen operation and number, along with the points, the end of a series
 * and the message boxes. A table pins down single verdicts, including unreadable and unchosen
 * input. A sweep then draws seeded exercises, tries each pair of buttons the level shows and
 * compares IsRight with reallyTrue, which reckons the same sum in scaled integers of its own. The
 * sweep takes its exercises from Generate and its buttons from PanelsFor, so a change in either
 * can surface here.
 */
#include <QtTest>

#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "support/scriptedrandom.h"

using namespace Judgement;

namespace {

// The buttons a level puts on the screen, from their panels.
QStringList visibleOperations(int level) {
    QStringList symbols{"+", "-", "x"};
    if (ExerciseGenerator::PanelsFor(level).divisionShown) symbols << ":";
    return symbols;
}

QStringList visibleNumbers(int level) {
    const ExerciseGenerator::Panels panels = ExerciseGenerator::PanelsFor(level);
    QStringList numbers{"1", "10", "100"};
    // The panels add up: level 1 has three numbers, level 2 six and level 3 nine. With the
    // operations that makes 9, 24 and 36 pairs to try for each exercise.
    if (panels.getal2Shown)
        numbers << "1000"
                << "10000"
                << "100000";
    if (panels.getal3Shown)
        numbers << "0,1"
                << "0,01"
                << "0,001";
    return numbers;
}

// An independent reckoning for the sweep: every number of the game has at most six decimals,
// so at a fixed scale of 10^12 all of it is whole-number arithmetic.
using Fixed = __int128;
// 128 bits still hold the largest product: ten million times 100000, each scaled by 10^12, is
// 10^36, against a limit of about 1.7 * 10^38. Two more places would multiply it by 10^4 and
// overflow.
constexpr int FixedDecimals = 12;

// Pads the fraction to twelve places, so 45,6 becomes 45600000000000. Nothing unreadable is
// refused here; the texts must come from the generator or the button captions.
Fixed fixed(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QString digits = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    Q_ASSERT(fraction.size() <= FixedDecimals);
    digits += fraction + QString(FixedDecimals - fraction.size(), QLatin1Char('0'));
    Fixed value = 0;
    for (const QChar c : digits) value = value * 10 + (c.unicode() - '0');
    return value;
}

bool reallyTrue(const Exercise& e, const QString& operation, const QString& number) {
    Fixed one = 1;
    for (int i = 0; i < FixedDecimals; ++i) one *= 10;
    const Fixed a = fixed(e.firstNumber), b = fixed(number), c = fixed(e.result);
    if (operation == "+") return a + b == c;
    if (operation == "-") return a - b == c;
    // A product of two scaled values carries the scale twice, so the result is scaled once more:
    // for 45,6 x 0,1 = 4,56 both sides are 4.56 * 10^24.
    if (operation == "x") return a * b == c * one;
    // Multiplied out to avoid a truncated quotient. A number of 0 would make 0 : 0 = 0 true here,
    // but no button shows 0. An operation other than the four would also land on this line.
    return a * one == c * b;  // ":"
}

}  // namespace

class TestJudgement : public QObject {
    Q_OBJECT
private slots:
    // Exercises with the pairs that solve them and some that do not. Where a sum has a second
    // reading, both are right.
    void verdict_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("right");
        const auto row = [](const char* name, const char* first, const char* result,
                            const char* operation, const char* number, bool right) {
            QTest::newRow(name) << first << result << operation << number << right;
        };
        row("x 0,1 drawn", "45,6", "4,56", "x", "0,1", true);
        row(": 10 reads the same", "45,6", "4,56", ":", "10", true);
        row("x 100 drawn", "0,17", "17", "x", "100", true);
        row(": 0,01 reads the same", "0,17", "17", ":", "0,01", true);
        row(": 1000 drawn", "7000", "7", ":", "1000", true);
        row("x 0,001 reads the same", "7000", "7", "x", "0,001", true);
        row("x 1 drawn", "37", "37", "x", "1", true);
        row(": 1 reads the same", "37", "37", ":", "1", true);
        row("+ 1 is not x 1", "37", "37", "+", "1", false);
        row("x 10 is not : 10", "45,6", "4,56", "x", "10", false);
        row("+ has no second reading", "3,07", "103,07", "+", "100", true);
        row("+ and the wrong number", "3,07", "103,07", "+", "10", false);
        row("- drawn", "68", "58", "-", "10", true);
        row("- and the wrong number", "68", "58", "-", "100", false);
        row("- is not +", "68", "58", "+", "10", false);
        row("sum up to a whole hundred", "99,999", "100", "+", "0,001", true);
        row("a millionth", "0,001", "0,000001", "x", "0,001", true);
        row("a millionth divided", "0,001", "0,000001", ":", "1000", true);
        row("ten million", "100", "10000000", "x", "100000", true);
        row("zero times anything", "0", "0", "x", "0,01", true);
        row("zero divided by anything", "0", "0", ":", "100000", true);
        row("zero plus something", "0", "0", "+", "1", false);
        row("number left open", "37", "3700", "x", "?", false);
        // Read as 0, an unreadable number would make these sums true.
        row("number left open, + would keep it", "37", "37", "+", "?", false);
        row("number left open, x would keep zero", "0", "0", "x", "?", false);
        row("operation left open", "37", "3700", "?", "100", false);
        row("both left open", "37", "3700", "?", "?", false);
        row("unknown operation", "37", "3700", "X", "100", false);
        row("point is not comma", "45,6", "4,56", "x", "0.1", false);
        row("no trimming", "37", "3700", "x", "100 ", false);
        row("empty number", "37", "3700", "x", "", false);
        row("comma without digits", "37", "3700", "x", "100,", false);
        // 10^21 does not fit a 64-bit integer, whose largest signed value is about 9.2 * 10^18.
        // Such input must give false and not wrap round to some other number.
        row("far too many digits", "37", "3700", "x", "1000000000000000000000", false);
        // Multiplied out, 0 = 0 * 0 holds, so a divisor of 0 has to be refused separately.
        row("division by zero", "0", "0", ":", "0", false);
    }
    void verdict() {
        QFETCH(QString, first);
        QFETCH(QString, result);
        QFETCH(QString, operation);
        QFETCH(QString, number);
        // Only the two numbers are filled in; operation and factor stay unset. The verdict must
        // therefore follow from the sum itself and not from a comparison with the drawn pair,
        // which is what lets 45,6 : 10 count as right next to 45,6 x 0,1.
        Exercise exercise;
        exercise.firstNumber = first;
        exercise.result = result;
        QTEST(IsRight(exercise, operation, number), "right");
    }

    // Many seeded exercises per level; every pair of buttons on the screen is tried. Exactly the
    // true sums are right, the drawn pair always among them.
    void everyVisiblePair_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("secondReadings");
        QTest::newRow("gemakkelijk") << 1 << false;
        QTest::newRow("iets moeilijker") << 2 << false;
        QTest::newRow("extra moeilijk") << 3 << true;
    }
    void everyVisiblePair() {
        QFETCH(int, level);
        QFETCH(bool, secondReadings);
        ScriptedRandom random(9000 + level);
        const QStringList operations = visibleOperations(level);
        const QStringList numbers = visibleNumbers(level);
        int withSecondReading = 0;
        constexpr int Count = 5000;
        for (int i = 0; i < Count; ++i) {
            const Exercise e = ExerciseGenerator::Generate(level, random);
            QVERIFY2(
                IsRight(e, e.operation, e.factor),
                qPrintable(e.firstNumber + " " + e.operation + " " + e.factor + " = " + e.result));
            int rightPairs = 0;
            for (const QString& operation : operations) {
                for (const QString& number : numbers) {
                    const bool right = IsRight(e, operation, number);
                    QVERIFY2(right == reallyTrue(e, operation, number),
                             qPrintable(e.firstNumber + " " + operation + " " + number + " = " +
                                        e.result));
                    rightPairs += right;
                }
            }
            // Counts exercises, not pairs. At level 3, 0 as first number and result gives 18 right
            // pairs, nine numbers each with x and :, yet adds one.
            withSecondReading += rightPairs > 1;
        }
        // Only level 3 shows both a factor and its reciprocal (x 0,1 and : 10), and its base
        // number can be 0; the lower levels have one true pair per sum.
        QCOMPARE(withSecondReading > 0, secondReadings);
    }

    void points_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::newRow("gemakkelijk") << 1 << 1;
        QTest::newRow("iets moeilijker") << 2 << 2;
        QTest::newRow("extra moeilijk") << 3 << 3;
        QTest::newRow("no level of the game") << 0 << 1;
    }
    void points() {
        QFETCH(int, level);
        QTEST(Points(level), "points");
    }

    void seriesEnd() {
        QVERIFY(SeriesEnded(10, 10));
        QVERIFY(!SeriesEnded(10, 9));
        // The second argument has to reach the first: 10 ends a series of 10 but not one of 50, so
        // the end cannot be a fixed count.
        QVERIFY(!SeriesEnded(50, 10));
        QVERIFY(SeriesEnded(50, 50));
    }

    void boxes() {
        const Box right = RightBox();
        QCOMPARE(right.title, QStringLiteral("PRIMA !"));
        QCOMPARE(right.text, QStringLiteral("Je hebt de oefening JUIST opgelost.\r\n\r\n"
                                            "Klik op 'Volgende' om verder te gaan."));
        QVERIFY(!right.exclamation);

        const Box wrong = WrongBox("45,6", ":", "10", "4,56");
        QCOMPARE(wrong.title, QStringLiteral("OEPS ! FOUT !"));
        QCOMPARE(wrong.text, QStringLiteral("Je hebt de oefening NIET JUIST opgelost.\r\n"
                                            "Kijk het maar eens na.\r\n\r\n"
                                            "Het juiste antwoord is : \r\n"
                                            "45,6 : 10 = 4,56\r\n\r\n"
                                            "Klik op 'Volgende' om verder te gaan."));
        QVERIFY(wrong.exclamation);

        const Box end = EndBox(30);
        QCOMPARE(end.title, QStringLiteral("EINDE VAN DE OEFENING !"));
        QCOMPARE(end.text, QStringLiteral("Je hebt 30 oefeningen gemaakt.\r\n\r\n"
                                          "Klik op 'Nog eens' of sluit af."));
        QVERIFY(!end.exclamation);
    }
};

QTEST_GUILESS_MAIN(TestJudgement)
#include "test_judgement.moc"
