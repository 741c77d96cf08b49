/*
 * Takes a password from the first line of a file, or refuses the file with a Dutch message that
 * says why. read() opens the file once, checks the open descriptor and reads from that same
 * descriptor, so the checks and the bytes concern one file even if the path is replaced meanwhile.
 * When opening is denied, unreadable() asks PasswordFileAccess for the owner, group and mode to
 * explain it and to suggest a command.
 */
#include "core/school/server/passwordfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/school/server/passwordfileaccess.h"

namespace {
// The refusals in read() go through here, so an error never comes with a password.
PasswordFile::Result refused(const QString& why) { return {QString(), why}; }

// Why this user may not read the file, from its owner, group and mode, and what mends it.
QString unreadable(const QString& path) {
    const QString user = PasswordFileAccess::currentUser();
    const std::optional<PasswordFileAccess> access = PasswordFileAccess::of(path);
    // The open was denied and even looking at the file fails, so a folder on the way is taken to
    // be the cause.
    if (!access)
        return QStringLiteral(
                   "Gebruiker \"%1\" mag niet bij het wachtwoordbestand %2: een map "
                   "erboven laat hem er niet door. Maak die map doorzoekbaar: sudo "
                   "chmod o+x %3")
            .arg(user, path, QFileInfo(path).path());
    const QString start =
        QStringLiteral("Gebruiker \"%1\" mag het wachtwoordbestand %2 niet lezen: het is %3")
            .arg(user, path, access->describe());
    // The user is in the group and was still denied, so the mode is what has to change, not the
    // group.
    if (access->readsAs == PasswordFileAccess::ReadsAs::Group)
        return start + QStringLiteral(
                           ", en groep %1 mag het niet lezen. Maak het leesbaar voor "
                           "de groep: sudo chmod 0640 %2")
                           .arg(access->group, path);
    // May be empty; the command then shows a placeholder for the administrator to fill in.
    const QString group = PasswordFileAccess::sharedGroupOfCurrentUser();
    return start +
           QStringLiteral(
               ", en \"%1\" is geen lid van groep %2. Geef het de groep waarmee de "
               "kinderen inloggen%3 en maak het leesbaar voor die groep: sudo chgrp %4 "
               "%5 && sudo chmod 0640 %5")
               .arg(user, access->group,
                    group.isEmpty()
                        ? QString()
                        : QStringLiteral(" (gebruiker \"%1\" zit in groep %2)").arg(user, group),
                    group.isEmpty() ? QStringLiteral("<groep van de kinderen>") : group, path);
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    // Also takes the negative result of a failed open, and then closes nothing.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and the second close could hit a file opened in
    // between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
}  // namespace

PasswordFile::Result PasswordFile::read(const QString& path) {
    if (path.isEmpty())
        return refused(QStringLiteral("Er is geen wachtwoordbestand ingesteld (passwordFile)."));
    const QByteArray name = QFile::encodeName(path);
    // No symbolic link is followed and no pipe waited on; what was opened is what is checked.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // Kept at once, because later calls may change errno before the message is made.
        const int error = errno;
        // O_NOFOLLOW gives ELOOP when the last part of the path is a link. Links among the folders
        // before it are still followed.
        if (error == ELOOP)
            return refused(QStringLiteral("Het wachtwoordbestand %1 is een symbolische koppeling; "
                                          "Kwaffels leest alleen een gewoon bestand.")
                               .arg(path));
        if (error == ENOENT)
            return refused(QStringLiteral("Het wachtwoordbestand %1 bestaat niet.").arg(path));
        if (error == EACCES) return refused(unreadable(path));
        return refused(QStringLiteral("Het wachtwoordbestand %1 is niet te openen: %2.")
                           .arg(path, QString::fromLocal8Bit(::strerror(error))));
    }
    struct stat status {};
    // O_NONBLOCK let a pipe open without a writer; it is turned away here, as are folders and
    // devices.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return refused(
            QStringLiteral("Het wachtwoordbestand %1 is geen gewoon bestand.").arg(path));
    // One bit for others is enough to refuse, not just the read bit: 0640 passes, 0641 and 0644 do
    // not.
    if (status.st_mode & S_IRWXO) {
        // Looked up by path for the message only; the refusal already rests on the open file.
        const std::optional<PasswordFileAccess> access = PasswordFileAccess::of(path);
        return refused(
            QStringLiteral("Het wachtwoordbestand %1 is voor iedereen op deze computer "
                           "toegankelijk%2; Kwaffels gebruikt het zo niet. Maak het "
                           "alleen leesbaar voor de eigenaar en de groep: sudo chmod "
                           "0640 %1")
                .arg(path, access ? QStringLiteral(" (%1)").arg(access->describe()) : QString()));
    }
    if (status.st_size > MaximumSize)
        return refused(
            QStringLiteral("Het wachtwoordbestand %1 is te groot voor een wachtwoord.").arg(path));
    // One byte more than the maximum, and the loop stops when it is full, so a file that grows
    // after the size check still cannot make this read on without end.
    QByteArray bytes(MaximumSize + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        // A signal came before any byte was read: try again. A read may also return fewer bytes
        // than asked, hence the loop.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            return refused(QStringLiteral("Het wachtwoordbestand %1 is niet te lezen.").arg(path));
        if (got == 0) break;
        filled += got;
    }
    bytes.truncate(filled);
    const qsizetype lineEnd = bytes.indexOf('\n');
    // Drops later lines. A file that starts with a line end therefore counts as empty, whatever
    // follows.
    if (lineEnd >= 0) bytes.truncate(lineEnd);
    // For files with Windows line ends: "abc\r\n" gives "abc".
    if (bytes.endsWith('\r')) bytes.chop(1);
    if (bytes.isEmpty())
        return refused(QStringLiteral("Het wachtwoordbestand %1 is leeg.").arg(path));
    Result result;
    result.password = QString::fromUtf8(bytes);
    // The bytes held the password too.
    bytes.fill('\0');
    return result;
}
