#include "core/school/server/schoolsettings.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <optional>

namespace {
const QString Organization = QStringLiteral("Kwaffels");
const QString Application = QStringLiteral("Kwaffels");

// A value between double quotes, as QSettings writes one with a comma or semicolon in it:
// the text inside, with \" and \\ read back; nullopt when it is not quoted so.
std::optional<QString> unquoted(const QString& value) {
    if (!value.startsWith(u'"')) return std::nullopt;
    QString text;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'"')
            return value.mid(i + 1).trimmed().isEmpty() ? std::optional(text) : std::nullopt;
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

// A value not in quotes: up to a comment, which starts at a semicolon after a blank
// ("host=server  ; the school's server"). A semicolon within a word is the value's own.
QString uncommented(const QString& value) {
    for (qsizetype i = 1; i < value.size(); ++i)
        if (value[i] == u';' && value[i - 1].isSpace()) return value.left(i).trimmed();
    return value;
}

// The keys of one group of an INI file, each value as the administrator wrote it. QSettings
// would read "De Regenboog, Utrecht" as a list and cut "groep 6;7" at the semicolon, which it
// takes for the start of a comment; here a line that starts with ; or # is a comment, and so is
// the rest of a line from a semicolon after a blank; a value between double quotes is taken
// whole.
QHash<QString, QString> readGroup(const QString& file, const QString& group) {
    QHash<QString, QString> values;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return values;
    const QString header = u'[' + group + u']';
    bool inGroup = false;
    for (const QByteArray& bytes : in.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == header;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0) continue;
        const QString value = line.mid(equals + 1).trimmed();
        values.insert(line.left(equals).trimmed(),
                      unquoted(value).value_or(uncommented(value)).trimmed());
    }
    return values;
}
// The headers of an INI file that name `group` in other capitals ("[School]"), as written.
QStringList otherCapitals(const QString& file, const QString& group) {
    QStringList found;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return found;
    const QString header = u'[' + group + u']';
    for (const QByteArray& bytes : in.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'[') && line != header &&
            line.compare(header, Qt::CaseInsensitive) == 0 && !found.contains(line))
            found << line;
    }
    return found;
}
}  // namespace

SchoolSettings SchoolSettings::load() {
    const QHash<QString, QString> values = readGroup(filePath(), QStringLiteral("school"));
    const auto value = [&values](const char* key) {
        return values.value(QString::fromLatin1(key));
    };
    SchoolSettings result;
    result.host = value("host");
    bool ok = false;
    const int port = value("port").toInt(&ok);
    result.port = ok && port > 0 && port < 65536 ? port : -1;
    result.database = value("database");
    result.user = value("user");
    result.passwordFile = value("passwordFile");
    result.school = value("school");
    result.className = value("class");
    result.sslMode = value("sslmode").toLower();
    result.sslRootCert = value("sslRootCert");
    result.channelBinding = value("channelBinding").toLower();
    const int keep = value("keepConnectionSeconds").toInt(&ok);
    result.keepConnectionSeconds = ok && keep >= 0 && keep <= 3600 ? keep : -1;
    return result;
}

QString SchoolSettings::filePath() {
    // Only Kwaffels/Kwaffels.conf: no organisation-wide file is meant.
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Organization, Application);
    return settings.fileName();
}

QStringList SchoolSettings::missingKeys() const {
    QStringList missing;
    const std::pair<const char*, const QString*> required[] = {
        {"host", &host},     {"database", &database},
        {"user", &user},     {"passwordFile", &passwordFile},
        {"school", &school}, {"class", &className}};
    for (const auto& [key, value] : required)
        if (value->isEmpty()) missing << QString::fromLatin1(key);
    return missing;
}

QString SchoolSettings::missingMessage() const {
    const QStringList missing = missingKeys();
    if (missing.isEmpty()) return {};
    if (!serverSet()) {
        const QStringList spelled = otherCapitals(filePath(), QStringLiteral("school"));
        if (!spelled.isEmpty())
            return QStringLiteral(
                       "Er is geen schoolserver ingesteld: %1 heeft een kopje %2, maar Kwaffels "
                       "leest alleen [school], met kleine letters. Schrijf [school].")
                .arg(filePath(), spelled.first());
        return QStringLiteral(
                   "Er is geen schoolserver ingesteld: vul het kopje [school] in %1 "
                   "(host, port, database, user, passwordFile, school, class).")
            .arg(filePath());
    }
    return QStringLiteral("In %1 ontbreekt onder het kopje [school]: %2 (hoofdletters tellen mee).")
        .arg(filePath(), missing.join(QStringLiteral(", ")));
}

namespace {
const QStringList SslModes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                              QStringLiteral("prefer"),    QStringLiteral("require"),
                              QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
const QStringList ChannelBindings = {QStringLiteral("disable"), QStringLiteral("prefer"),
                                     QStringLiteral("require")};
}  // namespace

QString SchoolSettings::effectiveSslMode() const {
    if (!sslMode.isEmpty()) return sslMode;
    return overSocket() ? QString() : QStringLiteral("verify-full");
}

QString SchoolSettings::effectiveChannelBinding() const {
    if (!channelBinding.isEmpty()) return channelBinding;
    const QString mode = effectiveSslMode();
    const bool encrypted = mode == QStringLiteral("require") ||
                           mode == QStringLiteral("verify-ca") ||
                           mode == QStringLiteral("verify-full");
    return encrypted && !overSocket() ? QStringLiteral("require") : QString();
}

QString SchoolSettings::tlsProblem() const {
    if (!sslMode.isEmpty() && !SslModes.contains(sslMode))
        return QStringLiteral("sslmode=%1 in %2 bestaat niet; kies een van %3.")
            .arg(sslMode, filePath(), SslModes.join(QStringLiteral(", ")));
    if (!channelBinding.isEmpty() && !ChannelBindings.contains(channelBinding))
        return QStringLiteral("channelBinding=%1 in %2 bestaat niet; kies een van %3.")
            .arg(channelBinding, filePath(), ChannelBindings.join(QStringLiteral(", ")));
    // libpq reads the options as one text: a path must not break it up.
    if (sslRootCert.contains(u';'))
        return QStringLiteral("sslRootCert in %1 mag geen ; bevatten.").arg(filePath());
    return {};
}

QString SchoolSettings::tlsWarning() const {
    if (overSocket()) return {};
    const QString mode = effectiveSslMode();
    if (mode == QStringLiteral("disable"))
        return QStringLiteral(
            "Let op: sslmode=disable staat in de instellingen. Namen en antwoorden gaan "
            "onversleuteld over het netwerk en de computer controleert niet met welke server hij "
            "praat.");
    if (mode == QStringLiteral("allow") || mode == QStringLiteral("prefer"))
        return QStringLiteral(
                   "Let op: sslmode=%1 staat in de instellingen. Weigert iemand op het netwerk de "
                   "versleuteling, dan gaan namen en antwoorden onversleuteld; de server wordt "
                   "niet gecontroleerd. Gebruik verify-full.")
            .arg(mode);
    if (mode == QStringLiteral("require"))
        return QStringLiteral(
            "Let op: sslmode=require staat in de instellingen. De verbinding is versleuteld, "
            "maar het certificaat van de server wordt niet gecontroleerd. Gebruik verify-full "
            "met sslRootCert.");
    if (mode == QStringLiteral("verify-ca"))
        return QStringLiteral(
            "Let op: sslmode=verify-ca staat in de instellingen: het certificaat wordt niet met "
            "de naam van de server vergeleken. Gebruik verify-full.");
    return {};
}
