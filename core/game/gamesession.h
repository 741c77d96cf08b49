#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/base/clock.h"
#include "core/practice/practicefocus.h"
#include "core/practice/series.h"
#include "core/school/server/schoolsettings.h"
#include "core/school/sync/syncworker.h"

class HistoryDatabase;
class HistoryRatingStore;
class OpMaat;
class RandomSource;
class SchoolSync;
class ScoreOffer;
class SeriesRecorder;

// The practice of one run, owned in one place: the series, practice "op maat" as its exercise
// source and rater, the history (the one main-thread connection to it), the recorder that writes
// every judged answer there and the school sync that sends it on. A judged answer goes
// series -> op maat's ratings -> recorder -> history -> sync without leaving the core, in that
// order (answerJudged); the screens only show the series and hand it the child's input.
class GameSession : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString historyFolder;         // where the history lives; empty: none is kept
        SchoolSettings school;         // the school's server; without a host nothing is sent
        const Clock* clock = nullptr;  // the run's time; none: the computer's own clock
        SyncWorker::Timing syncTiming;
    };

    // playerName: the name the child typed, read as each series starts.
    GameSession(RandomSource& random, ScoreOffer& scores, std::function<QString()> playerName,
                Setup setup, QObject* parent = nullptr);
    ~GameSession() override;

    Series& series() { return series_; }
    const Series& series() const { return series_; }
    const OpMaat& opMaat() const { return *opMaat_; }
    const Clock& clock() const { return clock_; }
    // The history, made at once and opened by startRecording (or by a series op maat that
    // needs her ratings first); none without a history folder.
    HistoryDatabase* history() const { return history_.get(); }
    SchoolSync* schoolSync() const { return sync_.get(); }
    // The teacher's choice for op maat as the main screen states it; empty when none holds.
    QString focusLine() const;

    // Once: opens the history, writes every judged answer from then on and, with a school
    // server set, starts sending them. Nothing without a history folder.
    void startRecording();
    // The run is ending: the school sync's last round starts, without waiting for it.
    void beginFinishSchoolSync();
    // The end of the run: waits for what is left of the sync's last round. False when it is
    // stuck in the network (the answers stay in the history).
    bool finishSchoolSync();

signals:
    // The history's first problem of the run, in Dutch, for the player.
    void problem(const QString& message);
    // When this computer's answers last all reached the school's server.
    void synced(const QDateTime& when);
    // The teacher's choice came from the server (focusLine tells it).
    void focusChanged();
    // A judged answer is committed to the history, after op maat rated it and before the
    // school sync is woken for it.
    void answerStored();

private:
    void startSchoolSync();
    void answerJudged(const JudgedAnswer& answer);

    Setup setup_;
    std::function<QString()> playerName_;
    SystemClock systemClock_;
    const Clock& clock_;
    std::unique_ptr<HistoryDatabase> history_;
    std::unique_ptr<HistoryRatingStore> ratingStore_;
    Series series_;
    std::unique_ptr<OpMaat> opMaat_;
    std::unique_ptr<SeriesRecorder> recorder_;
    std::unique_ptr<SchoolSync> sync_;
};
