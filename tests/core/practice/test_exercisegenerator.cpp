/*
 * Checks how sums are drawn, rounded and written, using exact decimal arithmetic instead of
 * doubles. ScriptedRandom either replays a list of draws, so that one known sum comes out, or runs
 * from a seed, so that thousands of sums can be held against general rules. The whole sums come
 * from Generate, and exact turns their texts back into scaled integers for checking. Narrower
 * tests take single stages: the draw itself, the base number, the rounding, the texts and the
 * panels.
 */
#include <QtTest>

#include "core/practice/exercisegenerator.h"
#include "core/practice/numbertext.h"
#include "support/scriptedrandom.h"

using namespace ExerciseGenerator;

namespace {

// A number text as an exact decimal, scaled to nine decimals: "45,6" gives 45600000000.
// Doubles would hide exactly the faults these tests look for.
using Exact = __int128;
constexpr int Scale = 9;

// Joins the digits before the comma to the fraction padded with zeros and reads the whole as one
// integer: 4,56 becomes 4 and 560000000, so 4560000000. Any other character would be counted as a
// digit too, which is why the sweep runs wellFormed first. A fraction of more than nine places
// would end up at another scale; the sums need six at most, for three decimals times 0,001.
Exact exact(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    Q_ASSERT(fraction.size() <= Scale);
    fraction += QString(Scale - fraction.size(), QLatin1Char('0'));
    Exact value = 0;
    for (const QChar c : whole + fraction) value = value * 10 + (c.unicode() - '0');
    return value;
}

int decimalsOf(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : int(text.size() - comma - 1);
}

// Plain digits with at most one comma that is neither first nor last, and no trailing zero
// after it: the form NumberToText gives.
bool wellFormed(const QString& text) {
    // Takes 0,062 and 100 but refuses 012, 12,0 and ,5. It is static so that the sweep does not
    // build the pattern anew for each text.
    static const QRegularExpression form(QStringLiteral("^(0|[1-9][0-9]*)(,[0-9]*[1-9])?$"));
    return form.match(text).hasMatch();
}

}  // namespace

