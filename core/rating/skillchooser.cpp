#include "core/rating/skillchooser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/base/randomsource.h"
#include "core/rating/rating.h"

namespace {

constexpr int Nearest = 3;
// Returns in a series: at most one exercise in this many.
constexpr int ReturnShare = 5;
// The chance the partner of a return aims at stays within these.
constexpr double MinPartnerChance = 0.5;
constexpr double MaxPartnerChance = 0.9;

}  // namespace

void SkillChooser::startSeries(int length) {
    length_ = std::max(length, 0);
    exercise_ = 0;
    last_ = -1;
    second_.reset();
    returnsUsed_ = 0;
    returns_.clear();
}

int SkillChooser::next(const QList<double>& difficulties, double theta, double thetaVariance) {
    ++exercise_;
    if (second_) {
        last_ = *second_;
        second_.reset();
        return last_;
    }
    if (difficulties.isEmpty()) return last_ = -1;
    const int returnFirst = takeReturn(difficulties, exercise_, last_);
    // The last exercise of a series of odd length has no second.
    const bool second = length_ == 0 || exercise_ < length_;
    const int returnSecond = second ? takeReturn(difficulties, exercise_ + 1, returnFirst) : -1;
    // A return is harder than its turn: she just got it wrong, and her rating has fallen since.
    // The fresh skill beside it aims at the chance that keeps the pair at P* on average.
    double chance = Rating::TargetSuccess;
    if ((returnFirst < 0) != (returnSecond < 0)) {
        const double returnChance = Rating::ExpectedChance(
            theta, difficulties[std::max(returnFirst, returnSecond)], thetaVariance);
        chance = std::clamp(2.0 * Rating::TargetSuccess - returnChance, MinPartnerChance,
                            MaxPartnerChance);
    }
    const double target = Rating::TargetDifficulty(theta, chance, thetaVariance);
    const int first =
        returnFirst >= 0 ? returnFirst : nearest(difficulties, target, last_, returnSecond);
    if (second)
        second_ = returnSecond >= 0 ? returnSecond : nearest(difficulties, target, first, -1);
    return last_ = first;
}

int SkillChooser::takeReturn(const QList<double>& difficulties, int exercise, int before) {
    // The longest waiting first; one that would repeat the exercise before waits one more.
    for (qsizetype i = 0; i < returns_.size(); ++i) {
        Return& r = returns_[i];
        if (r.due > exercise) continue;
        if (r.skill == before || r.skill >= difficulties.size()) {
            ++r.due;
            continue;
        }
        const int skill = r.skill;
        ++returnsUsed_;
        returns_.removeAt(i);
        return skill;
    }
    return -1;
}

int SkillChooser::nearest(const QList<double>& difficulties, double target, int notA, int notB) {
    // The three smallest distances in one pass. The pass starts at a drawn skill and keeps the
    // first of equal distances, so that skills of equal difficulty (all of them, before any
    // answer, when nothing is known) take turns. Skills waiting to return are left out, so they
    // come back when due and not before.
    const auto waiting = [this](int skill) {
        for (const Return& r : returns_)
            if (r.skill == skill) return true;
        return false;
    };
    std::array<int, Nearest> best{};
    std::array<double, Nearest> distance{};
    int found = 0;
    // The second pass, for a list too short for the first, lets waiting skills in.
    const int count = static_cast<int>(difficulties.size());
    const int offset = random_.draw(count, 0);
    for (int pass = 0; pass < 2 && found == 0; ++pass) {
        for (int i = 0; i < count; ++i) {
            const int s = (offset + i) % count;
            if (s == notA || s == notB || (pass == 0 && waiting(s))) continue;
            if (!allowed_.isEmpty() && !allowed_.value(s)) continue;
            const double d = std::abs(difficulties[s] - target);
            if (found == Nearest && !(d < distance[Nearest - 1])) continue;
            int at = std::min(found, Nearest - 1);
            while (at > 0 && d < distance[at - 1]) {
                best[at] = best[at - 1];
                distance[at] = distance[at - 1];
                --at;
            }
            best[at] = s;
            distance[at] = d;
            found = std::min(found + 1, Nearest);
        }
    }
    if (found == 0) return notA >= 0 ? notA : 0;  // too few skills: one repeats
    return best[random_.draw(found, 0)];
}

void SkillChooser::answered(bool right) {
    if (right || last_ < 0) return;
    if (returnsUsed_ + returns_.size() >= length_ / ReturnShare) return;
    for (const Return& r : returns_)
        if (r.skill == last_) return;
    returns_.append({last_, exercise_ + random_.draw(2, 2)});
}
