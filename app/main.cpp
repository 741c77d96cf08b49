#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/screens.h"
#include "platform/desktoplinkopener.h"
#include "platform/qtdialogs.h"
#include "platform/randomsource.h"
#include "platform/sdlaudio.h"
#include "platform/sdleffectplayer.h"
#include "platform/sdlmusicplayer.h"
#include "platform/uifont.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kwaffels"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    installFontSubstitutions();

    QtDialogs dialogs;
    SystemRandom random;
    SdlAudio audio;  // before the players, so it closes after them
    SdlEffectPlayer effects;
    SdlMusicPlayer music;
    DesktopLinkOpener links;

    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = &effects;
    services.music = &music;
    services.links = &links;
    services.programFolder = QCoreApplication::applicationDirPath();

    Screens screens(services);
    // exit(), not quit(): quit() first asks every window to close, and the farewell screen
    // refuses, as nothing may cut it short.
    QObject::connect(&screens, &Screens::programEnded, &app, [] { QCoreApplication::exit(0); });
    screens.start();
    return app.exec();
}