class TestExerciseGenerator : public QObject {
    Q_OBJECT
private slots:
    // The worked examples, each made by feeding the draws that lead to it.
    void workedExamples_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<double>>("draws");
        // The column names do not follow the fields they are held against: operand is the
        // operation code, operand2 the symbol, getal the factor, getal1 the first number and
        // getal2 the result.
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("operand2");
        QTest::addColumn<QString>("getal");
        QTest::addColumn<QString>("getal1");
        QTest::addColumn<QString>("getal2");
        // level 1/2: number, operation, factor; level 3: decimals, number, operation, factor
        QTest::newRow("37 x 100") << 1 << QList<double>{0.365, 0.9, 0.9} << "3"
                                  << "x"
                                  << "100"
                                  << "37"
                                  << "3700";
        // Traced with the ranges listed in drawsStayInRange: 100 * 0.575 + 1 is 58.5, so the base
        // number is 58; 3 * 0.5 + 1 is 2.5, so the operation is 2, and the factor code is 2 as
        // well, which is 10. In a subtraction the base number is the result, so the first number
        // is 58 + 10 = 68.
        QTest::newRow("68 - 10") << 1 << QList<double>{0.575, 0.5, 0.5} << "2"
                                 << "-"
                                 << "10"
                                 << "68"
                                 << "58";
        QTest::newRow("7000 : 1000") << 2 << QList<double>{0.065, 0.9, 0.5} << "4"
                                     << ":"
                                     << "1000"
                                     << "7000"
                                     << "7";
        QTest::newRow("45,6 x 0,1") << 3 << QList<double>{0.1, 0.456, 0.6, 0.6} << "3"
                                    << "x"
                                    << "0,1"
                                    << "45,6"
                                    << "4,56";
        QTest::newRow("3,07 + 100") << 3 << QList<double>{0.5, 0.0307, 0.1, 0.05} << "1"
                                    << "+"
                                    << "100"
                                    << "3,07"
                                    << "103,07";
        QTest::newRow("0,0025 : 0,01") << 3 << QList<double>{0.5, 0.0025, 0.9, 0.75} << "4"
                                       << ":"
                                       << "0,01"
                                       << "0,0025"
                                       << "0,25";
        QTest::newRow("99,999 + 0,001") << 3 << QList<double>{0.9, 0.99999, 0.1, 0.9} << "1"
                                        << "+"
                                        << "0,001"
                                        << "99,999"
                                        << "100";
    }
    void workedExamples() {
        QFETCH(int, level);
        QFETCH(QList<double>, draws);
        ScriptedRandom random;
        random.script = draws;
        const Exercise e = Generate(level, random);
        // The script must be used up exactly, because one draw too many or too few would shift the
        // meaning of those after it.
        QCOMPARE(random.drawn, draws.size());
        QTEST(e.operationCode, "operand");
        QTEST(e.operation, "operand2");
        QTEST(e.factor, "getal");
        QTEST(e.firstNumber, "getal1");
        QTEST(e.result, "getal2");
    }

    // The level-3 base number is rounded on its single-precision value, ties to the even digit.
    void roundingHalfToEven_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("tie down to even") << 0.125f << 2 << "0,12";
        QTest::newRow("tie up to even") << 0.375f << 2 << "0,38";
        QTest::newRow("tie at one decimal") << 0.25f << 1 << "0,2";
        QTest::newRow("tie at three decimals") << 0.0625f << 3 << "0,062";
        // 12.345 has no exact single-precision form; the nearest value lies slightly above it, so
        // this is no tie and goes up. The ties above are exact in binary, such as 0.375, where
        // 37.5 hundredths go to the even 38.
        QTest::newRow("float just above a decimal tie") << 12.345f << 2 << "12,35";
        QTest::newRow("trailing zeros vanish") << 12.0004f << 3 << "12";
        QTest::newRow("up to a hundred") << 99.96f << 1 << "100";
    }
    void roundingHalfToEven() {
        QFETCH(float, value);
        QFETCH(int, decimals);
        QTEST(NumberToText(RoundHalfEven(value, decimals)), "text");
    }

    // r = 0.0012500000001: 100r is 0.12500000001 in double precision but exactly 0.125 in single
    // precision, a tie that goes down to 0,12.
    void baseNumberTieIsJudgedInSinglePrecision() {
        ScriptedRandom random;
        random.script = {0.5, 0.0012500000001};
        int k = 0;
        // The first draw gives 3 * 0.5 + 1 = 2.5, so two decimals, reported through k. Judged in
        // double precision the value would lie above the tie and give 0,13.
        QCOMPARE(NumberToText(DrawBaseNumber(3, random, &k)), QStringLiteral("0,12"));
        QCOMPARE(k, 2);
    }

    void baseNumberEnds_data() {
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QString>("text");
        // One decimal is drawn, and 100 * 0.0004 = 0.04 rounds to 0. Level 3 can thus have a base
        // number of 0, while the lower levels start at 1.
        QTest::newRow("zero below half a unit") << QList<double>{0.0, 0.0004} << "0";
        QTest::newRow("a hundred within half a unit") << QList<double>{0.0, 0.9996} << "100";
        QTest::newRow("r close to 1 in single precision")
            << QList<double>{0.99, 0.999999999} << "100";
    }
    void baseNumberEnds() {
        QFETCH(QList<double>, draws);
        ScriptedRandom random;
        random.script = draws;
        QTEST(NumberToText(DrawBaseNumber(3, random)), "text");
    }

    void panelsPerLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("division");
        QTest::addColumn<bool>("getal2");
        QTest::addColumn<bool>("getal3Touched");
        QTest::addColumn<bool>("getal3");
        QTest::newRow("gemakkelijk") << 1 << false << false << true << false;
        QTest::newRow("iets moeilijker") << 2 << true << true << false << false;
        QTest::newRow("extra moeilijk") << 3 << true << true << true << true;
    }
    void panelsPerLevel() {
        QFETCH(int, level);
        const Panels p = PanelsFor(level);
        QTEST(p.divisionShown, "division");
        QTEST(p.getal2Shown, "getal2");
        QTEST(p.getal3Touched, "getal3Touched");
        QTEST(p.getal3Shown, "getal3");
    }

    // The decimal factors must read exactly like the captions of their buttons.
    void factorTexts() {
        const QStringList expected{"1",      "10",  "100",  "1000", "10000",
                                   "100000", "0,1", "0,01", "0,001"};
        // Factor codes count from 1, the list from 0. The order matters because a level draws an
        // unbroken range of codes: 2 to 6 at level 2 and 3 to 9 at level 3.
        for (int f = 1; f <= 9; ++f) QCOMPARE(FactorText(f), expected[f - 1]);
        QCOMPARE(OperationSymbol(1) + OperationSymbol(2) + OperationSymbol(3) + OperationSymbol(4),
                 QStringLiteral("+-x:"));
    }

    // Many seeded exercises per level: the sum holds exactly as decimals, and only what the level
    // allows ever occurs.
    void propertiesOverManyExercises_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QStringList>("factors");
        QTest::newRow("gemakkelijk")
            << 1 << QStringList{"+", "-", "x"} << QStringList{"1", "10", "100"};
        QTest::newRow("iets moeilijker") << 2 << QStringList{"+", "-", "x", ":"}
                                         << QStringList{"10", "100", "1000", "10000", "100000"};
        QTest::newRow("extra moeilijk")
            << 3 << QStringList{"+", "-", "x", ":"}
            << QStringList{"100", "1000", "10000", "100000", "0,1", "0,01", "0,001"};
    }
    void propertiesOverManyExercises() {
        QFETCH(int, level);
        QFETCH(QStringList, operations);
        QFETCH(QStringList, factors);
        ScriptedRandom random(20240 + level);
        QSet<QString> seenOperations, seenFactors, seenDecimals;
        constexpr int Count = 30000;
        for (int i = 0; i < Count; ++i) {
            const int before = random.drawn;
            const Exercise e = Generate(level, random);
            const QString where =
                QStringLiteral("%1 %2 %3 = %4").arg(e.firstNumber, e.operation, e.factor, e.result);
            QCOMPARE(random.drawn - before, level == 3 ? 4 : 3);

            QVERIFY2(operations.contains(e.operation), qPrintable(where));
            QVERIFY2(factors.contains(e.factor), qPrintable(where));
            QCOMPARE(e.operationCode, QString::number(operations.indexOf(e.operation) + 1));
            seenOperations << e.operation;
            seenFactors << e.factor;

            for (const QString& text : {e.firstNumber, e.result}) {
                QVERIFY2(wellFormed(text), qPrintable(where));
                QCOMPARE(NumberToText(TextToNumber(text)), text);
            }

            const Exact first = exact(e.firstNumber), result = exact(e.result),
                        factor = exact(e.factor);
            Exact one = 1;
            for (int d = 0; d < Scale; ++d) one *= 10;
            // Each sum is tested without dividing, since an integer division would drop a
            // remainder and hide an error. Two scaled values multiplied carry 18 decimals, so the
            // other side is multiplied by one to match: for 0,0025 : 0,01 = 0,25 both sides are
            // 2500000000000000. Larger sums go beyond 64 bits, hence the 128-bit type.
            switch (e.operationCode.toInt()) {
                case 1:
                    QVERIFY2(result == first + factor, qPrintable(where));
                    break;
                case 2:
                    QVERIFY2(first == result + factor, qPrintable(where));
                    break;
                case 3:
                    QVERIFY2(result * one == first * factor, qPrintable(where));
                    break;
                case 4:
                    QVERIFY2(first * one == result * factor, qPrintable(where));
                    break;
            }

            // The base number is the first number for + and x but the result for - and :, where
            // the first number is worked out from it. That keeps differences from going negative
            // and quotients from running on without end.
            const bool drawnFirst = e.operation == "+" || e.operation == "x";
            const QString base = drawnFirst ? e.firstNumber : e.result;
            QVERIFY2(exact(base) <= 100 * one, qPrintable(where));
            if (level < 3) {
                QVERIFY2(decimalsOf(base) == 0 && exact(base) >= one, qPrintable(where));
            } else {
                QVERIFY2(decimalsOf(base) <= 3, qPrintable(where));
                seenDecimals << QString::number(decimalsOf(base));
            }
        }
        // Each operation and factor met was already found in its list, so equal counts mean that
        // every allowed one did occur.
        QCOMPARE(seenOperations.size(), operations.size());
        QCOMPARE(seenFactors.size(), factors.size());
        if (level == 3)
            QCOMPARE(seenDecimals.size(), 4);  // 0 when the rounding left a whole number
    }

    // Every draw of the game stays in its range at both ends of r, even at the largest double
    // below 1, where c * r + a itself can round up to c + a.
    void drawsStayInRange_data() {
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("a");
        QTest::newRow("welcome picture") << 6 << 1;
        QTest::newRow("exercise picture") << 8 << 1;
        QTest::newRow("base number") << 100 << 1;
        QTest::newRow("decimals") << 3 << 1;
        QTest::newRow("operation, level 1") << 3 << 1;
        QTest::newRow("operation, levels 2 and 3") << 4 << 1;
        QTest::newRow("factor, level 1") << 3 << 1;
        QTest::newRow("factor, level 2") << 5 << 2;
        QTest::newRow("factor, level 3") << 7 << 3;
    }
    void drawsStayInRange() {
        QFETCH(int, c);
        QFETCH(int, a);
        // The largest double below 1. With c = 4 and a = 1, 4 * r + 1 falls halfway between 5 and
        // the double before it and rounds to 5, one past the last code, where 4 is expected. One
        // double lower, the sum stays below 5 by itself.
        const double belowOne = 1.0 - std::ldexp(1.0, -53);
        QCOMPARE(RandomSource::drawFrom(0.0, c, a), a);
        QCOMPARE(RandomSource::drawFrom(belowOne, c, a), c + a - 1);
        QCOMPARE(RandomSource::drawFrom(std::nextafter(belowOne, 0.0), c, a), c + a - 1);
    }

    // All draws at the top still make a whole exercise: operation code 4 at most, and the
    // computed number in place.
    void exerciseFromTopDraws_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("sum");
        QTest::newRow("gemakkelijk") << 1 << "100 x 100 = 10000";
        QTest::newRow("iets moeilijker") << 2 << "10000000 : 100000 = 100";
        QTest::newRow("extra moeilijk") << 3 << "0,1 : 0,001 = 100";
    }
    void exerciseFromTopDraws() {
        QFETCH(int, level);
        ScriptedRandom random;
        // Four draws serve every level; the lower ones use three and leave the last. At level 3
        // they give three decimals, base number 100, a division and 0,001, so the first number is
        // 100 times 0,001 = 0,1.
        random.script = QList<double>(4, 1.0 - std::ldexp(1.0, -53));
        const Exercise e = Generate(level, random);
        QTEST(e.firstNumber + " " + e.operation + " " + e.factor + " = " + e.result, "sum");
    }

    // The number of decimals drawn bounds the decimals shown; all three occur.
    void levelThreeDecimals() {
        ScriptedRandom random(7);
        QSet<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int k = 0;
            const QString text = NumberToText(DrawBaseNumber(3, random, &k));
            QVERIFY(k >= 1 && k <= 3);
            // Fewer decimals than drawn are allowed because trailing zeros are dropped: 12.0004 at
            // three decimals reads 12.
            QVERIFY2(decimalsOf(text) <= k, qPrintable(text));
            seen << k;
        }
        QCOMPARE(seen.size(), 3);
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestExerciseGenerator)
#include "test_exercisegenerator.moc"
