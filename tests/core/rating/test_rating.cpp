#include <QtTest>
#include <cmath>
#include <functional>

#include "core/rating/rating.h"
#include "core/rating/ratingmodel.h"
#include "core/rating/skillprior.h"

namespace {

// Simpson's rule on [low, high] with an even number of steps.
double integrate(const std::function<double(double)>& f, double low, double high) {
    constexpr int Steps = 4000;
    const double h = (high - low) / Steps;
    double sum = f(low) + f(high);
    for (int i = 1; i < Steps; ++i) sum += f(low + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// The mean of S under a density proportional to exp(a S) on [low, high].
double meanScore(double a, double low, double high) {
    if (high <= low) return low;
    const auto weight = [a](double s) { return std::exp(a * s); };
    return integrate([&](double s) { return s * weight(s); }, low, high) /
           integrate(weight, low, high);
}

}  // namespace

class TestRating : public QObject {
    Q_OBJECT
private slots:
    void expectedScore_data();
    void expectedScore();
    void score_data();
    void score();
    void targetDifficulty_data();
    void targetDifficulty();
    void targetUnderUncertainty_data();
    void targetUnderUncertainty();
    void abilityVariance();
    void gains_data();
    void gains();
    void pairedExpectedScore_data();
    void pairedExpectedScore();
    void childUpdate_data();
    void childUpdate();
    void pairedSkillUpdate();
    void pairsNeedTwoSkills();
    void badInputChangesNothing();
    void predictedShare();
    void priorWeights();
};

// E(S) = coth(delta) - 1/delta against the mean of the density itself. The small deltas are
// where the plain formula fails: NaN at 0, and only noise left of its digits at 1e-8.
void TestRating::expectedScore_data() {
    QTest::addColumn<double>("delta");
    for (const double d : {-3.0, -1.0, 0.0, 0.001, 1.0, 3.0, 1e-8, -1e-8, 0.0999, 0.1001, 20.0})
        QTest::addRow("%g", d) << d;
}

void TestRating::expectedScore() {
    QFETCH(double, delta);
    const double e = Rating::ExpectedScore(delta);
    QVERIFY(std::isfinite(e));
    QVERIFY2(std::abs(e - meanScore(delta, -1, 1)) < 1e-10,
             qPrintable(QString::number(e, 'g', 17)));
    QCOMPARE(Rating::ExpectedScore(-delta), -e);
    if (delta == 0) QCOMPARE(e, 0.0);
    if (delta != 0 && std::abs(delta) < 1e-3) QCOMPARE(e / delta, 1.0 / 3.0);
}

void TestRating::score_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("expected");
    QTest::newRow("right at once") << true << 0.0 << 1.0;
    QTest::newRow("wrong at once") << false << 0.0 << -1.0;
    QTest::newRow("right halfway") << true << 15.0 << 0.5;
    QTest::newRow("wrong halfway") << false << 15.0 << -0.5;
    QTest::newRow("right in 3 s") << true << 3.0 << 0.9;
    QTest::newRow("wrong in 27 s") << false << 27.0 << -0.1;
    QTest::newRow("right at the deadline") << true << 30.0 << 0.0;
    QTest::newRow("wrong at the deadline") << false << 30.0 << 0.0;
    QTest::newRow("right after it") << true << 95.0 << 0.0;
    QTest::newRow("wrong after it") << false << 1e9 << 0.0;
    QTest::newRow("negative time") << true << -4.0 << 1.0;
}

void TestRating::score() {
    QFETCH(bool, right);
    QFETCH(double, seconds);
    QFETCH(double, expected);
    QVERIFY(std::abs(Rating::Score(right, seconds) - expected) < 1e-12);
}

void TestRating::targetDifficulty_data() {
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("chance");
    QTest::addColumn<double>("expected");
    QTest::newRow("theta 0") << 0.0 << 0.75 << -std::log(3.0);
    QTest::newRow("theta 2") << 2.0 << 0.75 << 2.0 - std::log(3.0);
    QTest::newRow("theta -3") << -3.0 << 0.75 << -3.0 - std::log(3.0);
    QTest::newRow("one in two") << 1.5 << 0.5 << 1.5;
    QTest::newRow("nine in ten") << 0.0 << 0.9 << -std::log(9.0);
}

void TestRating::targetDifficulty() {
    QFETCH(double, theta);
    QFETCH(double, chance);
    QFETCH(double, expected);
    const double beta = Rating::TargetDifficulty(theta, chance);
    QVERIFY(std::abs(beta - expected) < 1e-12);
    // At beta* she is right with the chance aimed at.
    QVERIFY(std::abs(Rating::ChanceRight(theta, beta) - chance) < 1e-12);
    if (chance == Rating::TargetSuccess)
        QVERIFY(std::abs(Rating::TargetDifficulty(theta) - expected) < 1e-12);
}

// With theta known only to a variance v, beta* moves further below it, so that the chance right
// averaged over theta ~ N(estimate, v) (integrated numerically) is still P*.
void TestRating::targetUnderUncertainty_data() {
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("variance");
    QTest::newRow("known") << 0.5 << 0.0;
    QTest::newRow("after 50 answers") << 0.5 << 0.165;
    QTest::newRow("after 10 answers") << -1.0 << 0.42;
    QTest::newRow("new child") << 2.0 << 2.25;
}

void TestRating::targetUnderUncertainty() {
    QFETCH(double, theta);
    QFETCH(double, variance);
    const double beta = Rating::TargetDifficulty(theta, Rating::TargetSuccess, variance);
    const double sd = std::sqrt(variance);
    const auto normal = [](double z) { return std::exp(-z * z / 2); };
    const auto averagedAt = [&](double b) {
        return integrate(
                   [&](double z) { return normal(z) * Rating::ChanceRight(theta + sd * z, b); }, -8,
                   8) /
               integrate(normal, -8, 8);
    };
    const double averaged = averagedAt(beta);
    QVERIFY2(std::abs(averaged - Rating::TargetSuccess) < 0.004,
             qPrintable(QString::number(averaged)));
    QVERIFY(std::abs(Rating::ExpectedChance(theta, beta, variance) - Rating::TargetSuccess) <
            1e-12);
    // The plain target leaves her below P* as soon as anything is unknown.
    if (variance > 0)
        QVERIFY(averagedAt(Rating::TargetDifficulty(theta)) < Rating::TargetSuccess - 0.005);
}

// The variance of theta's error starts at the spread of children, falls with every answer and
// settles; the model keeps it step by step and finds the same from a stored answer count.
void TestRating::abilityVariance() {
    QCOMPARE(Rating::AbilityVariance(0), Rating::AbilitySpread * Rating::AbilitySpread);
    QCOMPARE(Rating::AbilityVariance(-3), Rating::AbilityVariance(0));
    for (int n = 0; n < 100; ++n)
        QVERIFY(Rating::AbilityVariance(n + 1) < Rating::AbilityVariance(n));
    // 0.486^2 after 30: the simulated children's error after 30 answers is 0.48 (bench_rating).
    QVERIFY(std::abs(std::sqrt(Rating::AbilityVariance(30)) - 0.486) < 0.005);
    QVERIFY(std::abs(Rating::AbilityVariance(100000) - Rating::AbilityVariance(1000)) < 1e-9);
    QVERIFY(Rating::AbilityVariance(100000) > 0.09);

    RatingModel model(QList<double>(4, 0.0));
    for (int n = 0; n < 40; ++n) model.record(n % 4, n % 3 != 0, 5.0);
    QVERIFY(std::abs(model.abilityVariance() - Rating::AbilityVariance(40)) < 1e-12);
    model.setAbility(1.0, 12);
    QCOMPARE(model.abilityVariance(), Rating::AbilityVariance(12));
}

void TestRating::gains_data() {
    QTest::addColumn<bool>("child");
    QTest::addColumn<int>("answers");
    QTest::addColumn<double>("expected");
    QTest::newRow("child, new") << true << 0 << 1.0;
    QTest::newRow("child, 20") << true << 20 << 0.5;
    QTest::newRow("child, 60") << true << 60 << 0.25;
    QTest::newRow("child, 80: floor") << true << 80 << 0.2;
    QTest::newRow("child, 5000") << true << 5000 << 0.2;
    QTest::newRow("child, negative") << true << -7 << 1.0;
    QTest::newRow("skill, new") << false << 0 << 0.25;
    QTest::newRow("skill, 100") << false << 100 << 0.125;
    QTest::newRow("skill, 400: floor") << false << 400 << 0.05;
    QTest::newRow("skill, 90000") << false << 90000 << 0.05;
}

void TestRating::gains() {
    QFETCH(bool, child);
    QFETCH(int, answers);
    QFETCH(double, expected);
    const double k = child ? Rating::ChildGain(answers) : Rating::SkillGain(answers);
    QVERIFY(std::abs(k - expected) < 1e-12);
}

// The expected first score of a pair given the sum of both, against the mean of the density
// on the interval the sum leaves open.
void TestRating::pairedExpectedScore_data() {
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("otherMinusFirst");
    QTest::newRow("even pair, sum 0") << 0.0 << 0.0;
    QTest::newRow("first easier") << 0.0 << 1.0;
    QTest::newRow("first harder") << 1.0 << -2.0;
    QTest::newRow("both wrong-ish") << -1.5 << 3.0;
    QTest::newRow("near the top") << 1.9 << 0.5;
    QTest::newRow("tiny difference") << 0.3 << 1e-9;
    QTest::newRow("both right at once") << 2.0 << 1.0;
    QTest::newRow("both wrong at once") << -2.0 << -4.0;
}

void TestRating::pairedExpectedScore() {
    QFETCH(double, sum);
    QFETCH(double, otherMinusFirst);
    const double low = std::max(-1.0, sum - 1.0);
    const double high = std::min(1.0, sum + 1.0);
    const double e = Rating::PairedExpectedScore(sum, otherMinusFirst);
    QVERIFY2(std::abs(e - meanScore(otherMinusFirst, low, high)) < 1e-9,
             qPrintable(QString::number(e, 'g', 17)));
}

// theta += K (S - E(S)), by hand: K = 1 / (1 + 0.05 n).
void TestRating::childUpdate_data() {
    QTest::addColumn<double>("theta");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("expected");
    QTest::newRow("new child, right at once") << 0.0 << 0 << true << 0.0 << 1.0;
    QTest::newRow("new child, wrong at once") << 0.0 << 0 << false << 0.0 << -1.0;
    QTest::newRow("new child, right halfway") << 0.0 << 0 << true << 15.0 << 0.5;
    QTest::newRow("too late changes nothing when expected 0") << 0.0 << 0 << true << 31.0 << 0.0;
    // K = 0.5; E(S) at delta 1 = coth(1) - 1 = 0.3130352855.
    QTest::newRow("known child, wrong at once")
        << 1.0 << 20 << false << 0.0 << 1.0 + 0.5 * (-1.0 - 0.3130352854993313);
    QTest::newRow("known child, too late")
        << 1.0 << 20 << true << 40.0 << 1.0 - 0.5 * 0.3130352854993313;
}

void TestRating::childUpdate() {
    QFETCH(double, theta);
    QFETCH(int, answers);
    QFETCH(bool, right);
    QFETCH(double, seconds);
    QFETCH(double, expected);
    RatingModel model({0.0, 0.5});
    model.setAbility(theta, answers);
    QVERIFY(model.record(0, right, seconds).isEmpty());  // the first of a pair
    QVERIFY(std::abs(model.ability() - expected) < 1e-9);
    QCOMPARE(model.abilityAnswers(), answers + 1);
    QCOMPARE(model.skillAnswers(0), 1);
}

// Two answers of one child move the two skills by equal and opposite steps, whatever her
// rating: the pair's sum is all it says of her, so an error in theta cannot push skills.
void TestRating::pairedSkillUpdate() {
    QList<QList<double>> results;
    for (const double theta : {-2.0, 0.0, 3.0}) {
        RatingModel model({-1.0, 0.5, 2.0});
        model.setAbility(theta, 10);
        model.record(0, false, 6.0);  // the easier skill wrong
        const QList<int> changed = model.record(1, true, 3.0);
        QCOMPARE(changed, (QList<int>{0, 1}));
        results.append(model.difficulties());
    }
    const QList<double> d = results.first();
    QVERIFY(d[0] > -1.0);  // worse than expected: harder than thought
    QVERIFY(d[1] < 0.5);
    QCOMPARE(d[2], 2.0);  // not in the pair
    QVERIFY(std::abs(d[0] + d[1] - (-1.0 + 0.5)) < 1e-12);
    for (const QList<double>& other : results)
        for (int s = 0; s < 3; ++s) QVERIFY(std::abs(other[s] - d[s]) < 1e-12);
    // The step: K of two new skills after one answer each, times E(S0 | sum) - S0.
    const double s0 = Rating::Score(false, 6.0);
    const double s1 = Rating::Score(true, 3.0);
    const double step = Rating::SkillGain(1) * (Rating::PairedExpectedScore(s0 + s1, 1.5) - s0);
    QVERIFY(std::abs(d[0] - (-1.0 + step)) < 1e-12);
}

void TestRating::pairsNeedTwoSkills() {
    RatingModel model({0.0, 1.0});
    model.record(0, true, 1.0);
    QVERIFY(model.record(0, false, 1.0).isEmpty());  // one skill twice: nothing to compare
    QCOMPARE(model.difficulties(), (QList<double>{0.0, 1.0}));
    // A dropped first answer pairs with nothing; the next two make the pair.
    model.record(0, true, 1.0);
    model.dropPendingPair();
    QVERIFY(model.record(1, true, 1.0).isEmpty());
    QCOMPARE(model.record(0, false, 1.0), (QList<int>{1, 0}));
}

void TestRating::badInputChangesNothing() {
    RatingModel model({0.0, 1.0});
    QVERIFY(model.record(2, true, 1.0).isEmpty());
    QVERIFY(model.record(-1, true, 1.0).isEmpty());
    QCOMPARE(model.ability(), 0.0);
    QCOMPARE(model.abilityAnswers(), 0);
    model.setSkill(5, 2.0, 3);
    model.setSkill(1, std::nan(""), 3);
    model.setSkill(0, std::numeric_limits<double>::infinity(), 3);
    model.setAbility(std::nan(""), 4);
    QCOMPARE(model.difficulties(), (QList<double>{0.0, 1.0}));
    QCOMPARE(model.ability(), 0.0);
    model.setSkill(1, 2.5, -3);
    QCOMPARE(model.skillAnswers(1), 0);
    QCOMPARE(model.difficulty(1), 2.5);
}

void TestRating::predictedShare() {
    RatingModel model({0.0, std::log(3.0), -std::log(3.0)});
    QVERIFY(std::abs(*model.predictedShare({0, 1}) - (0.5 + 0.25) / 2) < 1e-12);
    QVERIFY(std::abs(*model.predictedShare({2}) - 0.75) < 1e-12);
    model.setAbility(std::log(3.0), 9);
    QVERIFY(std::abs(*model.predictedShare({0, 1, 7}) - (0.75 + 0.5) / 2) < 1e-12);
    QVERIFY(!model.predictedShare({}).has_value());
    QVERIFY(!model.predictedShare({3, -1}).has_value());
}

// The hand-set weights as stated: 0.5 per extra power of ten, 0.7 against "x makes bigger",
// and x 10 / : 10 with whole numbers the easiest of all.
void TestRating::priorWeights() {
    using SkillPrior::Features;
    using SkillPrior::InitialDifficulty;
    const Features times10{true, false, 1, false, false};
    Features shifted = times10;
    for (int shift = 2; shift <= 5; ++shift) {
        Features more = times10;
        more.shift = shift;
        shifted.shift = shift - 1;
        QCOMPARE(InitialDifficulty(more) - InitialDifficulty(shifted), 0.5);
    }
    Features against = times10;
    against.againstGrain = true;
    QCOMPARE(InitialDifficulty(against) - InitialDifficulty(times10), 0.7);
    double lowest = 1e9;
    for (const bool multiplicative : {true, false})
        for (const bool grain : {true, false})
            for (int shift = 0; shift <= 5; ++shift)
                for (const bool first : {true, false})
                    for (const bool result : {true, false})
                        lowest = std::min(lowest, InitialDifficulty({multiplicative, grain, shift,
                                                                     first, result}));
    QCOMPARE(InitialDifficulty(times10), lowest);
    Features decimals = times10;
    decimals.decimalFirst = true;
    QVERIFY(InitialDifficulty(decimals) > InitialDifficulty(times10));
    decimals.decimalResult = true;
    QVERIFY(InitialDifficulty(decimals) > InitialDifficulty(times10) + 0.6);
}

QTEST_GUILESS_MAIN(TestRating)
#include "test_rating.moc"
