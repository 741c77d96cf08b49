/*
 * Turns the program's arguments into one CommandLine with a single action and the values that
 * belong to it. parse() walks the arguments once, keeping each option in a variable of its own,
 * then judges the combinations and fills the result last. The first thing that does not fit ends
 * it with refused(), which carries a Dutch sentence and nothing of what was gathered. Without
 * help, version, a command or a file option the action stays Play. The focus groups and the end
 * date are passed on as text, to be judged where they are used.
 */
#include "app/cli/commandline.h"

#include <cmath>
#include <utility>

namespace {
const QString HelpOption = QStringLiteral("--help");
const QString VersionOption = QStringLiteral("--version");
const QString ScaleOption = QStringLiteral("--scale");
const QString VerboseOption = QStringLiteral("--verbose");
// The administrator's commands, which run without a display.
const std::pair<QString, CommandLine::Action> ServerOptions[] = {
    {QStringLiteral("--check-server"), CommandLine::Action::CheckServer},
    {QStringLiteral("--init-server"), CommandLine::Action::InitServer},
    {QStringLiteral("--sync"), CommandLine::Action::Sync},
    {QStringLiteral("--grants"), CommandLine::Action::Grants},
    {QStringLiteral("--apply-retention"), CommandLine::Action::ApplyRetention},
};

// Compares the whole argument, as these commands take no value: "--sync" is found, while
// "--sync=ja" gives nothing here and ends in parse() as an unknown argument.
std::optional<CommandLine::Action> serverAction(const QString& argument) {
    for (const auto& [option, action] : ServerOptions)
        if (argument == option) return action;
    return std::nullopt;
}
const QString ExportOption = QStringLiteral("--export");
const QString ReportOption = QStringLiteral("--report");
const QString ChildOption = QStringLiteral("--child");
const QString FromServerOption = QStringLiteral("--from-server");
const QString GrantOption = QStringLiteral("--grant");
const QString RevokeOption = QStringLiteral("--revoke");
const QString SchoolOption = QStringLiteral("--school");
const QString FocusOption = QStringLiteral("--focus");
const QString UntilOption = QStringLiteral("--until");
const QString ClassOption = QStringLiteral("--class");
const QString ForgetOption = QStringLiteral("--forget-child");
const QString KeepYearsOption = QStringLiteral("--keep-years");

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
    // The "=" form counts as having a value even when nothing follows it: "--scale=" gives an
    // empty text, not nullopt, so callers that need text must test for that as well.
    if (argument.startsWith(option + u'=')) return argument.mid(option.size() + 1);
    // A value that itself starts with "--" therefore has to be written with "=".
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QStringLiteral("--")))
        return std::nullopt;
    // Moves the caller's index onto the value, so that the loop in parse() steps past it. For
    // "kwaffels --scale 2" the index goes from 1 to 2 here, and the loop's own step to 3 ends the
    // walk.
    return arguments[++i];
}

