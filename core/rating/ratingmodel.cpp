/*
 * Keeps one child's ability and the skills' difficulties on a common scale and moves them as
 * answers arrive. The ability moves after each accepted answer, while difficulties wait until two
 * answers form a pair. Stored ratings go in through the setters, and predictions read the current
 * values without changing them.
 */
#include "core/rating/ratingmodel.h"

#include <cmath>

#include "core/rating/rating.h"

RatingModel::RatingModel(const QList<double>& initialDifficulties) {
    skills_.reserve(initialDifficulties.size());
    for (const double beta : initialDifficulties) skills_.append({beta, 0});
}

QList<double> RatingModel::difficulties() const {
    QList<double> result;
    result.reserve(skills_.size());
    for (const Skill& s : skills_) result.append(s.difficulty);
    return result;
}

void RatingModel::setAbility(double theta, int answers) {
    // A NaN or infinity let in here would spread through every later update.
    if (!std::isfinite(theta)) return;
    ability_ = theta;
    abilityAnswers_ = std::max(answers, 0);
    // Rebuilt from the count alone, so a restored child gets the variance that many answers lead
    // to.
    abilityVariance_ = Rating::AbilityVariance(abilityAnswers_);
}

void RatingModel::setSkill(int skill, double difficulty, int answers) {
    if (skill < 0 || skill >= skills_.size() || !std::isfinite(difficulty)) return;
    skills_[skill] = {difficulty, std::max(answers, 0)};
}

// Does no range check, unlike predictedShare, which filters its indices before calling this.
double RatingModel::chanceRight(int skill) const {
    return Rating::ChanceRight(ability_, skills_[skill].difficulty);
}

std::optional<double> RatingModel::predictedShare(const QList<int>& skills) const {
    double sum = 0;
    int known = 0;
    for (const int s : skills) {
        // Unknown skills also stay out of the divisor; a skill listed twice counts twice.
        if (s < 0 || s >= skills_.size()) continue;
        sum += chanceRight(s);
        ++known;
    }
    if (known == 0) return std::nullopt;
    return sum / known;
}

QList<int> RatingModel::record(int skill, bool right, double seconds) {
    if (skill < 0 || skill >= skills_.size()) return {};
    const double score = Rating::Score(right, seconds);
    // Must be taken before the ability moves. With ability and difficulty both 0, a right answer
    // at 15 s scores 0.5 against 0 expected; the first gain is 1, so the ability becomes 0.5.
    const double expected = Rating::ExpectedScore(ability_ - skills_[skill].difficulty);
    ability_ += Rating::ChildGain(abilityAnswers_) * (score - expected);
    abilityVariance_ = Rating::NextAbilityVariance(abilityVariance_, abilityAnswers_);
    ++abilityAnswers_;
    ++skills_[skill].answers;

    if (!pending_) {
        pending_ = Pending{skill, score};
        return {};
    }
    const Pending first = *pending_;
    // Cleared before the same-skill check, so such a pair is used up and the next answer opens a
    // new one.
    pending_.reset();
    if (first.skill == skill) return {};  // a pair of one skill says nothing about it
    Skill& a = skills_[first.skill];
    Skill& b = skills_[skill];
    // One K for both, the mean of theirs, so that the pair's sum stays as it was.
    const double gain = (Rating::SkillGain(a.answers) + Rating::SkillGain(b.answers)) / 2.0;
    // With equal difficulties and scores 1 then -1, the expected first score is 0, so the step is
    // minus the gain: the first skill becomes easier and the second harder by the same amount.
    const double step =
        gain * (Rating::PairedExpectedScore(first.score + score, b.difficulty - a.difficulty) -
                first.score);
    a.difficulty += step;
    b.difficulty -= step;
    return {first.skill, skill};
}
