#include <QSet>
#include <QtTest>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/levels.h"
#include "core/practice/measuregenerator.h"
#include "core/practice/measureunits.h"
#include "core/practice/scoreoffer.h"
#include "core/practice/series.h"
#include "core/practice/skill.h"
#include "support/scriptedrandom.h"
#include "support/testclock.h"

namespace {

// Every caption of the number panel.
QStringList panelFactors() {
    QStringList factors;
    for (int f = 1; f <= 9; ++f) factors << ExerciseGenerator::FactorText(f);
    return factors;
}

// Decimals of a number text once trailing zeros are gone.
int decimalsOf(const QString& text) { return Decimal::parse(text)->canonical().decimals; }

// The amount in the smallest unit of its quantity (mm, mg, ml), worked out from the unit's
// place alone: each unit is ten of the one below it.
Decimal inSmallest(const QString& number, int unitIndex) {
    Decimal d = *Decimal::parse(number);
    for (int i = unitIndex; i < MeasureUnits::Count - 1; ++i) d = d * Decimal{10, 0};
    return d;
}

// Every pair of the panel that makes the sum true.
QStringList rightPairs(const Exercise& e) {
    QStringList pairs;
    for (const QString& op : {"+", "-", "x", ":"})
        for (const QString& f : panelFactors())
            if (Judgement::IsRight(e, op, f)) pairs << op + " " + f;
    return pairs;
}

// Whether the number is below the limit, exactly.
bool below(const QString& number, int limit) {
    const Decimal d = Decimal::parse(number)->canonical();
    __int128 scaled = limit;
    for (int i = 0; i < d.decimals; ++i) scaled *= 10;
    return d.units < scaled;
}

QString line(const Exercise& e) {
    return e.firstText() + " " + e.operation + " " + e.factor + " = " + e.resultText();
}

struct NoScores : ScoreOffer {
    QList<int> levels;
    void offerScore(int, int level) override { levels << level; }
};

}  // namespace

class TestMeasureGenerator : public QObject {
    Q_OBJECT
private slots:
    // Thousands of conversions over a fixed seed, at the first reach and at the widest: each
    // a true conversion between two units of one quantity, checked through the units' places
    // alone; numbers of at most three decimals and fewer than seven whole digits; the drawn pair
    // on the panel, and exactly the true pairs of the panel judged right.
    void everyConversionTrue_data() {
        QTest::addColumn<int>("reach");
        QTest::newRow("first reach") << MeasureGenerator::FirstReach;
        QTest::newRow("widest reach") << MeasureGenerator::MaxReach;
        QTest::newRow("asked too wide") << 9;
    }
    void everyConversionTrue() {
        QFETCH(int, reach);
        const int widest = std::min(reach, MeasureGenerator::MaxReach);
        ScriptedRandom random(20261218);
        QSet<QString> pairs;  // unit to unit
        QSet<int> steps;
        for (int i = 0; i < 20000; ++i) {
            const Exercise e = MeasureGenerator::Generate(reach, random);
            const QString text = line(e);
            const auto from = MeasureUnits::find(e.firstUnit);
            const auto to = MeasureUnits::find(e.resultUnit);
            QVERIFY2(from && to, qPrintable(text));
            QVERIFY2(from->quantity == to->quantity, qPrintable(text));
            const int apart = std::abs(from->index - to->index);
            QVERIFY2(apart >= 1 && apart <= widest, qPrintable(text));
            steps.insert(apart);
            pairs.insert(e.firstUnit + ">" + e.resultUnit);
            QVERIFY2(inSmallest(e.firstNumber, from->index) == inSmallest(e.result, to->index),
                     qPrintable(text));
            for (const QString& n : {e.firstNumber, e.result}) {
                QVERIFY2(decimalsOf(n) <= MeasureGenerator::MaxDecimals, qPrintable(text));
                QVERIFY2(below(n, 1000000), qPrintable(text));
                QVERIFY2(Decimal::parse(n)->units > 0, qPrintable(text));
            }
            // Written as the game writes numbers: no trailing zero behind the comma.
            QVERIFY2(!e.firstNumber.contains(',') || !e.firstNumber.endsWith('0'),
                     qPrintable(text));
            QVERIFY2(!e.result.contains(',') || !e.result.endsWith('0'), qPrintable(text));
            QVERIFY2(panelFactors().contains(e.factor), qPrintable(text));
            QCOMPARE(e.operation,
                     to->index > from->index ? QStringLiteral("x") : QStringLiteral(":"));
            QCOMPARE(e.operationCode,
                     to->index > from->index ? QStringLiteral("3") : QStringLiteral("4"));
            // The true pairs of the panel: x or : by 10^steps, and the other reading by
            // 0,1 to 0,001 where the panel has it.
            QStringList expected;
            const QString power = ExerciseGenerator::FactorText(apart + 1);
            const QString fraction =
                apart <= 3 ? ExerciseGenerator::FactorText(apart + 6) : QString();
            const bool bigger = to->index > from->index;
            expected << (bigger ? "x " : ": ") + power;
            if (!fraction.isEmpty()) expected << (bigger ? ": " : "x ") + fraction;
            QStringList found = rightPairs(e);
            found.sort();
            expected.sort();
            QVERIFY2(found == expected, qPrintable(text + ": " + found.join(", ")));
            QCOMPARE(Skill::of(e)->shift, apart);
        }
        QCOMPARE(steps.size(), widest);
        // Every quantity, both ways, every unit at least once.
        QSet<QString> units;
        for (const QString& p : pairs) units << p.section('>', 0, 0) << p.section('>', 1, 1);
        QCOMPARE(units.size(), 3 * MeasureUnits::Count);
    }

