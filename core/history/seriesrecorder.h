#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/history/historystore.h"
#include "core/practice/series.h"

class Clock;
class HistoryDatabase;

// Writes the series of the main screen to the history as it is played: a series row when one
// starts, and every judged answer as the series tells it, before the verdict shows. It watches
// the series, so the screen only has to make one.
class SeriesRecorder : public QObject {
    Q_OBJECT
public:
    // playerName: the name the child typed, read when a series starts.
    SeriesRecorder(const Series& series, HistoryDatabase& database, const Clock& clock,
                   std::function<QString()> playerName, QObject* parent = nullptr);

signals:
    // The first problem of the run, in Dutch, for the player: sent once, at an answer.
    void problem(const QString& message);
    // An answer is committed to the history (the school sync sends it on).
    void answerStored();

private:
    void startSeries();
    void recordAnswer(const JudgedAnswer& answer);

    const Series& series_;
    HistoryDatabase& database_;
    HistoryStore store_;
    const Clock& clock_;
    std::function<QString()> playerName_;
    SeriesStart current_;
};
