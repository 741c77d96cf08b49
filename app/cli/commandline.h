#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of the game: play (optionally at a pinned --scale), --help,
// --version, an export of the history without a window, or the school administrator's
// --check-server, --init-server, --sync, --grant, --revoke, --grants, --keep-years,
// --apply-retention and --forget-child, or the teacher's --focus (one of these at a time). Anything
// else is refused, so a typing error never starts the game in some unexpected way.
struct CommandLine {
    enum class Action {
        Play,
        ShowHelp,
        ShowVersion,
        Export,  // --export FILE.csv: every child's answers
        Report,  // --report FILE.pdf --child NAME: one child's progress on paper
        CheckServer,
        InitServer,
        Sync,
        Grant,        // --grant LOGIN --school SCHOOL [--class CLASS]
        Revoke,       // --revoke LOGIN
        Grants,       // --grants
        ForgetChild,  // --forget-child NAME
        Focus,        // --focus GROUPS [--until DATE]
        KeepYears,    // --keep-years N
        ApplyRetention,
        Refuse,
    };

    Action action = Action::Play;
    // The size factor pinned with --scale; empty lets the game choose one for the screen.
    std::optional<double> scale;
    // The file of --export or --report (Export, Report only).
    QString file;
    // The child of --report and --forget-child.
    QString child;
    // --export --from-server: the class of the settings, read from the school's server.
    bool fromServer = false;
    // The login, school and class of --grant (Grant; the login also for Revoke).
    QString login;
    QString school;
    QString className;
    // The groups of --focus as typed ("alles" clears it) and its --until as typed (Focus only).
    QString focus;
    QString until;
    // The school years of --keep-years (KeepYears only).
    int keepYears = 0;
    // --verbose: the log shows the program's details too, among them what the school's server
    // and its driver said word for word (with any action).
    bool verbose = false;
    // Why the arguments were refused (Refuse only), in Dutch, for the error stream.
    QString error;

    // arguments[0] is the program itself, as in argv.
    static CommandLine parse(const QStringList& arguments);
    // A size factor as typed (with a point or a comma); empty when it is no number in range.
    // Also meant for the KWAFFELS_SCALE environment variable.
    static std::optional<double> parseScale(const QString& text);

    static QString usage();
    static QString version();  // "Kwaffels <number>", as --version prints it
    static QString versionNumber();

    static constexpr double MinimumScale = 1.0;
    static constexpr double MaximumScale = 4.0;
    static constexpr int MaxKeepYears = 100;
};
