/*
 * Turns a parsed command line into one windowless run and an exit code. Verbs::run looks the
 * action up in Table, creates the Qt application its row asks for and calls the row's function
 * while that application lives. The school functions go on through withSchool, which builds a
 * SchoolCommands on freshly loaded settings and hands it to a lambda; the others print directly or
 * go to HistoryVerbs. An action without a row gives no exit code, and main then starts the game.
 */
#include "app/cli/verbs.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <iterator>
#include <memory>

#include "app/cli/historyverbs.h"
#include "app/cli/schoolcommands.h"
#include "core/history/historydatabase.h"
#include "core/school/sync/historysyncsource.h"

namespace {
using Action = CommandLine::Action;
using Verbs::Needs;

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int showHelp(const CommandLine&) {
    print(stdout, CommandLine::usage());
    return Verbs::Done;
}

int showVersion(const CommandLine&) {
    print(stdout, CommandLine::version() + u'\n');
    return Verbs::Done;
}

// The message and the usage go to stderr, so a redirected stdout stays empty; exit code 2 sets
// refused arguments apart from a verb that failed with 1.
int refuse(const CommandLine& commandLine) {
    print(stderr, commandLine.error + QStringLiteral("\n\n") + CommandLine::usage());
    return Verbs::RefusedArguments;
}

// The school administrator's and the teacher's verbs speak through SchoolCommands, with the
// settings of this computer.
template <typename Run>
int withSchool(Run run) {
    // SchoolCommands keeps references to both streams, so they are declared first and destroyed
    // last; their destruction also flushes what is still buffered.
    QTextStream out(stdout);
    QTextStream err(stderr);
    SchoolCommands commands(SchoolSettings::load(), out, err);
    return run(commands);
}

std::unique_ptr<HistorySyncSource> thisComputersHistory() {
    return std::make_unique<HistorySyncSource>(HistoryDatabase::defaultFolder(),
                                               HistorySyncSource::targetOf(SchoolSettings::load()));
}

int checkServer(const CommandLine&) {
    return withSchool([](SchoolCommands& commands) {
        // The temporary unique_ptr lives until the end of the full expression, so the raw pointer
        // stays valid for the whole call; kept beyond it, it would dangle.
        return commands.checkServer(thisComputersHistory().get());
    });
}

int initServer(const CommandLine&) {
    return withSchool([](SchoolCommands& commands) { return commands.initServer(); });
}

int sync(const CommandLine&) {
    return withSchool([](SchoolCommands& commands) {
        return commands.sync(*thisComputersHistory(), ComputerIdentity::thisComputer());
    });
}

int grant(const CommandLine& line) {
    return withSchool([&line](SchoolCommands& commands) {
        return commands.grant(line.login, line.school, line.className);
    });
}

int revoke(const CommandLine& line) {
    return withSchool([&line](SchoolCommands& commands) { return commands.revoke(line.login); });
}

int grants(const CommandLine&) {
    return withSchool([](SchoolCommands& commands) { return commands.grants(); });
}

int keepYears(const CommandLine& line) {
    return withSchool(
        [&line](SchoolCommands& commands) { return commands.keepYears(line.keepYears); });
}

int applyRetention(const CommandLine&) {
    return withSchool([](SchoolCommands& commands) { return commands.applyRetention(); });
}

int forgetChild(const CommandLine& line) {
    return withSchool([&line](SchoolCommands& commands) {
        return commands.forgetChild(line.child, HistoryDatabase::defaultFolder());
    });
}

int focus(const CommandLine& line) {
    return withSchool([&line](SchoolCommands& commands) {
        return commands.focus(line.focus, line.until, QDate::currentDate());
    });
}

// --export writes this computer's history, or with --from-server the class from the server.
int exportAnswers(const CommandLine& line) {
    // The local export returns before withSchool, so no school settings are loaded here.
    if (!line.fromServer) return HistoryVerbs::exportHistory(line);
    return withSchool(
        [&line](SchoolCommands& commands) { return commands.exportClass(line.file); });
}

// tableSize and of follow the array by themselves, so a new verb needs one row here. Keep one row
// per action: of returns the first match, and a second would never run.
const Verbs::Verb Table[] = {
    {Action::ShowHelp, "--help", "", Needs::Nothing, showHelp},
    {Action::ShowVersion, "--version", "", Needs::Nothing, showVersion},
    {Action::Refuse, "", "", Needs::Nothing, refuse},
    {Action::CheckServer, "--check-server", "", Needs::Core, checkServer},
    {Action::InitServer, "--init-server", "", Needs::Core, initServer},
    {Action::Sync, "--sync", "", Needs::Core, sync},
    {Action::Grant, "--grant", "<login> --school <school> [--class <klas>]", Needs::Core, grant},
    {Action::Revoke, "--revoke", "<login>", Needs::Core, revoke},
    {Action::Grants, "--grants", "", Needs::Core, grants},
    {Action::KeepYears, "--keep-years", "<jaren>", Needs::Core, keepYears},
    {Action::ApplyRetention, "--apply-retention", "", Needs::Core, applyRetention},
    {Action::ForgetChild, "--forget-child", "<naam>", Needs::Core, forgetChild},
    {Action::Focus, "--focus", "<vaardigheid> [--until <datum>]", Needs::Core, focus},
    {Action::Export, "--export", "<bestand.csv> [--from-server]", Needs::Core, exportAnswers},
    {Action::Report, "--report", "<bestand.pdf> --child <naam>", Needs::Fonts,
     HistoryVerbs::reportProgress},
};
}  // namespace

const Verbs::Verb* Verbs::table() { return Table; }

int Verbs::tableSize() { return int(std::size(Table)); }

const Verbs::Verb* Verbs::of(CommandLine::Action action) {
    for (const Verb& verb : Table)
        if (verb.action == action) return &verb;
    return nullptr;
}

// The optional's presence decides, not its value: --sync finds its row, gets a QCoreApplication
// and may return 0, which main still takes as an exit code to end with.
std::optional<int> Verbs::run(const CommandLine& commandLine, int& argc, char* argv[]) {
    const Verb* verb = of(commandLine.action);
    if (!verb) return std::nullopt;
    const QString name = QStringLiteral("Kwaffels");
    switch (verb->needs) {
        case Needs::Nothing:
            return verb->run(commandLine);
        case Needs::Core: {
            // Qt keeps a reference to argc, so run takes it by reference; the application stays
            // alive until the verb has returned.
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationName(name);
            return verb->run(commandLine);
        }
        case Needs::Fonts: {
            // The fonts need a QGuiApplication; the offscreen platform gives one where no
            // display is.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The constructor picks the platform plugin, so the variable must be set before it; it
            // replaces any value already in the environment.
            QGuiApplication app(argc, argv);
            QGuiApplication::setApplicationName(name);
            return verb->run(commandLine);
        }
    }
    return std::nullopt;
}
