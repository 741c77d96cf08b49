#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/history/historystore.h"
#include "core/practice/series.h"

class Clock;
class HistoryDatabase;

// Writes the series of the main screen to the history as it is played: a series row when one
// starts (it watches the series for that), and every judged answer its owner hands it, before the
// verdict shows.
class SeriesRecorder : public QObject {
    Q_OBJECT
public:
    // playerName: the name the child typed, read when a series starts.
    SeriesRecorder(const Series& series, HistoryDatabase& database, const Clock& clock,
                   std::function<QString()> playerName, QObject* parent = nullptr);

    // Writes a judged answer of the current series, told by the owner of the series; true when
    // it is committed to the history.
    bool recordAnswer(const JudgedAnswer& answer);

signals:
    // The first problem of the run, in Dutch, for the player: sent once, at an answer.
    void problem(const QString& message);
    // An answer is committed to the history (the school sync sends it on).
    void answerStored();

private:
    void startSeries();

    const Series& series_;
    HistoryDatabase& database_;
    HistoryStore store_;
    const Clock& clock_;
    std::function<QString()> playerName_;
    SeriesStart current_;
};
