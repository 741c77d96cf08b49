/*
 * Turns the program's arguments into one CommandLine that says what to do, or into a refusal with
 * a Dutch message. parse() first collects what was given in optionals and returns at the first
 * argument it cannot accept. It then checks the combinations and picks one action last, so the
 * order of the options does not decide which action wins. Its loop shares the index with
 * valueOf(), which moves it on when a value stands in an argument of its own.
 */
#include "core/base/commandline.h"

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

// The match is exact, so "--sync=x" is no server command and parse() refuses it as unknown.
std::optional<CommandLine::Action> serverAction(const QString& argument) {
    for (const auto& [option, action] : ServerOptions)
        if (argument == option) return action;
    return std::nullopt;
}
const QString ExportOption = QStringLiteral("--export");
const QString ReportOption = QStringLiteral("--report");
const QString ChildOption = QStringLiteral("--child");

// Builds a fresh result, so nothing parsed before the refusal, such as a scale, reaches the
// caller.
CommandLine refused(const QString& why) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = why;
    return result;
}

// The value of an option written "--option value" or "--option=value", taken from the
// arguments; empty when it has none. The next option is never taken for a value.
std::optional<QString> valueOf(const QString& option, const QStringList& arguments, qsizetype& i) {
    const QString& argument = arguments[i];
    // "--export=" gives an empty text here, not nullopt, so a caller that needs a value has to
    // test for both.
    if (argument.startsWith(option + u'=')) return argument.mid(option.size() + 1);
    // A value that itself begins with "--" needs the "=" form: "--export=--x.csv" is taken,
    // "--export --x.csv" is not.
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QStringLiteral("--")))
        return std::nullopt;
    // Moving the caller's index makes its loop step over the value, which would otherwise be read
    // as an unknown argument.
    return arguments[++i];
}

bool isOption(const QString& option, const QString& argument) {
    // Asking for the "=" keeps longer words out: "--scaled" is not --scale and ends as an unknown
    // argument.
    return argument == option || argument.startsWith(option + u'=');
}
}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    bool help = false;
    bool version = false;
    std::optional<double> scale;
    std::optional<Action> server;
    std::optional<QString> exportFile;
    std::optional<QString> reportFile;
    std::optional<QString> child;
    // Argument 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const std::optional<Action> action = serverAction(argument)) {
            // The same command given twice is accepted; two different ones are refused.
            if (server && *server != *action)
                return refused(
                    QStringLiteral("Kies één van --check-server, --init-server en --sync."));
            server = action;
        } else if (argument == HelpOption) {
            help = true;
        } else if (argument == VersionOption) {
            version = true;
        } else if (isOption(ScaleOption, argument)) {
            const std::optional<QString> text = valueOf(ScaleOption, arguments, i);
            if (!text) return refused(QStringLiteral("Na --scale hoort een getal."));
            // A repeated --scale replaces the earlier one, but each must be valid by itself.
            scale = parseScale(*text);
            if (!scale)
                return refused(
                    QStringLiteral("--scale %1: kies een getal van 1 tot en met 4.").arg(*text));
        } else if (isOption(ExportOption, argument)) {
            exportFile = valueOf(ExportOption, arguments, i);
            if (!exportFile || exportFile->isEmpty())
                return refused(QStringLiteral("Na --export hoort een bestandsnaam."));
        } else if (isOption(ReportOption, argument)) {
            reportFile = valueOf(ReportOption, arguments, i);
            if (!reportFile || reportFile->isEmpty())
                return refused(QStringLiteral("Na --report hoort een bestandsnaam."));
        } else if (isOption(ChildOption, argument)) {
            child = valueOf(ChildOption, arguments, i);
            // Blanks alone are no name. The check trims a copy: the name is kept as typed.
            if (!child || child->trimmed().isEmpty())
                return refused(QStringLiteral("Na --child hoort de naam van een kind."));
        } else {
            return refused(QStringLiteral("Onbekend argument: %1").arg(argument));
        }
    }
    // Combinations are checked after the loop because the options may come in either order:
    // "--child Noor --report a.pdf" is as good as the reverse.
    if (exportFile && reportFile)
        return refused(QStringLiteral("Kies --export of --report, niet allebei."));
    if (server && (exportFile || reportFile))
        return refused(QStringLiteral("Kies één opdracht tegelijk."));
    if (reportFile && !child)
        return refused(QStringLiteral("Bij --report hoort --child met de naam van een kind."));
    // This also catches --child beside --export or a server command, which the checks above let
    // through.
    if (child && !reportFile) return refused(QStringLiteral("--child hoort bij --report."));
    CommandLine result;
    result.scale = scale;
    // Help goes before version, and both before the real work: "--sync --help" runs no sync. An
    // unknown argument beside --help has already been refused in the loop.
    if (help) {
        result.action = Action::ShowHelp;
    } else if (version) {
        result.action = Action::ShowVersion;
    } else if (server) {
        result.action = *server;
    } else if (exportFile) {
        result.action = Action::Export;
        result.file = *exportFile;
    } else if (reportFile) {
        result.action = Action::Report;
        result.file = *reportFile;
        // The value is certain to be there: --report without --child was refused above.
        result.child = *child;
    }
    return result;
}

std::optional<double> CommandLine::parseScale(const QString& text) {
    QString plain = text.trimmed();
    // A decimal comma counts as a point: "1,25" becomes 1.25. A text with both, such as "1.000,5",
    // turns into "1.000.5" and does not convert.
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < MinimumScale || value > MaximumScale)
        return std::nullopt;
    return value;
}

// This text is written by hand, so an option added to parse() or a changed scale range has to be
// brought in here too.
QString CommandLine::usage() {
    return QStringLiteral(
        "Gebruik: kwaffels [--scale <factor>]\n"
        "         kwaffels --check-server | --init-server | --sync\n"
        "         kwaffels --export <bestand.csv>\n"
        "         kwaffels --report <bestand.pdf> --child <naam>\n"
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
        "  --export <bestand.csv>\n"
        "                    bewaar alle antwoorden van alle kinderen als CSV-bestand\n"
        "                    voor een rekenblad, zonder het spel te openen\n"
        "  --report <bestand.pdf> --child <naam>\n"
        "                    maak een verslag van de voortgang van een kind\n"
        "  --help            toon deze uitleg\n"
        "  --version         toon het versienummer\n");
}

QString CommandLine::version() { return QStringLiteral("Kwaffels ") + versionNumber(); }

// KWAFFELS_VERSION has to be a quoted string literal, since QStringLiteral cannot take a variable
// or a bare number.
QString CommandLine::versionNumber() { return QStringLiteral(KWAFFELS_VERSION); }
