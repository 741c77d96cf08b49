#pragma once

#include <QList>
#include <optional>

#include "core/rating/rating.h"

// One child's ability and the difficulty of every skill, updated after each answer by the rules
// in rating.h. Skills are numbered 0 to skillCount() - 1; the model knows nothing else of them.
//
// The child: theta += K_child * (S - E(S)), with E(S) from theta and the skill's difficulty.
//
// The skills, in pairs. A plain update beta += K_skill * (E(S) - S) leans on the child's theta,
// and theta is least known exactly when its answers are most surprising: a new child who is
// better than her rating gets everything right and drags every skill she meets down with her,
// and the scale drifts. So the answers of one child are taken two at a time, first and second:
// their score sum is all the pair says about her theta, and given that sum the expected score
// of the first (Rating::PairedExpectedScore) depends only on the two difficulties. Then
//   beta_first  += K_skill * (E_first - S_first)
//   beta_second -= K_skill * (E_first - S_first)
// which moves neither by an error in theta, and keeps the sum of all difficulties where the
// hand-set weights put it.
class RatingModel {
public:
    // Starts every skill at its given difficulty with no answers, the child at 0.
    explicit RatingModel(const QList<double>& initialDifficulties);

    int skillCount() const { return static_cast<int>(skills_.size()); }
    double ability() const { return ability_; }
    int abilityAnswers() const { return abilityAnswers_; }
    // How far ability() may still be off (Rating::AbilityVariance), for choosing at her level.
    double abilityVariance() const { return abilityVariance_; }
    double difficulty(int skill) const { return skills_[skill].difficulty; }
    int skillAnswers(int skill) const { return skills_[skill].answers; }
    QList<double> difficulties() const;

    // Restores stored ratings; a skill outside the list is ignored.
    void setAbility(double theta, int answers);
    void setSkill(int skill, double difficulty, int answers);

    // P(right) for this child now.
    double chanceRight(int skill) const;
    // The mean of P(right) over the given skills: the share she would have right if she made
    // each of them once now. Empty when no skill of the list is known.
    std::optional<double> predictedShare(const QList<int>& skills) const;

    // One judged answer: updates the child and, when it completes a pair, the two skills.
    // Returns the skills whose difficulty changed (none or two). A skill outside the list is
    // ignored and changes nothing.
    QList<int> record(int skill, bool right, double seconds);
    // Forgets a first answer still waiting for its second, so no pair spans two children.
    void dropPendingPair() { pending_.reset(); }

private:
    struct Skill {
        double difficulty = 0;
        int answers = 0;
    };
    struct Pending {
        int skill;
        double score;
    };

    QList<Skill> skills_;
    double ability_ = 0;
    int abilityAnswers_ = 0;
    double abilityVariance_ = Rating::AbilityVariance(0);
    std::optional<Pending> pending_;
};
