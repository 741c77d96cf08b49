/*
 * Keeps a single moment in an INI file and words it in Dutch; nothing is cached, so each read or
 * write opens the file anew.
 */
#include "core/school/sync/syncstatus.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

namespace {
const QString LastSyncKey = QStringLiteral("school/lastSync");
}  // namespace

SyncStatus::SyncStatus(QString folder) : folder_(std::move(folder)) {}

QString SyncStatus::file() const {
    return QDir(folder_).filePath(QStringLiteral("school-sync.conf"));
}

// A missing file or key gives an empty string, which parses to an invalid date; text() has its own
// sentence for that.
QDateTime SyncStatus::lastSync() const {
    const QSettings settings(file(), QSettings::IniFormat);
    return QDateTime::fromString(settings.value(LastSyncKey).toString(), Qt::ISODateWithMs);
}

bool SyncStatus::record(const QDateTime& when) {
    QDir().mkpath(folder_);
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue(LastSyncKey, when.toUTC().toString(Qt::ISODateWithMs));
    // Writes now rather than in the destructor, so that status() can still report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString SyncStatus::text(const QDateTime& lastSync, const QDateTime& now) {
    if (!lastSync.isValid()) return QStringLiteral("Nog niets naar de schoolserver gestuurd.");
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QDateTime local = lastSync.toLocalTime();
    // Counts calendar days, not 24-hour spans: 23:50 seen at 00:10 gives 1, "gisteren". A negative
    // count falls through to the full date.
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    const QString time = dutch.toString(local.time(), QStringLiteral("HH:mm"));
    QString day;
    if (days == 0)
        day = QStringLiteral("vandaag");
    else if (days == 1)
        day = QStringLiteral("gisteren");
    else
        day = dutch.toString(local.date(), QStringLiteral("d MMMM yyyy"));
    return QStringLiteral("Laatst bijgewerkt op de schoolserver: %1 om %2.").arg(day, time);
}
