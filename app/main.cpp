#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/audiomodule.h"
#include "app/cli/commandline.h"
#include "app/cli/verbs.h"
#include "app/desktoplinkopener.h"
#include "app/qtdialogs.h"
#include "app/scalesetup.h"
#include "app/screens.h"
#include "core/base/randomsource.h"
#include "core/base/startupmarks.h"
#include "core/files/datafolders.h"
#include "core/history/historydatabase.h"
#include "ui/common/systemfonts.h"
#include "ui/common/uifont.h"
#include "ui/intro/frmintro.h"

namespace {
constexpr int LargeBlockBytes = 1024 * 1024;
// The sound starts this long after the splash is first drawn, leaving the machine to the
// display of the splash meanwhile.
constexpr int SoundAfterSplashMs = 100;
const QString ApplicationName = QStringLiteral("Kwaffels");

// The pinned scale factor: --scale, else KWAFFELS_SCALE. An unusable value in the environment
// is reported and the screen decides, as without it.
std::optional<double> pinnedScale(const CommandLine& commandLine) {
    if (commandLine.scale) return commandLine.scale;
    const QString text = qEnvironmentVariable("KWAFFELS_SCALE");
    if (text.trimmed().isEmpty()) return std::nullopt;
    const std::optional<double> pinned = CommandLine::parseScale(text);
    if (!pinned)
        std::fputs(QStringLiteral("KWAFFELS_SCALE=%1: kies een getal van 1 tot en met 4; de "
                                  "grootte past zich nu aan het scherm aan.\n")
                       .arg(text)
                       .toLocal8Bit()
                       .constData(),
                   stderr);
    return pinned;
}
}  // namespace

int main(int argc, char* argv[]) {
    StartupMarks::mark("main");
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    // The details, among them the school server's own words (English, with SQL), are for
    // --verbose or QT_LOGGING_RULES; an administrator reads the Dutch lines.
    if (!commandLine.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("kwaffels.*.debug=false"));
    // Every verb but playing runs without a window, before any display is touched.
    if (const std::optional<int> exitCode = Verbs::run(commandLine, argc, argv)) return *exitCode;

    // Large pictures are decoded when drawn and let go after (the welcome picture is tens of
    // megabytes at a large scale); a fixed threshold keeps such blocks mapped on their own, so
    // that letting go gives the memory back. glibc's own threshold would rise to the size of
    // the first one freed, and later ones would stay in the heap.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
    QApplication app(argc, argv);
    StartupMarks::mark("application");
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationVersion(CommandLine::versionNumber());
    installFontSubstitutions();
    // The splash's texts need the system's fonts: they are read on a second core while this one
    // shows the splash's window. (Read while Qt starts, they slowed its start as much as they
    // gained.)
    SystemFonts::startReading();
    ScaleSetup::install(app, ScaleSetup::choose(pinnedScale(commandLine)));
    frmIntro::startLoadingLogo();
    // The run ends only through the farewell screen; closing windows never ends it on its own.
    QApplication::setQuitOnLastWindowClosed(false);
    StartupMarks::mark("fonts and scale");

    QtDialogs dialogs;
    SystemRandom random;
    DesktopLinkOpener links;
    const DataFolders folders = DataFolders::forThisProgram();
    AudioModule audio(AudioModule::locate(), folders.soundFont());

    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = &audio;
    services.music = &audio;
    services.links = &links;
    services.programFolder = folders.programFolder();
    services.userFolder = folders.userFolder();
    // Opened when first needed, after the main screen shows, so the start stays as quick.
    services.historyFolder = HistoryDatabase::defaultFolder();
    services.school = SchoolSettings::load();

    Screens screens(services);
    screens.start();
    // The sound libraries are loaded and the driver is looked for once the splash is on the
    // screen: loading them takes about as long as starting Qt, and on a machine without sound
    // the search alone would keep the splash waiting.
    // The window icon waits as well: the splash shows none.
    QObject::connect(screens.intro(), &frmIntro::firstPainted, &app, [&audio] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mascot-32.png")));
        QTimer::singleShot(SoundAfterSplashMs, [&audio] { audio.open(); });
    });
    const int exitCode = app.exec();
    if (!screens.finishSchoolSync()) {
        // The school sync's last round hangs in the network past its time. Every answer is in
        // the history and goes at the next start; the process ends without waiting for it.
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
