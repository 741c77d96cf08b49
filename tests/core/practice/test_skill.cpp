/*
 * Checks how an exercise is reduced to a skill, how skills are written as keys and grouped, and
 * how the generator makes an exercise for a given skill. The directions are set against each
 * other: an exercise gives a skill whose key must read back as the same skill, and an exercise
 * generated for a skill must be classified as that skill again. The full list of skills is
 * compared with a search through everything the levels can draw, so a change in the drawing rules
 * has to show up in the list too.
 */
#include <QSet>
#include <QtTest>
#include <array>

#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/numbertext.h"
#include "core/practice/skill.h"
#include "support/scriptedrandom.h"

Q_DECLARE_METATYPE(SkillGroup)

namespace {

// Sets the four texts only and leaves the operation code and the units at their defaults, so the
// skills found below rest on the operation as text.
Exercise exercise(const QString& first, const QString& operation, const QString& number,
                  const QString& result) {
    Exercise e;
    e.firstNumber = first;
    e.operation = operation;
    e.factor = number;
    e.result = result;
    return e;
}

}  // namespace

class TestSkill : public QObject {
    Q_OBJECT
private slots:
    // What the exercises of the game ask; both readings of a sum are one skill.
    void ofExercise_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("key");
        const auto row = [](const char* first, const char* operation, const char* number,
                            const char* result, const char* key) {
            QTest::addRow("%s %s %s = %s", first, operation, number, result)
                << first << operation << number << result << key;
        };
        // A key has four parts. The first is md for x and : or as for + and -, then comes the
        // direction, then the power of ten. The last tells for first number and result whether
        // each is whole (w) or decimal (d). So 37 x 100 = 3700 goes up by 2 places, whole to
        // whole: md.up.2.ww.
        row("37", "x", "100", "3700", "md.up.2.ww");
        row("7000", ":", "1000", "7", "md.down.3.ww");
        row("7000", "x", "0,001", "7", "md.down.3.ww");
        row("45,6", "x", "0,1", "4,56", "md.down.1.dd");
        row("45,6", ":", "10", "4,56", "md.down.1.dd");
        row("0,17", "x", "100", "17", "md.up.2.dw");
        // Dividing by 0,01 makes the number larger, so this counts as up by 2, just like x 100.
        row("0,0025", ":", "0,01", "0,25", "md.up.2.dd");
        row("37", "x", "0,1", "3,7", "md.down.1.wd");
        row("40", "x", "0,1", "4", "md.down.1.ww");
        row("100", "x", "100000", "10000000", "md.up.5.ww");
        row("37", "x", "1", "37", "md.up.0.ww");
        // With a factor of 1 neither reading moves anything; both count as up by 0.
        row("37", ":", "1", "37", "md.up.0.ww");
        // Zero stays zero, yet the skill goes down: the direction follows from the operation and
        // factor, not from comparing the two numbers.
        row("0", "x", "0,01", "0", "md.down.2.ww");
        row("68", "-", "10", "58", "as.down.1.ww");
        row("3,07", "+", "100", "103,07", "as.up.2.dd");
        // With + and - the third part is the power of ten of the number itself, so 0,1 gives -1
        // and 10 gives 1. The direction is that of the operation.
        row("45,6", "+", "0,1", "45,7", "as.up.-1.dd");
        row("45,6", "+", "10", "55,6", "as.up.1.dd");
        row("99,999", "+", "0,001", "100", "as.up.-3.dw");
        row("100", "-", "0,001", "99,999", "as.down.-3.wd");
        row("37,1", "-", "0,1", "37", "as.down.-1.dw");
        row("12,50", "x", "10", "125", "md.up.1.dw");  // trailing zeros do not count
        // No exercise of the game: no skill.
        row("37", "?", "100", "3700", "");
        // 7 is no power of ten. The next two factors are, but lie outside the range of 0,001 to
        // 100000.
        row("37", "x", "7", "259", "");
        row("37", "x", "1000000", "37000000", "");
        row("37", "x", "0,0001", "0,0037", "");
        row("abc", "x", "10", "1", "");
    }
    void ofExercise() {
        QFETCH(QString, first);
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(QString, result);
        QFETCH(QString, key);
        const std::optional<Skill> skill = Skill::of(exercise(first, operation, number, result));
        // An exercise without a skill is compared as an empty key, so one column serves both kinds
        // of row.
        QCOMPARE(skill ? skill->key() : QString(), key);
        if (skill) QVERIFY(Skill::fromKey(key) == skill);
    }

    void malformedKeys_data() {
        QTest::addColumn<QString>("key");
        // Besides missing, extra and unknown parts, these try the limits of the power of ten: md
        // stops at 5 and does not go below 0, as stops at -3. Other spellings of a good number,
        // such as 01, +1 or one with a space, are refused too, so that a skill has a single key.
        for (const char* key : {"", "md.up.1", "md.up.1.ww.x", "xx.up.1.ww", "md.left.1.ww",
                                "md.up.1.zz", "md.up.-1.ww", "md.up.6.ww", "as.up.-4.dd",
                                "md.up.01.ww", "md.up.+1.ww", "md.up. 1.ww", "MD.up.1.ww"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void malformedKeys() {
        QFETCH(QString, key);
        QVERIFY(!Skill::fromKey(key));
    }

    void groups_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SkillGroup>("group");
        // With x and : on whole numbers, up to 3 places is small and 4 or 5 is large. A decimal on
        // either side makes it Decimals whatever the number of places, and + and - form one group
        // with or without decimals.
        QTest::newRow("x 1") << "md.up.0.ww" << SkillGroup::MulDivSmall;
        QTest::newRow(": 1000") << "md.down.3.ww" << SkillGroup::MulDivSmall;
        QTest::newRow("x 10000") << "md.up.4.ww" << SkillGroup::MulDivLarge;
        QTest::newRow(": 100000") << "md.down.5.ww" << SkillGroup::MulDivLarge;
        QTest::newRow("decimal result") << "md.down.1.wd" << SkillGroup::Decimals;
        QTest::newRow("decimal first") << "md.up.5.dw" << SkillGroup::Decimals;
        QTest::newRow("+ whole") << "as.up.2.ww" << SkillGroup::AddSub;
        QTest::newRow("- decimal") << "as.down.-2.dd" << SkillGroup::AddSub;
        // Conversions carry a unit as the last part of the key, where the others have the pattern.
        QTest::newRow("km to m") << "me.up.3.m" << SkillGroup::Measure;
        QTest::newRow("ml to l") << "me.down.3.l" << SkillGroup::Measure;
    }
    void groups() {
        QFETCH(QString, key);
        // The keys in the table must all be valid, because the result is used without a check.
        QTEST(Skill::fromKey(key)->group(), "group");
    }

    void groupNames() {
        QSet<QString> captions;
        for (const SkillGroup group : SkillGroups::all()) {
            QCOMPARE(SkillGroups::fromKey(SkillGroups::key(group)), group);
            captions.insert(SkillGroups::caption(group));
        }
        // A set drops duplicates, so equal sizes mean that no two groups share a caption.
        QCOMPARE(captions.size(), SkillGroups::all().size());
        QVERIFY(captions.contains(QStringLiteral("kommagetallen")));
        QVERIFY(captions.contains(QStringLiteral("optellen en aftrekken")));
        QVERIFY(captions.contains(QStringLiteral("meten")));
        QVERIFY(captions.contains(QStringLiteral("keer en gedeeld door 10, 100, 1000")));
        // Large numbers grouped by a no-break space, as everywhere on the progress screen.
        QVERIFY(
            captions.contains(QStringLiteral("keer en gedeeld door 10\u00A0000 en 100\u00A0000")));
    }

    // The list is exactly the skills of every exercise the generator can draw: every base
    // number of every level with every operation and factor the level allows.
    void allAreTheDrawnOnes() {
        using namespace ExerciseGenerator;
        QStringList factors;
        for (int f = 1; f <= 9; ++f) factors << FactorText(f);
        QSet<QString> drawnKeys;
        // Level 3 alone gives 100001 numbers by 4 operations by 7 factors, about 2,8 million
        // exercises, while the number of different skills is small.
        QSet<int> seen;  // skills as small numbers: the keys are made once per skill
        // Goes through everything a level can do with one base number: level 1 has three
        // operations and the others four, and the factors run from the level's own number up to 3,
        // 6 or 9.
        const auto add = [&](float base, int level) {
            const QString n = NumberToText(base);
            const int codes = level == 1 ? 3 : 4;
            const int high = level == 1 ? 3 : level == 2 ? 6 : 9;
            for (int code = 1; code <= codes; ++code) {
                const QString symbol = OperationSymbol(code);
                for (int f = level; f <= high; ++f) {
                    // Factors are numbered from 1 and the list from 0, hence the - 1.
                    const QString other = Solve(code, n, factors[f - 1]);
                    // The base number is not always the one in front: for some operations it is
                    // the result, and the solved number then becomes the first.
                    const std::optional<Skill> skill = Skill::of(
                        DrawnNumberIsFirst(code) ? exercise(n, symbol, factors[f - 1], other)
                                                 : exercise(other, symbol, factors[f - 1], n));
                    QVERIFY(skill);
                    // Adding 10 keeps the shift positive. For shifts of -3 to 5 this term runs
                    // from 28 to 60, which leaves steps of 4 for the pattern and stays below the
                    // 100 of the direction, so the parts do not run into each other.
                    const int id = int(skill->family) * 1000 + int(skill->direction) * 100 +
                                   (skill->shift + 10) * 4 + int(skill->pattern);
                    if (!seen.contains(id)) {
                        seen.insert(id);
                        drawnKeys.insert(skill->key());
                    }
                }
            }
        };
        for (int level = 1; level <= 2; ++level)
            for (int n = 1; n <= 100; ++n) add(float(n), level);
        // Level 3 draws 0 to 100 with at most three decimals: every thousandth.
        for (int j = 0; j <= 100000; ++j) add(static_cast<float>(j / 1000.0), 3);

        // Conversions come from the level "meten" (its own test draws every one of them).
        QSet<QString> listed;
        int measures = 0;
        for (const Skill& skill : Skill::all()) {
            if (skill.family == Skill::Family::Measure)
                ++measures;
            else
                listed.insert(skill.key());
        }
        // listed is a set, so this sum comes out only if the list holds no skill twice outside the
        // conversions.
        QCOMPARE(listed.size() + measures, Skill::all().size());
        QCOMPARE(listed, drawnKeys);
    }

    // For every skill a fresh exercise of it, drawn by the generator's rules.
    void generateEverySkill() {
        // The seed is fixed, so a failure comes back with the same exercises on the next run.
        ScriptedRandom random(17);
        for (const Skill& skill : Skill::all()) {
            // Twenty draws per skill, since one exercise could fit by luck.
            for (int i = 0; i < 20; ++i) {
                const std::optional<Exercise> e = ExerciseGenerator::Generate(skill, random);
                QVERIFY2(e, qPrintable(skill.key()));
                const QString line =
                    e->firstNumber + " " + e->operation + " " + e->factor + " = " + e->result;
                QVERIFY2(Skill::of(*e) == skill, qPrintable(line));
                QVERIFY2(Judgement::IsRight(*e, e->operation, e->factor), qPrintable(line));
                // The code is the place in "+-x:" counted from 1, so "x" must give "3".
                QCOMPARE(e->operationCode,
                         QString::number(QStringLiteral("+-x:").indexOf(e->operation) + 1));
                if (e->measures()) continue;  // drawn by their own rules, tested with them
                // The drawn number is a base number of some level: 0 to 100, three decimals.
                const QString base = ExerciseGenerator::DrawnNumberIsFirst(e->operationCode.toInt())
                                         ? e->firstNumber
                                         : e->result;
                QVERIFY2(TextToNumber(base) >= 0 && TextToNumber(base) <= 100, qPrintable(line));
                // The difference counts the comma along with the decimals: "0,001" has 5
                // characters with the comma at 1, which gives the 4 allowed for three decimals.
                QVERIFY2(!base.contains(',') || base.size() - base.indexOf(',') <= 4,
                         qPrintable(line));
            }
        }
    }

    void generateSameForSameDraws() {
        // A narrow skill: adding 0,001 must turn a decimal into a whole number, as in 99,999 +
        // 0,001 = 100.
        const Skill skill = *Skill::fromKey(QStringLiteral("as.up.-3.dw"));
        ScriptedRandom a(5);
        ScriptedRandom b(5);
        const std::optional<Exercise> first = ExerciseGenerator::Generate(skill, a);
        const std::optional<Exercise> second = ExerciseGenerator::Generate(skill, b);
        QVERIFY(first && second);
        QCOMPARE(first->firstNumber, second->firstNumber);
        QCOMPARE(first->result, second->result);
        QVERIFY(Skill::of(*first) == skill);
    }

    // A skill no exercise of the game has: nothing, and no endless search.
    void generateUndrawnSkill() {
        ScriptedRandom random(3);
        // The keys themselves are well formed, so fromKey() gives a skill to pass on; it is the
        // generator that must give up. For md.down.2.dw no number exists at all: a decimal moved
        // two places down, like 45,6 to 0,456, cannot become whole.
        for (const char* key : {"md.up.5.dd", "md.down.2.dw", "as.up.0.dd"})
            QVERIFY(!ExerciseGenerator::Generate(*Skill::fromKey(QLatin1String(key)), random));
    }
};

QTEST_GUILESS_MAIN(TestSkill)
#include "test_skill.moc"
