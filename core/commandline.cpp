/*
 * Reads the arguments into one CommandLine: an action with an optional scale, or a refusal with a
 * Dutch message. parse() walks the arguments once and returns at the first one it cannot accept.
 * What it collects is turned into an action after the loop, so the order in which options are
 * typed does not decide which action wins.
 */
#include "core/commandline.h"

#include <cmath>
#include <utility>

namespace {
const QString HelpOption = QStringLiteral("--help");
const QString VersionOption = QStringLiteral("--version");
const QString ScaleOption = QStringLiteral("--scale");
// The administrator's commands, which run without a display.
const std::pair<QString, CommandLine::Action> ServerOptions[] = {
    {QStringLiteral("--check-server"), CommandLine::Action::CheckServer},
    {QStringLiteral("--init-server"), CommandLine::Action::InitServer},
    {QStringLiteral("--sync"), CommandLine::Action::Sync},
};

// Nullopt means that the argument is no server command, and parse() goes on to try the other
// options.
std::optional<CommandLine::Action> serverAction(const QString& argument) {
    for (const auto& [option, action] : ServerOptions)
        if (argument == option) return action;
    return std::nullopt;
}

// Starts from a new CommandLine, so a scale read before the faulty argument is not passed on.
CommandLine refused(const QString& why) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = why;
    return result;
}
}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    bool help = false;
    bool version = false;
    std::optional<double> scale;
    std::optional<Action> server;
    // Starts past argument 0, the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const std::optional<Action> action = serverAction(argument)) {
            // "--sync --sync" passes, "--sync --init-server" does not: one run carries out one
            // server command.
            if (server && *server != *action)
                return refused(
                    QStringLiteral("Kies één van --check-server, --init-server en --sync."));
            server = action;
        } else if (argument == HelpOption) {
            help = true;
        } else if (argument == VersionOption) {
            version = true;
        } else if (argument == ScaleOption || argument.startsWith(ScaleOption + u'=')) {
            QString text;
            if (argument == ScaleOption) {
                if (i + 1 >= arguments.size())
                    return refused(QStringLiteral("Na --scale hoort een getal."));
                // The index moves on so that the loop does not read the value as an argument. The
                // next argument is taken whatever it is: "--scale --help" hands "--help" to
                // parseScale(), which turns it down.
                text = arguments[++i];
            } else {
                // For "--scale=1.5" this skips the 7 characters of the option and the "=", leaving
                // "1.5". With nothing after the "=" the text is empty and parseScale() rejects it.
                text = argument.mid(ScaleOption.size() + 1);
            }
            scale = parseScale(text);
            if (!scale)
                return refused(
                    QStringLiteral("--scale %1: kies een getal van 1 tot en met 4.").arg(text));
        } else {
            return refused(QStringLiteral("Onbekend argument: %1").arg(argument));
        }
    }
    CommandLine result;
    result.scale = scale;
    // Help comes before version and version before a server command, so "--init-server --help"
    // leaves the server alone. With none of them the action keeps its default.
    if (help)
        result.action = Action::ShowHelp;
    else if (version)
        result.action = Action::ShowVersion;
    else if (server)
        result.action = *server;
    return result;
}

std::optional<double> CommandLine::parseScale(const QString& text) {
    QString plain = text.trimmed();
    // Lets a decimal comma through, as Dutch writes it: "1,5" is read as 1.5.
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // NaN slips past both comparisons, as each is false for it, so isfinite() has to stop it. The
    // limits themselves are accepted.
    if (!ok || !std::isfinite(value) || value < MinimumScale || value > MaximumScale)
        return std::nullopt;
    return value;
}

// The range and the options named here are plain text, so a change in parse() or in the scale
// limits must be repeated by hand.
QString CommandLine::usage() {
    return QStringLiteral(
        "Gebruik: kwaffels [--scale <factor>]\n"
        "         kwaffels --check-server | --init-server | --sync\n"
        "         kwaffels --help | --version\n"
        "\n"
        "Kwaffels is een rekenspel voor de basisschool: oefenen met tientallen,\n"
        "honderdtallen en kommagetallen.\n"
        "\n"
        "  --scale <factor>  zet de grootte van de schermen vast: een getal van 1 tot\n"
        "                    en met 4, zoals 1, 1.25, 1.5 of 2 (kan ook met de\n"
        "                    omgevingsvariabele KWAFFELS_SCALE)\n"
        "  --check-server    test de verbinding met de schoolserver uit\n"
        "                    /etc/xdg/Kwaffels/Kwaffels.conf, groep [school]\n"
        "  --init-server     richt de schoolserver in, of werk hem bij\n"
        "  --sync            stuur de antwoorden van deze computer naar de schoolserver\n"
        "  --help            toon deze uitleg\n"
        "  --version         toon het versienummer\n");
}

QString CommandLine::version() { return QStringLiteral("Kwaffels ") + versionNumber(); }

// The macro must expand to a string literal, because QStringLiteral builds its data at compile
// time.
QString CommandLine::versionNumber() { return QStringLiteral(KWAFFELS_VERSION); }
