#include <QtTest>
#include <algorithm>
#include <cmath>

#include "core/rating/rating.h"
#include "core/rating/ratingmodel.h"
#include "core/rating/skillchooser.h"
#include "support/learnersimulation.h"
#include "support/scriptedrandom.h"

namespace {

// The skills nearest the target, nearest first, leaving one out.
QList<int> nearestSkills(const QList<double>& difficulties, double target, int leftOut, int count) {
    QList<int> skills;
    for (int s = 0; s < difficulties.size(); ++s)
        if (s != leftOut) skills.append(s);
    std::stable_sort(skills.begin(), skills.end(), [&](int a, int b) {
        return std::abs(difficulties[a] - target) < std::abs(difficulties[b] - target);
    });
    return skills.mid(0, count);
}

}  // namespace

class TestSkillChooser : public QObject {
    Q_OBJECT
private slots:
    void oneOfTheThreeNearest_data();
    void oneOfTheThreeNearest();
    void wrongAnswersComeBack();
    void returnsAtMostAFifth_data();
    void returnsAtMostAFifth();
    void returnPartnerIsEasier();
    void equalSkillsTakeTurns();
    void shortLists();
    void extremeChildren_data();
    void extremeChildren();
};

void TestSkillChooser::oneOfTheThreeNearest_data() {
    QTest::addColumn<double>("theta");
    QTest::newRow("middle") << 0.3;
    QTest::newRow("below every skill") << -6.0;
    QTest::newRow("above every skill") << 7.0;
}

// All right, so nothing returns: every choice is one of the three skills nearest beta*, never
// the one before, and each of the three comes up.
void TestSkillChooser::oneOfTheThreeNearest() {
    QFETCH(double, theta);
    const QList<double> skills = LearnerSimulation::SpreadSkills();
    ScriptedRandom random(7);
    SkillChooser chooser(random);
    chooser.startSeries(50);
    const double target = Rating::TargetDifficulty(theta);
    int previous = -1;
    QSet<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int skill = chooser.next(skills, theta);
        QVERIFY(skill != previous);
        QVERIFY2(nearestSkills(skills, target, previous, 3).contains(skill),
                 qPrintable(QStringLiteral("exercise %1: skill %2").arg(i).arg(skill)));
        chooser.answered(true);
        seen.insert(skill);
        previous = skill;
    }
    QVERIFY(seen.size() >= 3);
    QVERIFY(seen.size() <= 4);  // the three nearest, and the fourth when one was just shown
    QCOMPARE(chooser.returnsUsed(), 0);
}

// A skill answered wrong is back two or three exercises later; both gaps occur.
void TestSkillChooser::wrongAnswersComeBack() {
    const QList<double> skills = LearnerSimulation::SpreadSkills();
    QSet<int> gaps;
    for (quint32 seed = 1; seed <= 20; ++seed) {
        ScriptedRandom random(seed);
        SkillChooser chooser(random);
        chooser.startSeries(50);
        QList<int> shown;
        for (int i = 0; i < 6; ++i) {
            shown.append(chooser.next(skills, 0.0));
            chooser.answered(i != 1);  // only the second exercise wrong
        }
        const int wrong = shown[1];
        const qsizetype back = shown.indexOf(wrong, 2);
        QVERIFY2(back == 3 || back == 4, qPrintable(QStringLiteral("seed %1").arg(seed)));
        gaps.insert(int(back - 1));
        QCOMPARE(chooser.returnsUsed(), 1);
    }
    QCOMPARE(gaps, (QSet<int>{2, 3}));
}

void TestSkillChooser::returnsAtMostAFifth_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("most");
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("20") << 20 << 4;
    QTest::newRow("50") << 50 << 10;
    QTest::newRow("4: none") << 4 << 0;
}

