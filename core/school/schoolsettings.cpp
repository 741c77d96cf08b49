/*
 * Reads the school server's settings from the system-wide settings file and judges them: which
 * required keys are empty, which TLS mode and channel binding apply, and what is wrong or weak
 * about the TLS choices. load() reports nothing itself. The other checks work on the fields it
 * filled, so it comes first. tlsProblem() looks at the values as written, tlsWarning() at the mode
 * that applies once defaults are filled in. An empty text from a message method means there is
 * nothing to tell.
 */
#include "core/school/schoolsettings.h"

#include <QSettings>

namespace {
// load() and filePath() build their QSettings from the same two names, so a message names the file
// that was read.
const QString Organization = QStringLiteral("Kwaffels");
const QString Application = QStringLiteral("Kwaffels");
}  // namespace

SchoolSettings SchoolSettings::load() {
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Organization, Application);
    // Only Kwaffels/Kwaffels.conf: no organisation-wide file is meant.
    settings.setFallbacksEnabled(false);
    settings.beginGroup(QStringLiteral("school"));
    SchoolSettings result;
    result.host = settings.value(QStringLiteral("host")).toString().trimmed();
    bool ok = false;
    const int port = settings.value(QStringLiteral("port")).toString().trimmed().toInt(&ok);
    // A missing key gives an empty text, which is no number, so it ends as -1 too. "5433" gives
    // 5433; "0", "70000" and "abc" give -1.
    result.port = ok && port > 0 && port < 65536 ? port : -1;
    result.database = settings.value(QStringLiteral("database")).toString().trimmed();
    result.user = settings.value(QStringLiteral("user")).toString().trimmed();
    result.passwordFile = settings.value(QStringLiteral("passwordFile")).toString().trimmed();
    result.school = settings.value(QStringLiteral("school")).toString().trimmed();
    result.className = settings.value(QStringLiteral("class")).toString().trimmed();
    // Lower case, because the checks below compare with lower-case names: "Verify-Full" counts as
    // "verify-full". Paths and names keep their capitals.
    result.sslMode = settings.value(QStringLiteral("sslmode")).toString().trimmed().toLower();
    result.sslRootCert = settings.value(QStringLiteral("sslRootCert")).toString().trimmed();
    result.channelBinding =
        settings.value(QStringLiteral("channelBinding")).toString().trimmed().toLower();
    return result;
}

QString SchoolSettings::filePath() {
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Organization, Application);
    return settings.fileName();
}

QStringList SchoolSettings::missingKeys() const {
    QStringList missing;
    // Pairs the key as spelled in the file with its field, so an empty className is reported as
    // "class". The port and the TLS keys are left out: they may stay empty.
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
    // An empty host counts as no server at all, and the message then lists the whole group, even
    // when other keys are filled in. With a host but no user and class, the text below names just
    // "user, class".
    if (!serverSet())
        return QStringLiteral(
                   "Er is geen schoolserver ingesteld: vul de groep [school] in %1 "
                   "(host, port, database, user, passwordFile, school, class).")
            .arg(filePath());
    return QStringLiteral("In %1 ontbreekt in de groep [school]: %2.")
        .arg(filePath(), missing.join(QStringLiteral(", ")));
}

namespace {
const QStringList SslModes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                              QStringLiteral("prefer"),    QStringLiteral("require"),
                              QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
const QStringList ChannelBindings = {QStringLiteral("disable"), QStringLiteral("prefer"),
                                     QStringLiteral("require")};
}  // namespace

// A written value wins and is not checked here; tlsProblem() is what catches a misspelt one.
QString SchoolSettings::effectiveSslMode() const {
    if (!sslMode.isEmpty()) return sslMode;
    return overSocket() ? QString() : QStringLiteral("verify-full");
}

QString SchoolSettings::effectiveChannelBinding() const {
    if (!channelBinding.isEmpty()) return channelBinding;
    const QString mode = effectiveSslMode();
    // Channel binding needs TLS. "allow" and "prefer" may end up without it, so demanding the
    // binding there could make the connection fail. With nothing set and no socket, the mode is
    // verify-full and the result "require"; with sslmode=prefer the result is empty.
    const bool encrypted = mode == QStringLiteral("require") ||
                           mode == QStringLiteral("verify-ca") ||
                           mode == QStringLiteral("verify-full");
    return encrypted && !overSocket() ? QStringLiteral("require") : QString();
}

QString SchoolSettings::tlsProblem() const {
    // Empty values pass, since a default takes their place. Only the first problem found is
    // returned.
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
    // The warnings are about traffic over a network, so a socket gets none, even with
    // sslmode=disable written out.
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
    // Reached by verify-full, the default, but also by an unknown mode, which tlsProblem()
    // reports.
    return {};
}
