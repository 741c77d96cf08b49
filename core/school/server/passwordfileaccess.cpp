/*
 * Looks up who owns a password file and how this process relates to it, and puts that into Dutch
 * for the administrator. of() takes a snapshot of the file; modeText(), describe() and
 * childrenNote() build their text from it without looking at the file again. Both of() and
 * sharedGroupOfCurrentUser() rest on the groups of the running process.
 */
#include "core/school/server/passwordfileaccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <vector>

namespace {

QString userName(uid_t uid) {
    // The entry lies in storage that a later lookup may overwrite, so the name is copied out at
    // once.
    if (const passwd* entry = ::getpwuid(uid)) return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid) {
    if (const group* entry = ::getgrgid(gid)) return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}

QList<gid_t> groupsOfProcess() {
    // The effective group goes first: getgroups() may leave it out, and sharedGroupOfCurrentUser()
    // returns the first group that fits.
    QList<gid_t> groups{::getegid()};
    // With size 0 this only asks how many there are. If the second call gives another count, just
    // the effective group is returned.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> extra(static_cast<size_t>(count));
        if (::getgroups(count, extra.data()) == count)
            for (const gid_t g : extra)
                if (!groups.contains(g)) groups << g;
    }
    return groups;
}

constexpr gid_t FirstAccountId = 1000;
constexpr gid_t UsersGroup = 100;
constexpr gid_t NoGroup = 65534;

}  // namespace

std::optional<PasswordFileAccess> PasswordFileAccess::of(const QString& path) {
    struct stat status {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    PasswordFileAccess access;
    access.path = path;
    access.owner = userName(status.st_uid);
    access.group = groupName(status.st_gid);
    // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
    access.mode = status.st_mode & 07777;
    const uid_t me = ::geteuid();
    // The order matters: root reads whatever the mode says, and for an owner the system looks at
    // the owner bits, not the group's. Without a match, readsAs stays Other.
    if (me == 0)
        access.readsAs = ReadsAs::Root;
    else if (me == status.st_uid)
        access.readsAs = ReadsAs::Owner;
    else if (groupsOfProcess().contains(status.st_gid))
        access.readsAs = ReadsAs::Group;
    return access;
}

QString PasswordFileAccess::modeText() const {
    // Octal, four wide, filled with zeros: mode 040 gives "0040".
    return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0'));
}

QString PasswordFileAccess::describe() const {
    return QStringLiteral("van gebruiker %1 en groep %2, modus %3").arg(owner, group, modeText());
}

QString PasswordFileAccess::childrenNote() const {
    // Reading as a group member is how the children read it, so the check then holds for them and
    // needs no note.
    if (readsAs == ReadsAs::Group) return {};
    const QString who =
        readsAs == ReadsAs::Root ? QStringLiteral("als root, die elk bestand mag lezen")
        : readsAs == ReadsAs::Owner
            ? QStringLiteral("als gebruiker \"%1\", de eigenaar van het wachtwoordbestand")
                  .arg(owner)
            : QStringLiteral("als gebruiker \"%1\"").arg(currentUser());
    return QStringLiteral(
               "Let op: deze controle liep %1, en zegt dus niet of de kinderen het "
               "wachtwoordbestand %2 kunnen lezen (het is %3; de kinderen lezen het alleen als "
               "lid van groep %4%5). Controleer als een van hen: sudo -u <een leerling> kwaffels "
               "--check-server")
        .arg(who, path, describe(), group,
             groupMayRead() ? QString() : QStringLiteral(", en die mag het nu niet lezen"));
}

QString PasswordFileAccess::currentUser() { return userName(::geteuid()); }

QString PasswordFileAccess::sharedGroupOfCurrentUser() {
    const QString me = currentUser();
    const QList<gid_t> groups = groupsOfProcess();
    for (const gid_t g : groups) {
        const QString name = groupName(g);
        // A group named after the user is taken as her private one, and a name equal to its number
        // has no entry. A user "pupil" in groups "pupil" (1000) and "class6" (1001) gives
        // "class6".
        if ((g >= FirstAccountId || g == UsersGroup) && name != me && g != NoGroup &&
            name != QString::number(g))
            return name;
    }
    return {};
}