// A child who gets everything wrong: returns stop at a fifth of the series, and the rest are
// fresh choices. A new series starts with none pending.
void TestSkillChooser::returnsAtMostAFifth() {
    QFETCH(int, length);
    QFETCH(int, most);
    const QList<double> skills = LearnerSimulation::SpreadSkills();
    ScriptedRandom random(3);
    SkillChooser chooser(random);
    for (int series = 0; series < 2; ++series) {
        chooser.startSeries(length);
        int previous = -1;
        for (int i = 0; i < length; ++i) {
            const int skill = chooser.next(skills, 0.0);
            QVERIFY(skill != previous);
            previous = skill;
            chooser.answered(false);
        }
        QCOMPARE(chooser.returnsUsed(), most);
    }
}

// Her rating fell since the wrong answer, so the return is now hard for her: the fresh skill
// beside it aims at 2P* - P(return), easier than beta*.
void TestSkillChooser::returnPartnerIsEasier() {
    const QList<double> skills = LearnerSimulation::SpreadSkills();
    ScriptedRandom random(5);
    SkillChooser chooser(random);
    chooser.startSeries(50);
    const int first = chooser.next(skills, 1.0);
    chooser.answered(false);
    chooser.next(skills, 1.0);
    chooser.answered(true);
    const double theta = 0.2;
    const int third = chooser.next(skills, theta);
    chooser.answered(true);
    const int fourth = chooser.next(skills, theta);
    QVERIFY(third == first || fourth == first);
    const int partner = third == first ? fourth : third;
    const double chance = std::clamp(1.5 - Rating::ChanceRight(theta, skills[first]), 0.5, 0.9);
    QVERIFY(chance > 0.8);
    const QList<int> expected =
        nearestSkills(skills, Rating::TargetDifficulty(theta, chance), first, 3);
    QVERIFY(expected.contains(partner));
    QVERIFY(skills[partner] < Rating::TargetDifficulty(theta) - 0.3);
}

// Before any answer all skills may stand equal; then they take turns instead of the first
// three in the list being shown for ever.
void TestSkillChooser::equalSkillsTakeTurns() {
    const QList<double> skills(72, 0.0);
    ScriptedRandom random(11);
    SkillChooser chooser(random);
    chooser.startSeries(50);
    QSet<int> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(chooser.next(skills, 0.0));
        chooser.answered(true);
    }
    QCOMPARE(seen.size(), 72);
}

void TestSkillChooser::shortLists() {
    ScriptedRandom random(1);
    SkillChooser chooser(random);
    chooser.startSeries(10);
    QCOMPARE(chooser.next({}, 0.0), -1);
    chooser.answered(false);
    chooser.startSeries(10);
    for (int i = 0; i < 5; ++i) QCOMPARE(chooser.next({1.0}, 0.0), 0);  // one skill repeats
    chooser.startSeries(10);
    int previous = -1;
    for (int i = 0; i < 10; ++i) {
        const int skill = chooser.next({1.0, 2.0}, 0.0);
        QVERIFY(skill != previous);
        previous = skill;
        chooser.answered(false);
    }
}

void TestSkillChooser::extremeChildren_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("always right, at once") << true;
    QTest::newRow("always wrong, at once") << false;
}

// A child who is always right is soon on the hardest skills, one who is always wrong on the
// easiest: within ten answers the choice is at the end of the range.
void TestSkillChooser::extremeChildren() {
    QFETCH(bool, right);
    const QList<double> skills = LearnerSimulation::SpreadSkills();
    RatingModel model(skills);
    ScriptedRandom random(2);
    SkillChooser chooser(random);
    chooser.startSeries(20);
    QList<double> chosen;
    for (int i = 0; i < 20; ++i) {
        const int skill = chooser.next(model.difficulties(), model.ability());
        chosen.append(model.difficulty(skill));
        model.record(skill, right, 2.0);
        chooser.answered(right);
    }
    for (int i = 10; i < 20; ++i) {
        if (right)
            QVERIFY2(chosen[i] > 2.0, qPrintable(QString::number(chosen[i])));
        else
            QVERIFY2(chosen[i] < -2.0, qPrintable(QString::number(chosen[i])));
    }
}

QTEST_GUILESS_MAIN(TestSkillChooser)
#include "test_skillchooser.moc"
