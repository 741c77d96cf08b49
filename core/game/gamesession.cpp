#include "core/game/gamesession.h"

#include "core/history/historydatabase.h"
#include "core/history/historyratingstore.h"
#include "core/history/seriesrecorder.h"
#include "core/rating/opmaat.h"
#include "core/school/sync/computeridentity.h"
#include "core/school/sync/historysyncsource.h"
#include "core/school/sync/schoolsync.h"

GameSession::GameSession(RandomSource& random, ScoreOffer& scores,
                         std::function<QString()> playerName, Setup setup, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      playerName_(std::move(playerName)),
      clock_(setup_.clock ? *setup_.clock : systemClock_),
      series_(random, scores, clock_) {
    if (!setup_.historyFolder.isEmpty()) {
        history_ = std::make_unique<HistoryDatabase>(setup_.historyFolder, clock_);
        ratingStore_ = std::make_unique<HistoryRatingStore>(*history_);
    }
    // Level 4, "op maat", from the very first exercise: its exercises, and the ratings it keeps
    // in the history.
    opMaat_ = std::make_unique<OpMaat>(series_, ratingStore_.get(), clock_, random, playerName_);
    series_.setExerciseSource(opMaat_.get());
    // The teacher's focus as last read: it holds while the server is away.
    if (const auto focus = SchoolSync::cachedFocus(setup_.school, setup_.historyFolder))
        opMaat_->setFocus(*focus);
    // The one listener of a judged answer: it hands the answer on in a fixed order.
    connect(&series_, &Series::answerJudged, this, &GameSession::answerJudged,
            Qt::DirectConnection);
}

QString GameSession::focusLine() const {
    return opMaat_->focusHolds() ? opMaat_->focus().screenLine() : QString();
}

void GameSession::answerJudged(const JudgedAnswer& answer) {
    // First the ratings: op maat draws the next exercise from them. Then the history, which
    // commits the answer before the verdict shows. Last the school sync, which sends what the
    // history holds, so it is woken only for an answer that is stored.
    opMaat_->answerJudged(answer);
    if (!recorder_ || !recorder_->recordAnswer(answer)) return;
    emit answerStored();
    if (sync_) sync_->answerStored();
}

GameSession::~GameSession() {
    series_.setExerciseSource(nullptr);
    // The sync reads the history through its own connection; it goes first, then the writers.
    finishSchoolSync();
    recorder_.reset();
    opMaat_.reset();
}

void GameSession::startRecording() {
    if (recorder_ || !history_) return;
    if (!history_->isOpen()) history_->open();
    recorder_ = std::make_unique<SeriesRecorder>(series_, *history_, clock_, playerName_);
    connect(recorder_.get(), &SeriesRecorder::problem, this, &GameSession::problem);
    startSchoolSync();
}

void GameSession::startSchoolSync() {
    if (sync_ || !setup_.school.serverSet() || setup_.historyFolder.isEmpty()) return;
    // The sending thread reads the history through a connection of its own, made there.
    const QString folder = setup_.historyFolder;
    const QString target = HistorySyncSource::targetOf(setup_.school);
    sync_ = std::make_unique<SchoolSync>(
        setup_.school, ComputerIdentity::thisComputer(),
        [folder, target] { return std::make_unique<HistorySyncSource>(folder, target); },
        setup_.syncTiming);
    sync_->keepFocusIn(folder);
    connect(sync_.get(), &SchoolSync::focusRead, this, [this](const PracticeFocus& focus) {
        opMaat_->setFocus(focus);
        emit focusChanged();
    });
    connect(sync_.get(), &SchoolSync::synced, this, &GameSession::synced);
    sync_->start();
}

void GameSession::beginFinishSchoolSync() {
    if (sync_) sync_->beginFinish();
}

bool GameSession::finishSchoolSync() {
    if (!sync_) return true;
    // A stuck thread is left running, not deleted; SchoolSync lets go of it.
    const bool ended = sync_->finish();
    sync_.reset();
    return ended;
}
