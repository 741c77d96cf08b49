#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/screens.h"
#include "platform/desktoplinkopener.h"
#include "platform/nullaudio.h"
#include "platform/qtdialogs.h"
#include "platform/randomsource.h"
#include "platform/uifont.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kwaffels"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    installFontSubstitutions();

    QtDialogs dialogs;
    SystemRandom random;
    SilentEffectPlayer effects;
    SilentMusicPlayer music;
    DesktopLinkOpener links;

    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = &effects;
    services.music = &music;
    services.links = &links;
    services.programFolder = QCoreApplication::applicationDirPath();

    Screens screens(services);
    screens.start();
    return app.exec();
}
