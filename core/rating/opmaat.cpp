/*
 * Draws exercises near the child's ability and feeds judged answers back into the ratings that
 * steer the next draw. A starting series loads the ratings under the player's name; each draw then
 * passes the model's difficulties, ability and variance to the chooser, which returns an index.
 * That index and the focus filter both follow the order of the ratings' skill list, so the three
 * must stay aligned.
 */
#include "core/rating/opmaat.h"

#include "core/base/clock.h"
#include "core/practice/levels.h"
#include "core/practice/skilllevel.h"
#include "core/rating/ratingstore.h"

OpMaat::OpMaat(const Series& series, RatingStore* store, const Clock& clock, RandomSource& random,
               std::function<QString()> playerName, QObject* parent)
    : QObject(parent),
      store_(store),
      clock_(clock),
      playerName_(std::move(playerName)),
      chooser_(random) {
    // Direct: her ratings are read before the first exercise is drawn.
    connect(&series, &Series::started, this, &OpMaat::seriesStarted, Qt::DirectConnection);
}

void OpMaat::begin() {
    // Lets startSeries ask for the ratings without a second read when the started signal has
    // already loaded them.
    if (begun_) return;
    begun_ = true;
    child_ = playerName_ ? playerName_() : QString();
    if (store_) ratings_.load(*store_, child_);
}

bool OpMaat::focusHolds() const { return focus_.holdsOn(clock_.now().date()); }

void OpMaat::startSeries(int length) {
    begin();
    ratings_.startSeries();
    chooser_.startSeries(length);
    // One entry per skill in list order; with no focus today the empty list is still handed over.
    QList<bool> allowed;
    if (focusHolds())
        for (const Skill& skill : ratings_.skills()) allowed << focus_.contains(skill.group());
    chooser_.restrictTo(allowed);
}

Exercise OpMaat::nextExercise(RandomSource& random) {
    const RatingModel& model = ratings_.model();
    const int s = chooser_.next(model.difficulties(), model.ability(), model.abilityVariance());
    // A negative index or a failed generation falls through to the fallback, so current_ changes
    // only once an exercise exists.
    if (s >= 0) {
        if (const auto exercise = ExerciseGenerator::Generate(ratings_.skills()[s], random)) {
            current_ = ratings_.skills()[s];
            return *exercise;
        }
    }
    // Every skill of the list can be drawn; should one ever not be, the series goes on.
    const Exercise exercise = ExerciseGenerator::Generate(Levels::Hardest, random);
    current_ = Skill::of(exercise);
    return exercise;
}

int OpMaat::points(const Exercise& exercise) const {
    const std::optional<Skill> skill = Skill::of(exercise);
    return skill ? SkillLevel::Lowest(*skill) : Levels::Hardest;
}

void OpMaat::seriesStarted() {
    // Every series reads her ratings afresh: another run may have moved them.
    begun_ = false;
    begin();
    ratings_.startSeries();
}

void OpMaat::answerJudged(const JudgedAnswer& answer) {
    // Ratings learn from every level, but the chooser hears only answers from the level it draws
    // for.
    if (answer.level == Levels::OpMaat) chooser_.answered(answer.right);
    if (answer.skill)
        ratings_.record(store_, child_, *answer.skill, answer.right, answer.takenMs / 1000.0);
}
