/*
 * Starts the opening tune on the given player, which must not be null, and stops that player on
 * destruction if it is still playing.
 */
#include "ui/main/frmmuziek.h"

#include <QLineEdit>

#include "core/audioout.h"
#include "ui/main/muziek.h"

frmMuziek::frmMuziek(MusicPlayer* player, const QString& programFolder, QWidget* parent)
    : QWidget(parent),
      MediaPlayer1(player),
      txtMuziek(new QLineEdit(QStringLiteral("7"), this)),
      programFolder(programFolder) {
    setObjectName(QStringLiteral("frmMuziek"));
    setWindowTitle(QStringLiteral("MUZIEK"));
    txtMuziek->setObjectName(QStringLiteral("txtMuziek"));
    Muziek::StartOpeningTune(*this);
    // From Playing, the first call stops the tune and the second starts it again.
    Muziek::ToggleMusic(*this);
    Muziek::ToggleMusic(*this);
}

frmMuziek::~frmMuziek() {
    if (MediaPlayer1 && MediaPlayer1->playState() == MusicPlayer::Playing) MediaPlayer1->stop();
}
