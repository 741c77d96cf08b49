#pragma once

#include <QList>
#include <optional>

class RandomSource;

// Chooses the skill of the next exercise of a series "op maat":
// - the target difficulty is beta* = theta - ln(P*/(1 - P*)), P* = 0.75, where she gets three
//   in four right; while theta is still uncertain, a little further below it, where she gets
//   three in four right on average over what theta may be (Rating::TargetDifficulty);
// - one of the three skills nearest beta* is drawn, all three equally likely, never the skill
//   of the exercise before;
// - a skill answered wrong comes back two or three exercises later (drawn), so she meets it
//   again while the correction is fresh; such returns make at most a fifth of the series;
// - a return is harder for her than its turn (she just got it wrong, and her rating has fallen
//   since), so the fresh skill chosen beside it aims at 2P* - P(return) instead of P*, within
//   0.5 to 0.9, which keeps the series at three in four.
//
// Exercises are chosen two at a time, at the first of each pair, from what is known then. The
// rating model learns the skills from the same pairs (RatingModel), and that is only sound when
// the second skill of a pair does not depend on the answer to the first: otherwise a surprising
// first answer would decide which skill the second one is compared with.
class SkillChooser {
public:
    explicit SkillChooser(RandomSource& random) : random_(random) {}

    // A new series of the given number of exercises: no returns pending, none used.
    void startSeries(int length);

    // The skill of the next exercise, from the current difficulties and the child's theta with
    // the variance of its error (RatingModel::abilityVariance; 0 for a theta known exactly).
    // -1 only when there is no skill at all.
    int next(const QList<double>& difficulties, double theta, double thetaVariance = 0);
    // The answer to the skill last returned by next().
    void answered(bool right);

    int returnsUsed() const { return returnsUsed_; }

    // Only the skills marked true are drawn from now on (a teacher's focus); empty: all.
    void restrictTo(QList<bool> allowed) { allowed_ = std::move(allowed); }

private:
    struct Return {
        int skill;
        int due;  // exercise number, counted from 1
    };

    int takeReturn(const QList<double>& difficulties, int exercise, int before);
    int nearest(const QList<double>& difficulties, double target, int notA, int notB);

    RandomSource& random_;
    int length_ = 0;
    int exercise_ = 0;  // exercises chosen in this series
    int last_ = -1;
    std::optional<int> second_;  // the second of the pair, chosen with the first
    int returnsUsed_ = 0;
    QList<Return> returns_;
    QList<bool> allowed_;
};
