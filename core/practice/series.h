#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/practice/exercisegenerator.h"
#include "core/practice/judgedanswer.h"
#include "core/practice/judgement.h"

class Clock;
class ExerciseSource;
class RandomSource;
class ScoreOffer;

// The rules of one series on the main screen: which input is open in which state, the child's
// choice, the judgement and its points, the count, the end and the offer to the top 10. The
// screen shows what this holds and hands every input to it; an input the state does not offer
// is ignored, however it arrives.
class Series : public QObject {
    Q_OBJECT
public:
    enum class State {
        NoSeries,        // "Starten" on show
        AwaitingChoice,  // an exercise with a "?" left: no half answer is ever judged
        ChoiceMade,      // both parts chosen, "Juist ?" on offer
        Judged,          // verdict given, "Volgende" on offer
        Ended,           // verdict given on the last exercise, "Nog eens" on offer
    };

    // What a judgement gave, for the screen to show.
    struct Verdict {
        bool right = false;
        int points = 0;                     // 0 for a wrong answer
        Judgement::Box box;                 // "PRIMA !" or "OEPS ! FOUT !"
        std::optional<Judgement::Box> end;  // the end-of-series box after the last exercise
    };

    // The clock times every exercise from its showing to its judging.
    Series(RandomSource& random, ScoreOffer& store, const Clock& clock, QObject* parent = nullptr);

    // Level 4, "op maat", takes its exercises and points from here; without a source it plays
    // as level 3. The source outlives the series or is set back to nullptr first.
    void setExerciseSource(ExerciseSource* source) { source_ = source; }

    // Queries.
    State state() const { return state_; }
    int difficulty() const { return difficulty_; }
    int seriesLength() const { return seriesLength_; }  // 10, 20, 30 or 50 exercises
    int exerciseCount() const { return exerciseCount_; }
    int score() const { return score_; }
    int pictureNumber() const { return picture_; }  // the series' exercise picture, 1 to 8
    const Exercise& exercise() const { return exercise_; }
    const QString& chosenOperation() const { return chosenOperation_; }  // "?" while open
    const QString& chosenNumber() const { return chosenNumber_; }        // "?" while open
    // Level "meten": the most steps between the units of the next conversion. It starts at 3,
    // grows by one after every RightToWiden right answers in a row, up to 5, and shrinks by one
    // after a wrong answer, down to 3 again.
    int measureReach() const { return reach_; }
    static constexpr int RightToWiden = 3;
    // The sum as it reads on the screen, e.g. "45,6 ? ? = 4,56" or "3,5 km ? ? = 3500 m"; empty
    // without an exercise.
    QString exerciseLine() const;
    // Whether the last verdict of this series is still on show.
    bool hasVerdict() const { return lastRight_.has_value(); }
    bool lastRight() const { return lastRight_.value_or(false); }

    // What the level puts on the screen: ":" only above level 1, 1000 to 100000 only above
    // level 1, the decimal factors only from level 3 on ("op maat" and "meten" offer all).
    bool offersOperation(const QString& symbol) const;
    bool offersNumber(const QString& caption) const;
    bool choosing() const { return state_ == State::AwaitingChoice || state_ == State::ChoiceMade; }
    // While choosing: which parts of the answer the child has filled in.
    bool operationChosen() const;
    bool numberChosen() const;
    bool bothChosen() const { return operationChosen() && numberChosen(); }

    // Actions. Each returns whether it was taken.

    // Set-up: no series, counters at 0, the level and length as read from the settings.
    // Always taken; it ends a running series.
    void reset(int difficulty, int seriesLength);
    // NoSeries: draws the exercise picture and the first exercise.
    bool start();
    // While choosing, an operation ("+", "-", "x", ":") or a number button's caption that
    // the level offers; the choice is made once both parts are chosen, in either order.
    bool chooseOperation(const QString& symbol);
    bool chooseNumber(const QString& caption);
    // ChoiceMade: judges with the points of the level option selected now (1 to 3; 4, "op
    // maat", gives the points of the level that would draw the sum). Half an answer is never
    // judged, however the request comes.
    std::optional<Verdict> judge(int pointsLevel);
    // Once after every judgement, after its boxes: the running score to the top 10.
    bool offerScore();
    // Judged: the next exercise.
    bool next();

signals:
    void changed();
    // A series starts, before its first exercise is drawn.
    void started();
    // Every judged answer, once, before the state moves on: all there is to know of it.
    void answerJudged(const JudgedAnswer& answer);

private:
    bool opMaat() const;
    void drawExercise();
    void widenReach(bool right);
    void setState(State state);

    RandomSource& random_;
    ScoreOffer& store_;
    const Clock& clock_;
    ExerciseSource* source_ = nullptr;
    State state_ = State::NoSeries;
    int difficulty_ = 1;
    int seriesLength_ = 10;
    int exerciseCount_ = 0;
    int score_ = 0;
    int picture_ = 0;
    Exercise exercise_;
    QDateTime shownAt_;  // when exercise_ came on the screen
    QString chosenOperation_;
    QString chosenNumber_;
    std::optional<bool> lastRight_;
    bool scoreOfferDue_ = false;
    int reach_ = 3;
    int rightInARow_ = 0;
};
