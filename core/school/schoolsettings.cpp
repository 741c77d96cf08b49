#include "core/school/schoolsettings.h"

#include <QSettings>

namespace {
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
    result.port = ok && port > 0 && port < 65536 ? port : -1;
    result.database = settings.value(QStringLiteral("database")).toString().trimmed();
    result.user = settings.value(QStringLiteral("user")).toString().trimmed();
    result.passwordFile = settings.value(QStringLiteral("passwordFile")).toString().trimmed();
    result.school = settings.value(QStringLiteral("school")).toString().trimmed();
    result.className = settings.value(QStringLiteral("class")).toString().trimmed();
    return result;
}

QString SchoolSettings::filePath() {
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
    if (!serverSet())
        return QStringLiteral(
                   "Er is geen schoolserver ingesteld: vul de groep [school] in %1 "
                   "(host, port, database, user, passwordFile, school, class).")
            .arg(filePath());
    return QStringLiteral("In %1 ontbreekt in de groep [school]: %2.")
        .arg(filePath(), missing.join(QStringLiteral(", ")));
}