    // Every conversion skill has its exercises; a skill of six steps, or another family, none.
    void generateSkill() {
        ScriptedRandom random(3);
        int measures = 0;
        for (const Skill& skill : Skill::all()) {
            if (skill.family != Skill::Family::Measure) {
                QVERIFY(!MeasureGenerator::Generate(skill, random));
                continue;
            }
            ++measures;
            for (int i = 0; i < 50; ++i) {
                const std::optional<Exercise> e = ExerciseGenerator::Generate(skill, random);
                QVERIFY2(e, qPrintable(skill.key()));
                QVERIFY2(Skill::of(*e) == skill, qPrintable(skill.key() + ": " + line(*e)));
                QVERIFY2(Judgement::IsRight(*e, e->operation, e->factor), qPrintable(line(*e)));
            }
        }
        QCOMPARE(measures, 3 * 2 * MeasureGenerator::MaxReach);
        QVERIFY(!MeasureGenerator::Generate(*Skill::fromKey("me.up.6.m"), random));
    }

    void keys_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstUnit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("resultUnit");
        QTest::addColumn<QString>("key");
        QTest::newRow("km to m") << "3,5"
                                 << "km"
                                 << "3500"
                                 << "m"
                                 << "me.up.3.m";
        QTest::newRow("mg to g") << "250"
                                 << "mg"
                                 << "0,25"
                                 << "g"
                                 << "me.down.3.g";
        QTest::newRow("dal to cl") << "2"
                                   << "dal"
                                   << "2000"
                                   << "cl"
                                   << "me.up.3.l";
        QTest::newRow("km to mm") << "1"
                                  << "km"
                                  << "1000000"
                                  << "mm"
                                  << "me.up.6.m";
        QTest::newRow("two quantities") << "1"
                                        << "km"
                                        << "1000"
                                        << "g"
                                        << "";
        QTest::newRow("one unit") << "1"
                                  << "km"
                                  << "1"
                                  << "km"
                                  << "";
        QTest::newRow("no unit") << "1"
                                 << "km"
                                 << "1000"
                                 << ""
                                 << "";
        QTest::newRow("unknown unit") << "1"
                                      << "Km"
                                      << "1000"
                                      << "m"
                                      << "";
        QTest::newRow("no number") << "a"
                                   << "km"
                                   << "1000"
                                   << "m"
                                   << "";
    }
    void keys() {
        QFETCH(QString, key);
        Exercise e;
        QFETCH(QString, first);
        QFETCH(QString, result);
        e.firstNumber = first;
        e.result = result;
        QFETCH(QString, firstUnit);
        QFETCH(QString, resultUnit);
        e.firstUnit = firstUnit;
        e.resultUnit = resultUnit;
        e.operation = "x";
        e.factor = "10";
        const std::optional<Skill> skill = Skill::of(e);
        QCOMPARE(skill ? skill->key() : QString(), key);
        if (skill) {
            QCOMPARE(Skill::fromKey(key), skill);
            QCOMPARE(skill->group(), SkillGroup::Measure);
        }
        for (const char* bad : {"me.up.0.m", "me.up.7.m", "me.up.3.x", "me.up.3.ww", "me.left.3.m"})
            QVERIFY2(!Skill::fromKey(QLatin1String(bad)), bad);
    }

    void shifted_data() {
        QTest::addColumn<int>("mantissa");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<QString>("text");
        QTest::newRow("35 e-1") << 35 << -1 << "3,5";
        QTest::newRow("35 e-3") << 35 << -3 << "0,035";
        QTest::newRow("350 e-3") << 350 << -3 << "0,35";
        QTest::newRow("35 e2") << 35 << 2 << "3500";
        QTest::newRow("100 e-2") << 100 << -2 << "1";
        QTest::newRow("7 e0") << 7 << 0 << "7";
    }
    void shifted() {
        QFETCH(int, mantissa);
        QFETCH(int, exponent);
        QTEST(MeasureGenerator::Shifted(mantissa, exponent), "text");
    }

    // The level "meten" in a series: conversions with all of the panel, 3 points a right
    // answer, offered to the top 10 as level 5; the reach grows with right answers in a row
    // and shrinks after a wrong one.
    void seriesAtLevelMeten() {
        ScriptedRandom random(11);
        NoScores scores;
        TestClock clock;
        Series series(random, scores, clock);
        series.reset(Levels::Meten, 50);
        QVERIFY(series.start());
        QVERIFY(series.offersOperation(":"));
        QVERIFY(series.offersNumber("100000"));
        QVERIFY(series.offersNumber("0,001"));
        QCOMPARE(series.measureReach(), MeasureGenerator::FirstReach);
        QList<int> reaches;
        for (int i = 0; i < 12; ++i) {
            const Exercise e = series.exercise();
            QVERIFY(e.measures());
            QVERIFY(series.exerciseLine().startsWith(e.firstText() + " ? ? = "));
            QVERIFY(Skill::of(e)->shift <= series.measureReach());
            const bool right = i != 9;
            series.chooseOperation(e.operation);
            series.chooseNumber(right ? e.factor : (e.factor == "10" ? "100" : "10"));
            const auto verdict = series.judge(Levels::Meten);
            QCOMPARE(verdict->points, right ? 3 : 0);
            if (!right) QVERIFY(verdict->box.text.contains(line(e)));
            series.offerScore();
            reaches << series.measureReach();
            series.next();
        }
        QCOMPARE(reaches, (QList<int>{3, 3, 4, 4, 4, 5, 5, 5, 5, 4, 4, 4}));
        QCOMPARE(scores.levels.last(), Levels::Meten);
    }
};

QTEST_GUILESS_MAIN(TestMeasureGenerator)
#include "test_measuregenerator.moc"
