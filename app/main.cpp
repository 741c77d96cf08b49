#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include "app/screens.h"
#include "platform/datafolders.h"
#include "platform/desktoplinkopener.h"
#include "platform/qtdialogs.h"
#include "platform/randomsource.h"
#include "platform/sdlaudio.h"
#include "platform/sdleffectplayer.h"
#include "platform/sdlmusicplayer.h"
#include "platform/uifont.h"

namespace {
constexpr int AudioOpenDelayMs = 250;
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kwaffels"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    installFontSubstitutions();
    // The run ends only through the farewell screen; closing windows never ends it on its own.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogs dialogs;
    SystemRandom random;
    SdlAudio audio;  // before the players, so it closes after them
    SdlEffectPlayer effects(audio);
    SdlMusicPlayer music(audio);
    DesktopLinkOpener links;

    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = &effects;
    services.music = &music;
    services.links = &links;
    const DataFolders folders = DataFolders::forThisProgram();
    services.programFolder = folders.programFolder();
    services.userFolder = folders.userFolder();

    Screens screens(services);
    screens.start();
    // The sound driver is looked for while the splash is already up: on a machine without
    // sound that search alone would keep the splash waiting.
    QTimer::singleShot(AudioOpenDelayMs, &app, [&audio] { audio.ensureOpen(); });
    return app.exec();
}