// The "=" keeps longer options apart from shorter ones that begin the same: "--grant=jan" is a
// --grant, "--grants" is not.
bool isOption(const QString& option, const QString& argument) {
    return argument == option || argument.startsWith(option + u'=');
}
}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    // Options are only gathered in the loop and their combinations judged after it, so the order
    // in which they are typed makes no difference: --child may come before --report.
    bool help = false;
    bool verbose = false;
    bool version = false;
    std::optional<double> scale;
    std::optional<Action> server;
    std::optional<QString> exportFile;
    std::optional<QString> reportFile;
    std::optional<QString> child;
    std::optional<QString> forget;
    std::optional<QString> grant;
    std::optional<QString> revoke;
    std::optional<QString> school;
    std::optional<QString> className;
    bool fromServer = false;
    std::optional<QString> focus;
    std::optional<QString> until;
    int keepYears = 0;
    // The value of an option that needs one, or a refusal naming it.
    QString missing;
    const auto take = [&](const QString& option, qsizetype& i, const QString& what) {
        std::optional<QString> value = valueOf(option, arguments, i);
        // Trimming serves the test alone; the value goes back as typed, with any spaces around it.
        if (!value || value->trimmed().isEmpty()) {
            // A lambda cannot return from parse() itself, so the sentence travels in this variable
            // and the caller hands it to refused().
            missing = QStringLiteral("Na %1 hoort %2.").arg(option, what);
            return std::optional<QString>();
        }
        return value;
    };
    // Starts at 1 to pass over the program's own name. valueOf() may also advance the index, so
    // the loop cannot be a plain walk over the list.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const std::optional<Action> action = serverAction(argument)) {
            // Repeating the same command is harmless; two different ones are refused, since the
            // result has room for one action.
            if (server && *server != *action)
                return refused(
                    QStringLiteral("Kies één van --check-server, --init-server en --sync."));
            server = action;
        } else if (argument == FromServerOption) {
            fromServer = true;
        } else if (isOption(GrantOption, argument) || isOption(RevokeOption, argument) ||
                   isOption(ForgetOption, argument)) {
            // The three options that take one name share this branch; the two flags choose the
            // option, the action and the variable that gets the value.
            const bool isGrant = isOption(GrantOption, argument);
            const bool isRevoke = isOption(RevokeOption, argument);
            const QString& option = isGrant ? GrantOption : isRevoke ? RevokeOption : ForgetOption;
            const Action action = isGrant    ? Action::Grant
                                  : isRevoke ? Action::Revoke
                                             : Action::ForgetChild;
            // The same option given twice passes this test, and the later value replaces the
            // earlier: after "--grant a --grant b" the login is b.
            if (server && *server != action)
                return refused(QStringLiteral("Kies één opdracht tegelijk."));
            server = action;
            const std::optional<QString> value =
                take(option, i,
                     option == ForgetOption ? QStringLiteral("de naam van een kind")
                                            : QStringLiteral("een login"));
            if (!value) return refused(missing);
            (isGrant ? grant : isRevoke ? revoke : forget) = value;
        } else if (isOption(FocusOption, argument)) {
            if (server && *server != Action::Focus)
                return refused(QStringLiteral("Kies één opdracht tegelijk."));
            server = Action::Focus;
            focus = take(FocusOption, i,
                         QStringLiteral("een vaardigheid, zoals \"kommagetallen\", of \"alles\""));
            if (!focus) return refused(missing);
        } else if (isOption(KeepYearsOption, argument)) {
            if (server && *server != Action::KeepYears)
                return refused(QStringLiteral("Kies één opdracht tegelijk."));
            server = Action::KeepYears;
            const std::optional<QString> years =
                take(KeepYearsOption, i, QStringLiteral("een aantal schooljaren, zoals 2"));
            if (!years) return refused(missing);
            bool number = false;
            // toInt() clears the flag for text that is no whole number, such as "2,5" or "twee".
            // The accepted range is 1 to MaxKeepYears, both included, so 0 in the result means
            // that the option was not given.
            keepYears = years->trimmed().toInt(&number);
            if (!number || keepYears < 1 || keepYears > MaxKeepYears)
                return refused(
                    QStringLiteral("--keep-years %1: kies een aantal schooljaren van 1 tot en "
                                   "met %2.")
                        .arg(*years)
                        .arg(MaxKeepYears));
        } else if (isOption(UntilOption, argument)) {
            // Kept as text; whether it is a date, and one that has not passed, is for
            // SchoolCommands::focus() to judge. It sets no action by itself, so the check after
            // the loop ties it to --focus.
            until = take(UntilOption, i, QStringLiteral("een datum, zoals 2027-01-31"));
            if (!until) return refused(missing);
        } else if (isOption(SchoolOption, argument)) {
            school = take(SchoolOption, i, QStringLiteral("de naam van een school"));
            if (!school) return refused(missing);
        } else if (isOption(ClassOption, argument)) {
            className = take(ClassOption, i, QStringLiteral("de naam van een klas"));
            if (!className) return refused(missing);
        } else if (argument == VerboseOption) {
            verbose = true;
        } else if (argument == HelpOption) {
            help = true;
        } else if (argument == VersionOption) {
            version = true;
        } else if (isOption(ScaleOption, argument)) {
            // Uses valueOf() rather than take(), because parseScale() already refuses an empty
            // text.
            const std::optional<QString> text = valueOf(ScaleOption, arguments, i);
            if (!text) return refused(QStringLiteral("Na --scale hoort een getal."));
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
            if (!child || child->trimmed().isEmpty())
                return refused(QStringLiteral("Na --child hoort de naam van een kind."));
        } else {
            return refused(QStringLiteral("Onbekend argument: %1").arg(argument));
        }
    }
    // From here on the options are judged together. This happens before help and version are
    // looked at, so "--help --child Anna" is refused too.
    if (exportFile && reportFile)
        return refused(QStringLiteral("Kies --export of --report, niet allebei."));
    // The server commands were kept apart from each other in the loop; this keeps them apart from
    // the two that write a file.
    if (server && (exportFile || reportFile))
        return refused(QStringLiteral("Kies één opdracht tegelijk."));
    // This check and the next make --report and --child come together or not at all; the use of
    // *child at the end relies on it.
    if (reportFile && !child)
        return refused(QStringLiteral("Bij --report hoort --child met de naam van een kind."));
    if (child && !reportFile) return refused(QStringLiteral("--child hoort bij --report."));
    if (fromServer && !exportFile)
        return refused(QStringLiteral("--from-server hoort bij --export."));
    // A focus that was read has also set the action to Focus, and other commands beside it were
    // refused, so an end date that gets past here belongs to that action.
    if (until && !focus) return refused(QStringLiteral("--until hoort bij --focus."));
    if (grant && !school)
        return refused(QStringLiteral("Bij --grant hoort --school met de naam van een school."));
    // With the check above, a class needs --grant and --grant needs a school, so a class cannot
    // arrive without its school.
    if ((school || className) && !grant)
        return refused(QStringLiteral("--school en --class horen bij --grant."));
    CommandLine result;
    result.scale = scale;
    result.verbose = verbose;
    // The order settles what wins when several remain: help goes before version, and both go
    // before a command or a file, so "--sync --help" shows the help and sends nothing.
    if (help) {
        result.action = Action::ShowHelp;
    } else if (version) {
        result.action = Action::ShowVersion;
    } else if (server) {
        result.action = *server;
        // At most one of the two is set, because --grant beside --revoke was refused as two
        // commands. For the other commands the login stays empty.
        result.login = grant ? *grant : revoke.value_or(QString());
        result.school = school.value_or(QString()).trimmed();
        result.className = className.value_or(QString()).trimmed();
        // Stays as typed; SchoolCommands::forgetChild() turns it into a key before comparing
        // names.
        result.child = forget.value_or(QString());
        result.focus = focus.value_or(QString()).trimmed();
        result.until = until.value_or(QString()).trimmed();
        result.keepYears = keepYears;
    } else if (exportFile) {
        result.action = Action::Export;
        result.file = *exportFile;
        result.fromServer = fromServer;
    } else if (reportFile) {
        result.action = Action::Report;
        result.file = *reportFile;
        result.child = *child;
    }
    return result;
}

