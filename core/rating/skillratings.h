#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/practice/skill.h"
#include "core/rating/ratingmodel.h"

class RatingStore;

// The ratings of practice "op maat" for one child over every skill of the game: her ability and
// each skill's difficulty (RatingModel), read from a RatingStore (the history) and written back
// after every answer, so that they carry over between runs. Skills the history has no answer of yet
// start from their hand-set difficulty (SkillPrior).
class SkillRatings {
public:
    // The child at 0, every skill at its starting difficulty.
    SkillRatings();

    const QList<Skill>& skills() const { return skills_; }
    const RatingModel& model() const { return model_; }
    // The skill's number in the model; -1 for a skill the game does not draw.
    int index(const Skill& skill) const { return static_cast<int>(skills_.indexOf(skill)); }

    // Reads the child's rating and every skill's where the history has them on more answers
    // than this run holds; another child starts at 0. Also begins a new pair of answers.
    void load(const RatingStore& store, const QString& child);
    // A new series of the same child: the next answer starts a new pair.
    void startSeries() { model_.dropPendingPair(); }
    // One judged answer: the ratings move and are written back with the child. False when the
    // history did not take them (they stay in memory for the rest of the run).
    bool record(RatingStore* store, const QString& child, const Skill& skill, bool right,
                double seconds);

    // "Zoveel procent heb je nu waarschijnlijk goed": the mean chance right over the group's
    // skills, from her theta and their difficulties; nothing before her first rated answer.
    std::optional<double> predictedShare(SkillGroup group) const;

private:
    QList<Skill> skills_;
    RatingModel model_;
    QString child_;
};
