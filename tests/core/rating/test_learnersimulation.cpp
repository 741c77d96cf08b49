#include <QtTest>
#include <cmath>

#include "core/rating/rating.h"
#include "support/learnersimulation.h"
#include "support/scriptedrandom.h"
#include "support/simulatedlearner.h"

using namespace LearnerSimulation;

// What the rating model promises, checked on simulated children with fixed seeds. The figures
// are deterministic for a seed, so they are asserted as such; bench_rating prints them all.
class TestLearnerSimulation : public QObject {
    Q_OBJECT
private slots:
    void learnerFollowsTheModel_data();
    void learnerFollowsTheModel();
    void threeInFour_data();
    void threeInFour();
    void randomChoiceBaseline();
    void findsTheChild();
    void followsAChildWhoLearns();
    void learnsTheSkills();
};

// The simulated child must answer as the model assumes, or the figures below prove nothing:
// her share right is 1 / (1 + e^-delta) and her mean score E(S).
void TestLearnerSimulation::learnerFollowsTheModel_data() {
    QTest::addColumn<double>("delta");
    for (const double d : {-3.0, -0.5, 0.0, 1.1, 4.0}) QTest::addRow("%g", d) << d;
}

void TestLearnerSimulation::learnerFollowsTheModel() {
    QFETCH(double, delta);
    ScriptedRandom random(9);
    SimulatedLearner learner(delta);
    constexpr int Answers = 200000;
    int right = 0;
    double scores = 0;
    for (int i = 0; i < Answers; ++i) {
        const auto answer = learner.answer(0.0, random);
        QVERIFY(answer.seconds >= 0 && answer.seconds <= Rating::DeadlineSeconds);
        right += answer.right;
        scores += Rating::Score(answer.right, answer.seconds);
    }
    QVERIFY(std::abs(double(right) / Answers - Rating::ChanceRight(delta, 0)) < 0.005);
    QVERIFY(std::abs(scores / Answers - Rating::ExpectedScore(delta)) < 0.005);
}

// 2,000 children, theta from N(0, 1.5), 72 skills from -3 to 3: over answers 11 to 50 three
// right in four, and most children each near it, whatever the seed. (The tenth of the children
// below -1.9 find no skill easy enough, so even a choice with the true theta stays at 0.73.)
void TestLearnerSimulation::threeInFour_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 10; ++seed) QTest::addRow("seed %u", seed) << seed;
}

void TestLearnerSimulation::threeInFour() {
    QFETCH(quint32, seed);
    const PopulationFigures f = RunPopulation(Selection::Adaptive, 2000, 1.5, seed);
    QVERIFY2(std::abs(f.meanSuccess - 0.75) <= 0.04, qPrintable(QString::number(f.meanSuccess)));
    QVERIFY2(f.shareInBand >= 0.80, qPrintable(QString::number(f.shareInBand)));
}

// The same children with skills drawn at random: one right in two, few in the band. Shows the
// figures above come from the choice, not from the children.
void TestLearnerSimulation::randomChoiceBaseline() {
    const PopulationFigures f = RunPopulation(Selection::Random, 2000, 1.5, 1);
    QVERIFY2(std::abs(f.meanSuccess - 0.50) <= 0.03, qPrintable(QString::number(f.meanSuccess)));
    QVERIFY2(f.shareInBand >= 0.17 && f.shareInBand <= 0.27,
             qPrintable(QString::number(f.shareInBand)));
}

// After 30 answers the rating is within 0.6 logits of the true theta (root mean square), with
// little bias; also when the skills keep learning from all 2,000 children on one computer.
void TestLearnerSimulation::findsTheChild() {
    for (const bool shared : {false, true}) {
        const PopulationFigures f = RunPopulation(Selection::Adaptive, 2000, 1.5, 1, shared);
        QVERIFY2(f.thetaRmse <= 0.60, qPrintable(QString::number(f.thetaRmse)));
        QVERIFY2(std::abs(f.thetaBias) <= 0.15, qPrintable(QString::number(f.thetaBias)));
    }
}

// A child who gains 0.03 logits with every answer is followed within half a logit.
void TestLearnerSimulation::followsAChildWhoLearns() {
    const double lag = ImprovingLag(2000, 1.5, 0.03, 50, 1);
    QVERIFY2(lag >= 0 && lag <= 0.5, qPrintable(QString::number(lag)));
}

// Five children, 500 answers each: the skills' order is learned from nothing (every skill
// starting at 0), and a rough starting order (off by 1.5 logits on average) is improved.
void TestLearnerSimulation::learnsTheSkills() {
    const QList<double> truth = SpreadSkills();
    const QList<double> children = SpreadLearners(5, 1.5);
    const CalibrationFigures flat = RunCalibration(truth, QList<double>(72, 0.0), children, 500, 1);
    QVERIFY2(flat.spearmanLearned >= 0.8, qPrintable(QString::number(flat.spearmanLearned)));

    ScriptedRandom random(101);
    QList<double> rough;
    for (const double beta : truth) rough.append(beta + 1.5 * SimulatedLearner::drawNormal(random));
    const CalibrationFigures f = RunCalibration(truth, rough, children, 500, 1);
    QVERIFY2(f.spearmanLearned >= 0.8, qPrintable(QString::number(f.spearmanLearned)));
    QVERIFY(f.spearmanLearned > f.spearmanStart + 0.03);
}

QTEST_GUILESS_MAIN(TestLearnerSimulation)
#include "test_learnersimulation.moc"
