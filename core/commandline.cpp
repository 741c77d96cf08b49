#include "core/commandline.h"

#include <cmath>

namespace {
const QString HelpOption = QStringLiteral("--help");
const QString VersionOption = QStringLiteral("--version");
const QString ScaleOption = QStringLiteral("--scale");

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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == HelpOption) {
            help = true;
        } else if (argument == VersionOption) {
            version = true;
        } else if (argument == ScaleOption || argument.startsWith(ScaleOption + u'=')) {
            QString text;
            if (argument == ScaleOption) {
                if (i + 1 >= arguments.size())
                    return refused(QStringLiteral("Na --scale hoort een getal."));
                text = arguments[++i];
            } else {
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
    if (help)
        result.action = Action::ShowHelp;
    else if (version)
        result.action = Action::ShowVersion;
    return result;
}

std::optional<double> CommandLine::parseScale(const QString& text) {
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < MinimumScale || value > MaximumScale)
        return std::nullopt;
    return value;
}

QString CommandLine::usage() {
    return QStringLiteral(
        "Gebruik: kwaffels [--scale <factor>]\n"
        "         kwaffels --help | --version\n"
        "\n"
        "Kwaffels is een rekenspel voor de basisschool: oefenen met tientallen,\n"
        "honderdtallen en kommagetallen.\n"
        "\n"
        "  --scale <factor>  zet de grootte van de schermen vast: een getal van 1 tot\n"
        "                    en met 4, zoals 1, 1.25, 1.5 of 2 (kan ook met de\n"
        "                    omgevingsvariabele KWAFFELS_SCALE)\n"
        "  --help            toon deze uitleg\n"
        "  --version         toon het versienummer\n");
}

QString CommandLine::version() { return QStringLiteral("Kwaffels ") + versionNumber(); }

QString CommandLine::versionNumber() { return QStringLiteral(KWAFFELS_VERSION); }
