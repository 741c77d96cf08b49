/*
 * Puts SafeFile and SafeFolder before real files, links, FIFOs, folders and a disk that is full,
 * and checks both the status they answer and what is on the disk afterwards. Scratch gives a case
 * its own folder, and layOut places one named kind of thing at Data/file, so that reading and
 * replacing meet the same obstacles. Cases about permissions make their calls while an
 * Unprivileged object is alive and end it before the results are checked. What the system cannot
 * set up is skipped, not failed.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/safefile.h"
#include "core/files/safefolder.h"
#include "support/smalldisk.h"
#include "support/unprivileged.h"

namespace {

using Status = SafeFile::Status;

// Small, so that the rows at 1000 and 1001 bytes cost nothing to make.
constexpr qint64 Cap = 1000;
// 2147483648 bytes, one more than a signed 32-bit number holds, so a size kept in an int would go
// wrong. The cast comes before the shift for the same reason.
constexpr qint64 Sparse = qint64(2) << 30;
// A fault that blocks or reads for ever would take far longer than this; a sound one takes
// microseconds.
constexpr qint64 AnswerMs = 3000;

// Compared after the cases of opening() and replacing(), to show that no call wrote through a link
// to it.
const QByteArray Outside = "a file of the user's own, outside the game's folders\n";

// A scratch folder with Data/ for the game and a file outside it that nothing may touch.
struct Scratch {
    QTemporaryDir root;
    Scratch() {
        QDir(root.path()).mkpath(QStringLiteral("Data"));
        write(QStringLiteral("outside.txt"), Outside);
    }
    QString path(const QString& relative) const { return root.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Follows links, so for a symlink at Data/file it gives the bytes of the target. What cannot
    // be opened, such as a folder or a missing file, reads as empty. On a FIFO it would wait for a
    // writer, so callers must keep it away from one.
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The target is used as given and need not exist, which the dangling link relies on.
    void link(const QString& target, const QString& relative) const {
        QVERIFY(::symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(path(relative)).constData()) == 0);
    }
    // QDir::System is needed to list FIFOs, device nodes and dangling links, and QDir::Hidden to
    // catch a temporary file whose name starts with a dot.
    QStringList dataNames() const {
        return QDir(path(QStringLiteral("Data")))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Group bits count too: an ordinary user who keeps root's group is judged by them.
void setMode(const QString& path, mode_t mode) {
    // chmod sets exactly these bits; the umask, which trims the mode of newly made files, plays no
    // part.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Lays out one of the things that can stand where the game looks for Data/file. False (with a
// reason) where this system cannot make it.
bool layOut(const Scratch& s, const QString& kind, QString& skip) {
    // A kind that no branch below knows, such as "none", leaves Data empty and counts as laid out.
    const QString file = QStringLiteral("Data/file");
    if (kind == QLatin1String("regular")) s.write(file, "plain bytes");
    if (kind == QLatin1String("empty")) s.write(file, {});
    if (kind == QLatin1String("at the cap")) s.write(file, QByteArray(Cap, 'x'));
    if (kind == QLatin1String("over the cap")) s.write(file, QByteArray(Cap + 1, 'x'));
    if (kind == QLatin1String("sparse")) {
        // Made empty and then stretched: the size becomes 2 GB without any data being written, so
        // a file system with holes needs hardly any room for it.
        s.write(file, {});
        QFile sparse(s.path(file));
        if (!sparse.resize(Sparse)) return false;
    }
    if (kind == QLatin1String("symlink")) s.link(s.path(QStringLiteral("outside.txt")), file);
    if (kind == QLatin1String("symlink to /dev/zero")) s.link(QStringLiteral("/dev/zero"), file);
    if (kind == QLatin1String("dangling symlink")) s.link(s.path(QStringLiteral("none")), file);
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here. A reader that opens it that way would hang.
    if (kind == QLatin1String("fifo") &&
        ::mkfifo(QFile::encodeName(s.path(file)).constData(), 0666) != 0) {
        skip = QStringLiteral("cannot make a FIFO here");
        return false;
    }
    if (kind == QLatin1String("device") &&
        ::mknod(QFile::encodeName(s.path(file)).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
        skip = QStringLiteral("cannot make a device node here (needs root)");
        return false;
    }
    if (kind == QLatin1String("folder")) QDir(s.path(QStringLiteral("Data"))).mkdir("file");
    if (kind == QLatin1String("symlinked folder")) {
        // The real Data has to go first, or the link could not take its name. The file behind the
        // link is a plain one, so only the linked folder can be the reason for a refusal.
        QDir(s.path(QStringLiteral("Data"))).removeRecursively();
        QDir(s.root.path()).mkdir(QStringLiteral("elsewhere"));
        s.write(QStringLiteral("elsewhere/file"), "plain bytes");
        s.link(s.path(QStringLiteral("elsewhere")), QStringLiteral("Data"));
    }
    if (kind == QLatin1String("folder is a file")) {
        QDir(s.path(QStringLiteral("Data"))).removeRecursively();
        s.write(QStringLiteral("Data"), "not a folder");
    }
    if (kind == QLatin1String("unreadable")) {
        s.write(file, "plain bytes");
        // Leaves the owner the write bit alone. Root reads such a file all the same, which is why
        // opening() handles this kind as an ordinary user.
        QFile::setPermissions(s.path(file), QFile::WriteOwner);
    }
    return true;
}

}  // namespace

// The game's one way to a file in its folders: what it opens, and what it refuses at once.
class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void opening_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Status>("opened");
        QTest::addColumn<Status>("seen");  // inspect(), which opens nothing
        QTest::newRow("regular file") << "regular" << Status::Ok << Status::Ok;
        QTest::newRow("empty file") << "empty" << Status::Ok << Status::Ok;
        QTest::newRow("exactly the cap") << "at the cap" << Status::Ok << Status::Ok;
        // inspect() is given no cap and judges the kind of thing only, so a file too large to read
        // is still Ok to it.
        QTest::newRow("one byte over the cap") << "over the cap" << Status::TooLarge << Status::Ok;
        QTest::newRow("sparse 2 GB") << "sparse" << Status::TooLarge << Status::Ok;
        QTest::newRow("nothing there") << "none" << Status::Missing << Status::Missing;
        QTest::newRow("symlink to a file outside")
            << "symlink" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("symlink to /dev/zero")
            << "symlink to /dev/zero" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("dangling symlink")
            << "dangling symlink" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("FIFO") << "fifo" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("device node") << "device" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("folder") << "folder" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("file in a symlinked folder")
            << "symlinked folder" << Status::NotRegular << Status::NotRegular;
        // Nothing can lie below a plain file, so the answer is Missing, as for an absent file, and
        // not NotRegular.
        QTest::newRow("a file where the folder should be")
            << "folder is a file" << Status::Missing << Status::Missing;
        // Looking at a file's kind needs passage through its folders but no right to read the
        // file, so only the opening is refused.
        QTest::newRow("unreadable") << "unreadable" << Status::NoPermission << Status::Ok;
    }
    void opening() {
        QFETCH(QString, kind);
        QFETCH(Status, opened);
        QFETCH(Status, seen);
        Scratch s;
        QString skip;
        if (!layOut(s, kind, skip)) QSKIP(qPrintable(skip));
        const QString path = s.path(QStringLiteral("Data/file"));
        const bool asUser = kind == QLatin1String("unreadable");
        // An optional lets the ordinary user start after the modes are set and end at reset(),
        // before the checks below read the files.
        std::optional<Unprivileged> user;
        if (asUser) {
            // The way in stays open to the ordinary user; only the file is closed to him.
            setMode(s.root.path(), 0711);
            setMode(s.path(QStringLiteral("Data")), 0755);
            user.emplace();
            if (!user->ok()) QSKIP("cannot run as an ordinary user");
        }
        QElapsedTimer clock;
        clock.start();
        // No row expects Failed, so a call that left the status unset would be noticed.
        Status why = Status::Failed;
        const std::optional<QByteArray> bytes = SafeFile::readAll(path, Cap, &why);
        const Status inspected = SafeFile::inspect(path);
        const qint64 took = clock.elapsed();
        user.reset();
        // The statuses are compared through their descriptions, so a failure prints words; this
        // tells them apart only as long as each has its own text.
        QCOMPARE(SafeFile::describe(why), SafeFile::describe(opened));
        QCOMPARE(SafeFile::describe(inspected), SafeFile::describe(seen));
        // An empty file must give a value holding no bytes, not a missing value, which stands for
        // a refusal.
        QCOMPARE(bytes.has_value(), opened == Status::Ok);
        if (bytes) QCOMPARE(*bytes, s.read(QStringLiteral("Data/file")));
        // The time covers readAll() and inspect() together, so a block in either one counts.
        QVERIFY2(took < AnswerMs, qPrintable(QString::number(took)));
        QCOMPARE(s.read(QStringLiteral("outside.txt")), Outside);
    }

    // The table's way of writing: the old file stays whole until the new one is renamed over
    // it; nothing but a regular file is ever replaced, and no temporary file stays behind.
    void replacing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("mustBeNew");
        QTest::addColumn<bool>("asUser");
        QTest::addColumn<Status>("result");
        QTest::newRow("new file") << "none" << false << false << Status::Ok;
        QTest::newRow("over an old file") << "regular" << false << false << Status::Ok;
        QTest::newRow("over a symlink") << "symlink" << false << false << Status::NotRegular;
        QTest::newRow("over a FIFO") << "fifo" << false << false << Status::NotRegular;
        QTest::newRow("over a folder") << "folder" << false << false << Status::NotRegular;
        QTest::newRow("in a symlinked folder")
            << "symlinked folder" << false << false << Status::NotRegular;
        QTest::newRow("first file, none there") << "none" << true << false << Status::Ok;
        QTest::newRow("first file, one came meanwhile")
            << "regular" << true << false << Status::Exists;
        // Renaming over a file needs write permission on the folder, not on the file, so it is the
        // folder's 0555 that decides here.
        QTest::newRow("read-only folder") << "regular" << false << true << Status::NoPermission;
    }
    void replacing() {
        QFETCH(QString, kind);
        QFETCH(bool, mustBeNew);
        QFETCH(bool, asUser);
        QFETCH(Status, result);
        Scratch s;
        QString skip;
        if (!layOut(s, kind, skip)) QSKIP(qPrintable(skip));
        const QString file = QStringLiteral("Data/file");
        // Differs from the 0644 that new files usually get, so the check further down can tell a
        // kept mode from a default one.
        if (kind == QLatin1String("regular")) setMode(s.path(file), 0640);
        if (asUser) {
            // QTemporaryDir opens its folder to the owner alone; 0711 lets another user pass
            // through it, so that the refusal comes from Data and not from the way there.
            setMode(s.root.path(), 0711);
            setMode(s.path(QStringLiteral("Data")), 0555);
        }
        // Reading the FIFO here would wait for a writer, so its old content is taken as empty and
        // is not compared later.
        const QByteArray old = kind == QLatin1String("fifo") ? QByteArray() : s.read(file);
        const QStringList before = s.dataNames();
        QString name;
        Status status = Status::Failed;
        {
            // The folder and the user both end with this block, the folder first, so the mode is
            // restored and the files are checked after the ordinary user is gone.
            std::optional<Unprivileged> user;
            if (asUser) {
                user.emplace();
                if (!user->ok()) QSKIP("cannot run as an ordinary user");
            }
            // openParent opens the folder and puts the last part of the path in name. Its result
            // is not tested: where Data is a link, replace() itself must answer NotRegular.
            const SafeFolder folder = SafeFolder::openParent(s.path(file), &name);
            status = folder.replace(name, "new bytes", mustBeNew);
        }
        // With 0555 the owner could not delete what is in Data, and the scratch folder would stay
        // behind.
        setMode(s.path(QStringLiteral("Data")), 0700);
        QCOMPARE(SafeFile::describe(status), SafeFile::describe(result));
        if (result == Status::Ok) {
            QCOMPARE(s.read(file), QByteArray("new bytes"));
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(s.path(file)).constData(), &st), 0);
            // The mode an administrator gave the old file stays.
            if (kind == QLatin1String("regular")) QCOMPARE(st.st_mode & 0777, 0640u);
        } else if (kind != QLatin1String("fifo")) {
            QCOMPARE(s.read(file), old);
        }
        // A rename over a link replaces the link and spares its target, so an unharmed outside.txt
        // would not show that the link is still there.
        QCOMPARE(QFileInfo(s.path(file)).isSymLink(), kind == QLatin1String("symlink"));
        // The one name that may be new is the file itself, and only after a success where none
        // stood before; any other difference is a leftover.
        QStringList after = s.dataNames();
        if (result == Status::Ok && !before.contains(QStringLiteral("file")))
            after.removeAll(QStringLiteral("file"));
        QCOMPARE(after, before);  // no temporary file left
        QCOMPARE(s.read(QStringLiteral("outside.txt")), Outside);
    }

    // A disk that fills up: with no room at all the new file cannot be made; with room for its
    // first block only, a write fails halfway. Either way the old file stays whole and nothing
    // is left behind: every write is checked before the rename.
    void fullDisk_data() {
        // The bytes left free on the disk before the replacement starts.
        QTest::addColumn<qint64>("leave");
        QTest::newRow("no room at all") << qint64(0);
        QTest::newRow("room for one block") << qint64(4096);
    }
    void fullDisk() {
        QFETCH(qint64, leave);
        SmallDisk disk;
        if (!disk.ok()) QSKIP(qPrintable(disk.reason()));
        QDir(disk.path()).mkdir(QStringLiteral("Data"));
        const QByteArray old(3000, 'o');
        {
            // Closing the file at the end of this block flushes its 3000 bytes, so they have their
            // room before the rest of the disk is filled.
            QFile file(disk.file(QStringLiteral("Data/file")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        disk.fill(leave);
        QVERIFY(disk.freeBytes() <= leave);
        const SafeFolder folder = SafeFolder::open(disk.file(QStringLiteral("Data")));
        int error = 0;
        const Status status =
            folder.replace(QStringLiteral("file"), QByteArray(3 * 4096, 'n'), false, &error);
        QCOMPARE(SafeFile::describe(status), SafeFile::describe(Status::DiskFull));
        QCOMPARE(error, ENOSPC);
        QFile file(disk.file(QStringLiteral("Data/file")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed too, so a half-written temporary file with a leading dot would
        // be found.
        QCOMPARE(QDir(disk.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("file")});
    }

    // The free room a writer may count on, in whole blocks.
    void room() {
        SmallDisk disk;
        if (!disk.ok()) QSKIP(qPrintable(disk.reason()));
        const SafeFolder folder = SafeFolder::open(disk.path());
        // The empty disk offers 65536 bytes, 16 blocks of 4096.
        QCOMPARE(folder.freeBytes(), qint64(64 * 1024));
        // Sizes round up to whole blocks: 1 byte takes one block, and 4097, one byte past a block,
        // takes two.
        QCOMPARE(folder.bytesOnDisk(1), qint64(4096));
        QCOMPARE(folder.bytesOnDisk(4097), qint64(8192));
        disk.fill(0);
        // The folder was opened before the disk was filled, so the free room must be asked anew on
        // each call.
        QCOMPARE(folder.freeBytes(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
