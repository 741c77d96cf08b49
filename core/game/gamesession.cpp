#include "core/game/gamesession.h"

#include "core/base/logcategories.h"
#include "core/history/historydatabase.h"
#include "core/history/historyratingstore.h"
#include "core/history/seriesrecorder.h"
#include "core/rating/opmaat.h"
#include "core/school/sync/computeridentity.h"
#include "core/school/sync/focuscache.h"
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
    if (setup_.school.serverSet() && !setup_.historyFolder.isEmpty())
        if (const auto focus = FocusCache(setup_.historyFolder)
                                   .read(setup_.school.school, setup_.school.className))
            opMaat_->setFocus(*focus);
}

QString GameSession::focusLine() const {
    return opMaat_->focusHolds() ? opMaat_->focus().screenLine() : QString();
}

void GameSession::focusRead(const PracticeFocus& focus) {
    if (!FocusCache(setup_.historyFolder)
             .write(setup_.school.school, setup_.school.className, focus))
        qCWarning(lcSync, "De keuze van de juf of meester is niet te bewaren in %s",
                  qPrintable(setup_.historyFolder));
    opMaat_->setFocus(focus);
    emit focusChanged();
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
    // Every stored answer wakes the sending thread.
    connect(recorder_.get(), &SeriesRecorder::answerStored, this, [this] {
        if (sync_) sync_->answerStored();
    });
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
    // For the administrator's log only: the child plays on and never hears of the server.
    connect(sync_.get(), &SchoolSync::problem, this, [](const QString& message) {
        qCWarning(lcSync, "Schoolserver: %s", qPrintable(message));
    });
    connect(sync_.get(), &SchoolSync::focusRead, this, &GameSession::focusRead);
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
