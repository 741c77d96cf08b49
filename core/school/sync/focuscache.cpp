/*
 * Keeps one PracticeFocus as a JSON object in a single file, next to the school and class it
 * belongs to. write() replaces that file, and read() gives the focus back only when both names
 * match; every failure on the way reads as no focus.
 */
#include "core/school/sync/focuscache.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/files/safefolder.h"

namespace {
constexpr qint64 MaxBytes = 4096;
const QString SchoolKey = QStringLiteral("school");
const QString ClassKey = QStringLiteral("class");
const QString GroupsKey = QStringLiteral("groups");
const QString UntilKey = QStringLiteral("until");
}  // namespace

std::optional<PracticeFocus> FocusCache::read(const QString& school,
                                              const QString& className) const {
    const SafeFolder folder = SafeFolder::open(folder_);
    if (!folder.isOpen()) return std::nullopt;
    SafeFile file = folder.openFile(QLatin1String(FileName), MaxBytes);
    if (!file.isOpen()) return std::nullopt;
    const std::optional<QByteArray> bytes = file.readAll();
    if (!bytes) return std::nullopt;
    // Bytes that are no JSON object give an empty one, whose missing keys read as empty strings;
    // the comparison below then turns the file down unless both names asked for are empty too.
    const QJsonObject o = QJsonDocument::fromJson(*bytes).object();
    if (o.value(SchoolKey).toString() != school || o.value(ClassKey).toString() != className)
        return std::nullopt;
    const std::optional<QList<SkillGroup>> groups =
        PracticeFocus::groupsFromKeys(o.value(GroupsKey).toString());
    if (!groups) return std::nullopt;
    // An invalid date is written as an empty string and comes back invalid here, so a missing date
    // does not discard the groups.
    const QDate until = QDate::fromString(o.value(UntilKey).toString(), Qt::ISODate);
    return PracticeFocus{*groups, until};
}

bool FocusCache::write(const QString& school, const QString& className,
                       const PracticeFocus& focus) const {
    const SafeFolder folder = SafeFolder::open(folder_);
    if (!folder.isOpen()) return false;
    const QJsonObject o{{SchoolKey, school},
                        {ClassKey, className},
                        {GroupsKey, focus.keys()},
                        {UntilKey, focus.until.toString(Qt::ISODate)}};
    return folder.replace(QLatin1String(FileName), QJsonDocument(o).toJson()) ==
           SafeFile::Status::Ok;
}
