/*
 * Follows a Series through its changed signal and writes each series and each judged answer to the
 * history. It works by comparing the state it remembers with the new one, so what happened is read
 * from the transition, not from the signal. The remembered score and the time an exercise was
 * shown are carried along to give an answer its points and its duration.
 */
#include "core/seriesrecorder.h"

#include "core/clock.h"
#include "core/historydatabase.h"

SeriesRecorder::SeriesRecorder(const Series& series, HistoryDatabase& database, const Clock& clock,
                               std::function<QString()> playerName, QObject* parent)
    : QObject(parent),
      series_(series),
      database_(database),
      store_(database),
      clock_(clock),
      playerName_(std::move(playerName)),
      state_(series.state()),
      score_(series.score()) {
    // Direct: the answer is written inside the judgement, before the screen shows its box.
    connect(&series, &Series::changed, this, &SeriesRecorder::seriesChanged, Qt::DirectConnection);
    if (series.choosing()) {
        // Made in the middle of a series: its answers from here on still count.
        startSeries();
        // An exercise already on the screen is timed from this moment.
        shownAt_ = clock_.now();
    }
}

void SeriesRecorder::seriesChanged() {
    // Kept before state_ is overwritten, as every test below needs both ends of the transition.
    const Series::State before = state_;
    state_ = series_.state();
    using State = Series::State;
    if (before == State::NoSeries && state_ == State::AwaitingChoice) startSeries();
    if (state_ == State::AwaitingChoice && before != State::AwaitingChoice) shownAt_ = clock_.now();
    // The last answer of a series may go straight to Ended and must be recorded too.
    if (before == State::ChoiceMade && (state_ == State::Judged || state_ == State::Ended))
        recordAnswer();
    if (state_ == State::NoSeries) score_ = series_.score();
}

void SeriesRecorder::startSeries() {
    // A history that could not be opened is tried again with every series.
    if (!database_.isOpen()) database_.open();
    current_.uuid = HistoryStore::newSeriesId();
    current_.child = playerName_ ? playerName_() : QString();
    current_.startedAt = clock_.now();
    current_.mode = modeOverride_.value_or(series_.difficulty());
    current_.length = series_.seriesLength();
    // Points are counted from here, so a score already standing is not credited to the first
    // answer.
    score_ = series_.score();
    store_.startSeries(current_);
}

void SeriesRecorder::recordAnswer() {
    HistoryStore::Answer answer;
    answer.exercise = series_.exercise();
    answer.chosenOperation = series_.chosenOperation();
    answer.chosenNumber = series_.chosenNumber();
    // The gain since the previous answer: a score going from 10 to 12 records 2 points.
    answer.points = series_.score() - score_;
    score_ = series_.score();
    answer.shownAt = shownAt_.isValid() ? shownAt_ : clock_.now();
    // A clock set back while the child was thinking would give a negative time; it becomes 0.
    answer.takenMs = std::max<qint64>(0, answer.shownAt.msecsTo(clock_.now()));
    if (database_.status() == HistoryDatabase::Status::Closed) database_.open();
    store_.recordAnswer(current_, answer);
    // Told after the write, so that a notice it leaves behind is passed on with this answer.
    tell();
}

void SeriesRecorder::tell() {
    if (const std::optional<QString> notice = database_.takeNotice()) emit problem(*notice);
}
