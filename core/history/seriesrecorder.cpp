#include "core/history/seriesrecorder.h"

#include "core/base/clock.h"
#include "core/history/historydatabase.h"

SeriesRecorder::SeriesRecorder(const Series& series, HistoryDatabase& database, const Clock& clock,
                               std::function<QString()> playerName, QObject* parent)
    : QObject(parent),
      series_(series),
      database_(database),
      store_(database),
      clock_(clock),
      playerName_(std::move(playerName)) {
    // Direct: the series row is written before its first answer.
    connect(&series, &Series::started, this, &SeriesRecorder::startSeries, Qt::DirectConnection);
    if (series.state() != Series::State::NoSeries) {
        // Made in the middle of a series: its answers from here on still count.
        startSeries();
    }
}

void SeriesRecorder::startSeries() {
    // A history that could not be opened is tried again with every series.
    if (!database_.isOpen()) database_.open();
    current_.uuid = HistoryStore::newSeriesId();
    current_.child = playerName_ ? playerName_() : QString();
    current_.startedAt = clock_.now();
    current_.mode = HistoryStore::storedMode(series_.difficulty());
    current_.length = series_.seriesLength();
    store_.startSeries(current_);
}

bool SeriesRecorder::recordAnswer(const JudgedAnswer& answer) {
    if (database_.status() == HistoryDatabase::Status::Closed) database_.open();
    const bool stored = store_.recordAnswer(HistoryRow::judged(current_, answer));
    if (const std::optional<QString> notice = database_.takeNotice()) emit problem(*notice);
    if (stored) emit answerStored();
    return stored;
}
