#include <malloc.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/audiomodule.h"
#include "app/desktoplinkopener.h"
#include "app/qtdialogs.h"
#include "app/qttranslations.h"
#include "app/scalesetup.h"
#include "app/screens.h"
#include "core/base/clock.h"
#include "core/base/commandline.h"
#include "core/base/randomsource.h"
#include "core/base/startupmarks.h"
#include "core/files/datafolders.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historyqueries.h"
#include "core/school/sync/historysyncsource.h"
#include "core/school/schoolcommands.h"
#include "ui/common/systemfonts.h"
#include "ui/common/uifont.h"
#include "ui/intro/frmintro.h"
#include "ui/progress/progressreport.h"

namespace {
constexpr int RefusedArgumentsExitCode = 2;
constexpr int LargeBlockBytes = 1024 * 1024;
// The sound starts this long after the splash is first drawn, leaving the machine to the
// display of the splash meanwhile.
constexpr int SoundAfterSplashMs = 100;
constexpr int FailedExitCode = 1;
const QString ApplicationName = QStringLiteral("Kwaffels");

void printError(const QString& text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

// Opens the history for --export and --report. A damaged one is left where it is: setting it
// aside and saving what can be read is the game's, which tells the child; a report from it
// would be short without saying so.
bool openForReading(HistoryDatabase& history) {
    if (history.open(HistoryDatabase::Damaged::LeaveAlone)) return true;
    if (history.foundDamaged())
        printError(QStringLiteral("De geschiedenis in %1 is beschadigd; er is niets geschreven. "
                                  "Start Kwaffels eenmaal: dan wordt gered wat nog te lezen is "
                                  "en wordt het beschadigde bestand opzij gezet.")
                       .arg(history.path()));
    else
        printError(
            QStringLiteral("De geschiedenis in %1 kon niet geopend worden.").arg(history.path()));
    return false;
}

// --export: the whole history to a CSV file, without a display.
int exportHistory(const CommandLine& commandLine, int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ApplicationName);
    SystemClock clock;
    HistoryDatabase history(HistoryDatabase::defaultFolder(), clock);
    if (!openForReading(history)) return FailedExitCode;
    QString error;
    if (!HistoryExport::writeCsv(history, commandLine.file, &error)) {
        printError(error);
        return FailedExitCode;
    }
    return 0;
}

// --report: one child's progress as a PDF, without a display. The fonts need a
// QGuiApplication; the offscreen platform gives one where no display is.
int reportProgress(const CommandLine& commandLine, int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(ApplicationName);
    installFontSubstitutions();
    SystemClock clock;
    HistoryDatabase history(HistoryDatabase::defaultFolder(), clock);
    if (!openForReading(history)) return FailedExitCode;
    const HistoryQueries queries(history, clock);
    QString child;
    for (const HistoryQueries::Child& c : queries.children())
        if (c.name.compare(commandLine.child.trimmed(), Qt::CaseInsensitive) == 0) child = c.name;
    if (child.isEmpty()) {
        printError(QStringLiteral("Er is geen geschiedenis van %1.").arg(commandLine.child));
        return FailedExitCode;
    }
    QString error;
    if (!ProgressReport::writePdf(queries, {child}, commandLine.file, &error)) {
        printError(error);
        return FailedExitCode;
    }
    return 0;
}

// Answers --help, --version and wrong arguments before any window or display is touched;
// returns the exit code then, or nothing when the game should start.
std::optional<int> answerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandLine::Action::ShowHelp:
            std::fputs(CommandLine::usage().toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::ShowVersion:
            std::fputs((CommandLine::version() + u'\n').toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::Refuse:
            std::fputs((commandLine.error + QStringLiteral("\n\n") + CommandLine::usage())
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            return RefusedArgumentsExitCode;
        case CommandLine::Action::Play:
        case CommandLine::Action::Export:
        case CommandLine::Action::Report:
        case CommandLine::Action::CheckServer:
        case CommandLine::Action::InitServer:
        case CommandLine::Action::Sync:
        case CommandLine::Action::Grant:
        case CommandLine::Action::Revoke:
        case CommandLine::Action::Grants:
        case CommandLine::Action::ForgetChild:
        case CommandLine::Action::Focus:
            break;
    }
    return std::nullopt;
}

// The school administrator's commands, also without a display; the exit code when asked.
std::optional<int> answerSchoolCommand(const CommandLine& commandLine, int argc, char* argv[]) {
    using A = CommandLine::Action;
    const bool fromServer = commandLine.action == A::Export && commandLine.fromServer;
    if (commandLine.action != A::CheckServer && commandLine.action != A::InitServer &&
        commandLine.action != A::Sync && commandLine.action != A::Grant &&
        commandLine.action != A::Revoke && commandLine.action != A::Grants &&
        commandLine.action != A::ForgetChild && commandLine.action != A::Focus && !fromServer)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kwaffels"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const SchoolSettings settings = SchoolSettings::load();
    SchoolCommands commands(settings, out, err);
    switch (commandLine.action) {
        case A::CheckServer: {
            HistorySyncSource source(HistoryDatabase::defaultFolder(),
                                     HistorySyncSource::targetOf(settings));
            return commands.checkServer(&source);
        }
        case A::InitServer:
            return commands.initServer();
        case A::Grant:
            return commands.grant(commandLine.login, commandLine.school, commandLine.className);
        case A::Revoke:
            return commands.revoke(commandLine.login);
        case A::Grants:
            return commands.grants();
        case A::ForgetChild:
            return commands.forgetChild(commandLine.child, HistoryDatabase::defaultFolder());
        case A::Focus:
            return commands.focus(commandLine.focus, commandLine.until, QDate::currentDate());
        case A::Export:
            return commands.exportClass(commandLine.file);
        default: {
            HistorySyncSource source(HistoryDatabase::defaultFolder(),
                                     HistorySyncSource::targetOf(settings));
            return commands.sync(source, ComputerIdentity::thisComputer());
        }
    }
}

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
    if (const std::optional<int> exitCode = answerCommandLine(commandLine)) return *exitCode;
    if (const std::optional<int> exitCode = answerSchoolCommand(commandLine, argc, argv))
        return *exitCode;
    if (commandLine.action == CommandLine::Action::Export)
        return exportHistory(commandLine, argc, argv);
    if (commandLine.action == CommandLine::Action::Report)
        return reportProgress(commandLine, argc, argv);

    // Large pictures are decoded when drawn and let go after (the welcome picture is tens of
    // megabytes at a large scale); a fixed threshold keeps such blocks mapped on their own, so
    // that letting go gives the memory back. glibc's own threshold would rise to the size of
    // the first one freed, and later ones would stay in the heap.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
    QApplication app(argc, argv);
    StartupMarks::mark("application");
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationVersion(CommandLine::versionNumber());
    QtTranslations::install(app);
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
