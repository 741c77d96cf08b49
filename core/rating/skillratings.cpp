#include "core/rating/skillratings.h"

#include "core/base/childname.h"
#include "core/rating/ratingstore.h"
#include "core/rating/skillprior.h"

namespace {

QList<double> startingDifficulties(const QList<Skill>& skills) {
    QList<double> difficulties;
    for (const Skill& skill : skills) difficulties.append(SkillPrior::InitialDifficulty(skill));
    return difficulties;
}

}  // namespace

SkillRatings::SkillRatings() : skills_(Skill::all()), model_(startingDifficulties(skills_)) {}

void SkillRatings::load(const RatingStore& store, const QString& child) {
    if (ChildName::key(child) != ChildName::key(child_)) {
        child_ = child;
        model_.setAbility(0, 0);
    }
    model_.dropPendingPair();
    // The rating resting on more answers wins: what this run holds is newer than the history
    // when the history could not be written, and the history is newer when another game of
    // the same computer wrote it.
    if (const auto ability = store.childRating(child);
        ability && ability->answers >= model_.abilityAnswers())
        model_.setAbility(ability->value, ability->answers);
    const QHash<QString, RatingStore::Rating> stored = store.skillRatings();
    for (int s = 0; s < skills_.size(); ++s) {
        const auto it = stored.constFind(skills_[s].key());
        if (it != stored.constEnd() && it->answers > model_.skillAnswers(s))
            model_.setSkill(s, it->value, it->answers);
    }
}

bool SkillRatings::record(RatingStore* store, const QString& child, const Skill& skill, bool right,
                          double seconds) {
    const int s = index(skill);
    if (s < 0) return false;
    QList<int> changed = model_.record(s, right, seconds);
    if (!changed.contains(s)) changed.prepend(s);  // its count moved in any case
    if (!store) return false;
    QList<std::pair<QString, RatingStore::Rating>> difficulties;
    for (const int c : changed)
        difficulties.append({skills_[c].key(), {model_.difficulty(c), model_.skillAnswers(c)}});
    return store->saveRatings(child, {model_.ability(), model_.abilityAnswers()}, difficulties);
}

std::optional<double> SkillRatings::predictedShare(SkillGroup group) const {
    if (model_.abilityAnswers() == 0) return std::nullopt;
    QList<int> members;
    for (int s = 0; s < skills_.size(); ++s)
        if (skills_[s].group() == group) members.append(s);
    return model_.predictedShare(members);
}
