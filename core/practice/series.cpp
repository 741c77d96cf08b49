/*
 * Runs one series as a state machine: reset() clears it, start() draws the first exercise, the two
 * choose methods fill in the halves of the answer, judge() scores it and next() draws again until
 * the series has ended. Apart from reset(), these actions check state_ first and return without
 * effect when it does not fit. State changes go through setState(), which tells the screen.
 * offerScore() hangs on a flag of its own instead of state_, so that it still works after the last
 * exercise.
 */
#include "core/practice/series.h"

#include <algorithm>

#include "core/base/clock.h"
#include "core/base/randomsource.h"
#include "core/practice/exercisesource.h"
#include "core/practice/levels.h"
#include "core/practice/measuregenerator.h"
#include "core/practice/scoreoffer.h"

namespace {

// Marks a half not chosen yet; operationChosen() and numberChosen() compare with it, and
// exerciseLine() shows it as it stands.
const QString Open = QStringLiteral("?");
const QStringList Operations{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("x"),
                             QStringLiteral(":")};

}  // namespace

Series::Series(RandomSource& random, ScoreOffer& store, const Clock& clock, QObject* parent)
    : QObject(parent), random_(random), store_(store), clock_(clock) {}

QString Series::exerciseLine() const {
    if (state_ == State::NoSeries) return QString();
    return exercise_.firstText() + QLatin1Char(' ') + chosenOperation_ + QLatin1Char(' ') +
           chosenNumber_ + QStringLiteral(" = ") + exercise_.resultText();
}

// The position in Operations decides: the first three are offered at any level, the fourth, ":",
// only when the level's panels show division. Reordering that list changes the rule.
bool Series::offersOperation(const QString& symbol) const {
    const int index = Operations.indexOf(symbol);
    if (index < 0) return false;
    return index < 3 || ExerciseGenerator::PanelsFor(difficulty_).divisionShown;
}

// Finds the caption among the nine factor texts and lets its position decide: 4 to 6 need the
// second number panel, 7 to 9 the third. A text that matches none, "?" included, is refused.
bool Series::offersNumber(const QString& caption) const {
    const ExerciseGenerator::Panels panels = ExerciseGenerator::PanelsFor(difficulty_);
    for (int factor = 1; factor <= 9; ++factor) {
        if (ExerciseGenerator::FactorText(factor) != caption) continue;
        if (factor <= 3) return true;  // 1, 10, 100
        if (factor <= 6) return panels.getal2Shown;
        return panels.getal3Touched && panels.getal3Shown;
    }
    return false;
}

void Series::reset(int difficulty, int seriesLength) {
    difficulty_ = difficulty;
    seriesLength_ = seriesLength;
    exerciseCount_ = 0;
    score_ = 0;
    exercise_ = Exercise();
    chosenOperation_.clear();
    chosenNumber_.clear();
    lastRight_.reset();
    scoreOfferDue_ = false;
    reach_ = MeasureGenerator::FirstReach;
    rightInARow_ = 0;
    // Comes last, so that listeners to changed() find the fields already cleared.
    setState(State::NoSeries);
}

bool Series::start() {
    if (state_ != State::NoSeries) return false;
    // Listeners run while state_ is still NoSeries and the old picture number stands.
    emit started();
    picture_ = random_.draw(8, 1);
    // The source must know the length before drawExercise() asks it for the first exercise.
    if (opMaat()) source_->startSeries(seriesLength_);
    drawExercise();
    return true;
}

// "Op maat" without a source falls through to the last branch, where std::min brings level 4 down
// to the hardest fixed level.
void Series::drawExercise() {
    if (opMaat())
        exercise_ = source_->nextExercise(random_);
    else if (difficulty_ == Levels::Meten)
        exercise_ = MeasureGenerator::Generate(reach_, random_);
    else
        exercise_ = ExerciseGenerator::Generate(std::min(difficulty_, Levels::Hardest), random_);
    chosenOperation_ = Open;
    chosenNumber_ = Open;
    // Set before the state changes, so the time judge() measures includes what the listeners to
    // changed() do.
    shownAt_ = clock_.now();
    setState(State::AwaitingChoice);
}

bool Series::chooseOperation(const QString& symbol) {
    if (!choosing() || !offersOperation(symbol)) return false;
    chosenOperation_ = symbol;
    // bothChosen() still sees the old state here, which choosing() has just approved. Choosing
    // again in ChoiceMade replaces this half and keeps the other.
    setState(bothChosen() ? State::ChoiceMade : State::AwaitingChoice);
    return true;
}

bool Series::chooseNumber(const QString& caption) {
    if (!choosing() || !offersNumber(caption)) return false;
    chosenNumber_ = caption;
    setState(bothChosen() ? State::ChoiceMade : State::AwaitingChoice);
    return true;
}

bool Series::operationChosen() const { return choosing() && chosenOperation_ != Open; }

bool Series::numberChosen() const { return choosing() && chosenNumber_ != Open; }

std::optional<Series::Verdict> Series::judge(int pointsLevel) {
    if (state_ != State::ChoiceMade) return std::nullopt;
    ++exerciseCount_;
    JudgedAnswer given;
    given.exercise = exercise_;
    given.chosenOperation = chosenOperation_;
    given.chosenNumber = chosenNumber_;
    // Points follow the level passed in, while the recorded level stays the one the series was set
    // up with.
    given.points = pointsLevel == Levels::OpMaat
                       ? (source_ ? source_->points(exercise_) : Levels::Hardest)
                       : Judgement::Points(pointsLevel);
    given.level = difficulty_;
    given.shownAt = shownAt_;
    given.takenMs = shownAt_.msecsTo(clock_.now());
    const JudgedAnswer answer = JudgedAnswer::judge(given);

    Verdict verdict;
    verdict.right = answer.right;
    verdict.points = answer.points;
    score_ += answer.points;
    verdict.box = answer.right ? Judgement::RightBox()
                               : Judgement::WrongBox(exercise_.firstText(), exercise_.operation,
                                                     exercise_.factor, exercise_.resultText());
    lastRight_ = verdict.right;
    widenReach(answer.right);
    scoreOfferDue_ = true;
    // The count, score and reach are already updated here, but state_ is still ChoiceMade.
    emit answerJudged(answer);
    const bool ended = Judgement::SeriesEnded(seriesLength_, exerciseCount_);
    if (ended) verdict.end = Judgement::EndBox(seriesLength_);
    setState(ended ? State::Ended : State::Judged);
    return verdict;
}

bool Series::offerScore() {
    if (!scoreOfferDue_) return false;
    // Cleared before the call, so a second request, even one made from within the store, offers
    // nothing.
    scoreOfferDue_ = false;
    store_.offerScore(score_, difficulty_);
    return true;
}

bool Series::next() {
    if (state_ != State::Judged) return false;
    drawExercise();
    return true;
}

// From reach 3, three right answers give 4 and three more give 5; a wrong one then gives 4 and
// restarts the count. The count also restarts at the maximum.
void Series::widenReach(bool right) {
    if (difficulty_ != Levels::Meten) return;
    if (!right) {
        rightInARow_ = 0;
        reach_ = std::max(MeasureGenerator::FirstReach, reach_ - 1);
    } else if (++rightInARow_ == RightToWiden) {
        rightInARow_ = 0;
        reach_ = std::min(MeasureGenerator::MaxReach, reach_ + 1);
    }
}

bool Series::opMaat() const { return difficulty_ == Levels::OpMaat && source_; }

// Emits even when the state stays the same: a first choice leaves it at AwaitingChoice, yet the
// line on the screen has changed.
void Series::setState(State state) {
    state_ = state;
    emit changed();
}
