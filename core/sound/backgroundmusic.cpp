/*
 * Drives a player it is given through loading, starting and stopping tunes. It keeps only the
 * chosen number itself; whether music sounds is asked of the player each time. The player is not
 * owned: it must outlive this object, whose destructor may still stop it.
 */
#include "core/sound/backgroundmusic.h"

#include <QDir>
#include <iterator>
#include <utility>

#include "core/sound/audioout.h"
#include "core/files/datafolders.h"

namespace {

// Tune files by number. They are looked up in the folder Geluid under the current directory,
// then in the program folder's: started from a desktop menu the current directory is the home
// folder.
const char* const TuneFiles[] = {"wilucome.mid", "ballet.mid",      "highreel.mid", "furelise2.mid",
                                 "duits.mid",    "singingrain.mid", "pipeswed.mid", "cooleys.mid"};
constexpr int TuneCount = static_cast<int>(std::size(TuneFiles));

}  // namespace

BackgroundMusic::BackgroundMusic(MusicPlayer* player, QString programFolder)
    : player_(player), programFolder_(std::move(programFolder)) {
    // Once the opening tune is Playing, the first toggle stops it and the second plays it again,
    // so it ends up sounding.
    startOpeningTune();
    toggle();
    toggle();
}

BackgroundMusic::~BackgroundMusic() {
    if (player_ && player_->playState() == MusicPlayer::PlayState::Playing) player_->stop();
}

QString BackgroundMusic::tunePath(int number) const {
    // The number is not checked here, so it must lie in 1 to TuneCount; 8 gives TuneFiles[7].
    return DataFolders(programFolder_)
        .tuneFile(QDir::currentPath(), QLatin1String(TuneFiles[number - 1]));
}

void BackgroundMusic::startOpeningTune() {
    if (!player_) return;
    player_->setFileName(tunePath(OpeningTune));
    player_->play();
}

void BackgroundMusic::toggle() {
    if (!player_) return;
    switch (player_->playState()) {
        case MusicPlayer::PlayState::Playing:
            player_->stop();
            break;
        case MusicPlayer::PlayState::Stopped:
            player_->play();
            break;
        default:
            break;
    }
}

bool BackgroundMusic::playing() const {
    return player_ && player_->playState() == MusicPlayer::PlayState::Playing;
}

void BackgroundMusic::playChosenTune() {
    if (!player_) return;
    player_->stop();
    // The range test guards tunePath's lookup. With a number such as 0 no file is set, and the
    // play below starts the tune loaded before.
    if (chosenTune_ >= 1 && chosenTune_ <= TuneCount) player_->setFileName(tunePath(chosenTune_));
    player_->play();
}
