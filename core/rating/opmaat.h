#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/practice/exercisesource.h"
#include "core/practice/practicefocus.h"
#include "core/practice/series.h"
#include "core/rating/skillchooser.h"
#include "core/rating/skillratings.h"

class Clock;
class RatingStore;
class RandomSource;

// Practice "op maat" for the main screen's series. At level 4 it gives the series its
// exercises: a skill chosen at the child's own level (SkillChooser) and a fresh sum of it by
// the generator's number rules. At every level it rates each judged answer by its speed
// (SkillRatings), so that her rating and the skills' carry over between runs in the history;
// the owner of the series tells it every judged answer with the time it took.
class OpMaat : public QObject, public ExerciseSource {
    Q_OBJECT
public:
    // playerName: the name the child typed, read when a series starts. The owner of the series
    // makes this its exercise source (Series::setExerciseSource). store: where her ratings are
    // read as each series starts and written after every answer; without one (nullptr) they live
    // in memory only.
    OpMaat(const Series& series, RatingStore* store, const Clock& clock, RandomSource& random,
           std::function<QString()> playerName, QObject* parent = nullptr);

    const SkillRatings& ratings() const { return ratings_; }
    // The skill of the exercise given last; nothing before the first.
    const std::optional<Skill>& currentSkill() const { return current_; }

    // The teacher's choice for the class: from the next series on, while it holds, the skills
    // are drawn from its groups only, still at the child's own level.
    void setFocus(const PracticeFocus& focus) { focus_ = focus; }
    const PracticeFocus& focus() const { return focus_; }
    // Whether it holds today.
    bool focusHolds() const;

    // A judged answer, told by the owner of the series: it rates the answer's skill and her.
    void answerJudged(const JudgedAnswer& answer);

    // ExerciseSource
    void startSeries(int length) override;
    Exercise nextExercise(RandomSource& random) override;
    int points(const Exercise& exercise) const override;

private:
    void seriesStarted();
    void begin();

    RatingStore* store_;
    const Clock& clock_;
    std::function<QString()> playerName_;
    SkillRatings ratings_;
    SkillChooser chooser_;
    bool begun_ = false;  // the ratings of this series' child are read
    QString child_;
    std::optional<Skill> current_;
    PracticeFocus focus_;
};
