#include "ui/main/muziek.h"

#include <QDir>
#include <QLineEdit>

#include "core/numbertext.h"
#include "core/audioout.h"
#include "core/datafolders.h"
#include "ui/main/frmmuziek.h"

namespace {

// Tune files by number; number 8 is the opening tune. They are looked up in the folder
// Geluid under the current directory, then in the program folder's: started from a desktop
// menu the current directory is the home folder.
const char* const TuneFiles[] = {"wilucome.mid", "ballet.mid",      "highreel.mid", "furelise2.mid",
                                 "duits.mid",    "singingrain.mid", "pipeswed.mid", "cooleys.mid"};

QString tunePath(const frmMuziek& holder, int number) {
    return DataFolders(holder.programFolder)
        .tuneFile(QDir::currentPath(), QLatin1String(TuneFiles[number - 1]));
}

}  // namespace

namespace Muziek {

void StartOpeningTune(frmMuziek& holder) {
    holder.MediaPlayer1->setFileName(tunePath(holder, 8));
    holder.MediaPlayer1->play();
}

void ToggleMusic(frmMuziek& holder) {
    MusicPlayer* player = holder.MediaPlayer1;
    if (player->playState() == MusicPlayer::Playing) {
        player->stop();
        return;
    }
    if (player->playState() == MusicPlayer::Stopped) player->play();
}

void PlayChosenTune(frmMuziek& holder) {
    MusicPlayer* player = holder.MediaPlayer1;
    player->stop();
    for (int k = 1; k <= 8; ++k) {
        if (TextToNumber(holder.txtMuziek->text()) == k) player->setFileName(tunePath(holder, k));
    }
    player->setWholeNumberSetting(20);
    player->play();
}

}  // namespace Muziek