std::optional<double> CommandLine::parseScale(const QString& text) {
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // The test for a finite number is needed beside the range: a NaN compares false with both
    // limits and would slip through. The limits themselves are accepted.
    if (!ok || !std::isfinite(value) || value < MinimumScale || value > MaximumScale)
        return std::nullopt;
    return value;
}

// The limits 1 and 4 are written out in this text and in the refusal of --scale, so a change to
// MinimumScale or MaximumScale has to be made there as well.
QString CommandLine::usage() {
    return QStringLiteral(
        "Gebruik: kwaffels [--scale <factor>]\n"
        "         kwaffels --check-server | --init-server | --sync\n"
        "         kwaffels --grant <login> --school <school> [--class <klas>]\n"
        "         kwaffels --revoke <login> | --grants\n"
        "         kwaffels --keep-years <jaren> | --apply-retention\n"
        "         kwaffels --forget-child <naam>\n"
        "         kwaffels --focus <vaardigheid> [--until <datum>] | --focus alles\n"
        "         kwaffels --export <bestand.csv> [--from-server]\n"
        "         kwaffels --report <bestand.pdf> --child <naam>\n"
        "         kwaffels --help | --version\n"
        "\n"
        "Kwaffels is een rekenspel voor de basisschool: oefenen met tientallen,\n"
        "honderdtallen, kommagetallen en maten.\n"
        "\n"
        "  --scale <factor>  zet de grootte van de schermen vast: een getal van 1 tot\n"
        "                    en met 4, zoals 1,5 of 2 (kan ook met de omgevingsvariabele\n"
        "                    KWAFFELS_SCALE)\n"
        "  --check-server    test de verbinding met de schoolserver uit\n"
        "                    /etc/xdg/Kwaffels/Kwaffels.conf, kopje [school]\n"
        "  --init-server     richt de schoolserver in, of werk hem bij\n"
        "  --sync            stuur de antwoorden van deze computer naar de schoolserver\n"
        "  --grant <login> --school <school> [--class <klas>]\n"
        "                    laat een computer antwoorden opslaan voor een school, of\n"
        "                    (met --class) een leerkracht een klas lezen\n"
        "  --revoke <login>  neem alle toegang van een login weg\n"
        "  --grants          toon wie welke toegang heeft\n"
        "  --keep-years <jaren>\n"
        "                    bewaar antwoorden op de schoolserver zoveel schooljaren\n"
        "                    (dit schooljaar meegeteld; 1 augustus tot 31 juli)\n"
        "  --apply-retention wis op de schoolserver wat ouder is dan die schooljaren\n"
        "                    (dagelijks, met cron of een systemd-timer)\n"
        "  --forget-child <naam>\n"
        "                    wis een kind van de klas en al haar antwoorden, op de\n"
        "                    schoolserver en op deze computer\n"
        "  --focus <vaardigheid> [--until <datum>]\n"
        "                    laat de klas op maat alleen sommen van die vaardigheden\n"
        "                    oefenen (met komma's ertussen), tot en met de datum\n"
        "                    (jjjj-mm-dd; zonder --until een week); --focus alles\n"
        "                    heft dat op (met de login van de juf of meester)\n"
        "  --export <bestand.csv>\n"
        "                    bewaar alle antwoorden van alle kinderen als CSV-bestand\n"
        "                    voor een spreadsheet, zonder het spel te openen; met\n"
        "                    --from-server: de hele klas van de schoolserver\n"
        "  --report <bestand.pdf> --child <naam>\n"
        "                    maak een verslag van de voortgang van een kind\n"
        "  --verbose         schrijf ook de details in het logboek, zoals de eigen\n"
        "                    woorden van de schoolserver (samen met een opdracht)\n"
        "  --help            toon deze uitleg\n"
        "  --version         toon het versienummer\n");
}

QString CommandLine::version() { return QStringLiteral("Kwaffels ") + versionNumber(); }

// KWAFFELS_VERSION has to be defined by the build as a quoted string, because QStringLiteral takes
// a literal.
QString CommandLine::versionNumber() { return QStringLiteral(KWAFFELS_VERSION); }
