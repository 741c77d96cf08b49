#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/game/gamesession.h"
#include "core/school/sync/syncworker.h"
#include "core/scores/session.h"
#include "core/scores/topten.h"
#include "core/sound/soundeffects.h"
#include "ui/common/services.h"

class BackgroundMusic;
class HistoryDatabase;
class OpMaat;
class SchoolSync;
class frmEinde;
class frmGebruik;
class frmHelp;
class frmIntro;
class frmKwaffels;
class frmScores1;
class frmVoortgang;

// Owns the screens of the run and what they share, and opens each screen at most once. The
// start-up sequence and the ways between the screens live here; the screens are reached only
// through their own signals and functions, never through their controls.
class Screens : public QObject {
    Q_OBJECT
public:
    explicit Screens(const Services& services, QObject* parent = nullptr);
    ~Screens() override;

    // Program start: the splash screen and nothing else.
    void start();

    // When the splash's time is up: music, main screen, name prompt; then the splash closes.
    void startUp();

    // The practice of the run (series, op maat, history, school sync), made with the main screen.
    GameSession* game() const { return game_.get(); }
    // The history of answers, made with the main screen and opened once it is up (startUp asks
    // for it; a series op maat may have opened it already); from then on every judged answer is
    // written to it. Nothing without a history folder.
    void openHistory();
    HistoryDatabase* history() const { return game_ ? game_->history() : nullptr; }

    // Sending the answers to the school's server, in the background, when one is set: started
    // with the history, woken by every stored answer, given its last round as the farewell
    // shows. The waits of the sending thread (tests make them short); set before startUp.
    void setSchoolSyncTiming(const SyncWorker::Timing& timing) { syncTiming_ = timing; }
    SchoolSync* schoolSync() const { return game_ ? game_->schoolSync() : nullptr; }
    // The end of the run: waits for what is left of the last round. False when it is stuck in
    // the network; the process then ends without waiting (the answers stay in the history).
    bool finishSchoolSync();

    // The score screen, created hidden on first use (its load step reads the top 10).
    frmScores1* scoreScreen();

    frmIntro* intro() const { return intro_.get(); }
    frmKwaffels* main() const { return main_.get(); }
    frmGebruik* info() const { return info_.get(); }
    frmEinde* farewell() const { return farewell_.get(); }
    frmScores1* scores() const { return scores_.get(); }
    frmHelp* help() const { return help_.get(); }
    frmVoortgang* progress() const { return progress_.get(); }

    // The progress screen of the child playing now, in the main screen's place.
    void openProgress();

    // What the screens share: the music from the start-up on, the others for the whole run.
    BackgroundMusic* music() const { return music_.get(); }
    Session& session() { return session_; }
    TopTen& topTen() { return topTen_; }

signals:
    // The farewell is over: the program ends.
    void programEnded();

private:
    void openInfo();
    void openHelp();
    void closeHelp();
    void closeInfo();
    void leave();
    void showFarewell();
    void endProgram();
    void closeScoreScreen();
    void closeProgress();
    static void bringForward(QWidget* window);
    // A screen that has closed goes once the events under way (its own click, its own timer)
    // are done with it.
    template <class Screen>
    void retire(std::unique_ptr<Screen>& slot);

    Services services_;
    Session session_;
    TopTen topTen_;
    SoundEffects effects_;
    SyncWorker::Timing syncTiming_;
    std::unique_ptr<GameSession> game_;
    std::unique_ptr<BackgroundMusic> music_;
    std::unique_ptr<frmIntro> intro_;
    std::unique_ptr<frmKwaffels> main_;
    std::unique_ptr<frmGebruik> info_;
    std::unique_ptr<frmScores1> scores_;
    std::unique_ptr<frmEinde> farewell_;
    std::unique_ptr<frmHelp> help_;
    std::unique_ptr<frmVoortgang> progress_;
    QPointer<QWidget> infoOpener_;  // where the keyboard was when the information screen opened
    bool startedUp_ = false;
    bool recording_ = false;  // openHistory has run
    bool leaving_ = false;
};
