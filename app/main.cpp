#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "app/screens.h"
#include "platform/desktoplinkopener.h"
#include "platform/qtdialogs.h"
#include "platform/randomsource.h"
#include "platform/scalesetup.h"
#include "platform/sdlaudio.h"
#include "platform/sdleffectplayer.h"
#include "platform/sdlmusicplayer.h"
#include "platform/uifont.h"
#include "platform/uiscale.h"

namespace {
constexpr int AudioOpenDelayMs = 250;

// The pinned scale factor from KWAFFELS_SCALE; an unusable value is reported and the factor is
// chosen from the screen.
std::optional<double> pinnedScale() {
    const QString text = qEnvironmentVariable("KWAFFELS_SCALE");
    const std::optional<double> pinned = UiScale::parse(text);
    if (!pinned && !text.trimmed().isEmpty())
        std::fprintf(stderr, "kwaffels: KWAFFELS_SCALE=%s is not a factor from 1 to %g; ignored\n",
                     qPrintable(text), UiScale::MaxFactor);
    return pinned;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kwaffels"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
    installFontSubstitutions();
    ScaleSetup::install(app, ScaleSetup::choose(pinnedScale()));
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
    services.programFolder = QCoreApplication::applicationDirPath();

    Screens screens(services);
    screens.start();
    // The sound driver is looked for while the splash is already up: on a machine without
    // sound that search alone would keep the splash waiting.
    QTimer::singleShot(AudioOpenDelayMs, &app, [&audio] { audio.ensureOpen(); });
    return app.exec();
}
