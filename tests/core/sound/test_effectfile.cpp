/*
 * Checks that LoadSound returns the bytes of a file in the Geluid folder under the given folder
 * unchanged, and an empty array for whatever it cannot or must not read. Most tests fill a bare
 * TestFolder(false) with patterned bytes and compare the result with them; the shipped effects
 * come from the default TestFolder. The failure cases build links, a FIFO and oversized files, for
 * which the test relies on POSIX calls.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "core/sound/effectfile.h"
#include "support/testfolder.h"

namespace {

// Bytes that differ from block to block, so a lost, doubled or shifted block shows.
QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    // Since 1024 * 7 is a multiple of 256, the first term alone would make all blocks of 1024
    // bytes alike. Adding the block number tells them apart: byte 0 is 0, byte 1024 is 1 and byte
    // 2048 is 2.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 1024) & 0xFF);
    return bytes;
}

}  // namespace

class TestEffectFile : public QObject {
    Q_OBJECT
private slots:
    // The sizes lie on and around multiples of 1024, where a reader that works in blocks could
    // drop a short last block or pad it.
    void wholeFile_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("shorter than a block") << 700;
        QTest::newRow("one byte") << 1;
        QTest::newRow("exactly one block") << 1024;
        QTest::newRow("exactly three blocks") << 3072;
        QTest::newRow("one byte over a block") << 1025;
        QTest::newRow("one byte short of two blocks") << 2047;
        // An empty file gives the same result as a failure, so a caller cannot tell the two apart.
        QTest::newRow("empty") << 0;
    }
    void wholeFile() {
        QFETCH(int, size);
        TestFolder folder(false);
        const QByteArray bytes = pattern(size);
        folder.write(QStringLiteral("Geluid/goed.wav"), bytes);
        QCOMPARE(LoadSound(folder.path(), QStringLiteral("goed.wav")), bytes);
    }

    void shippedEffects_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("goed") << "goed.wav";
        QTest::newRow("fout") << "fout.wav";
    }
    void shippedEffects() {
        QFETCH(QString, fileName);
        TestFolder folder;
        const QByteArray image = LoadSound(folder.path(), fileName);
        // Without this check two failed reads would pass the comparison below, as both sides would
        // be empty.
        QVERIFY(image.startsWith("RIFF"));
        QCOMPARE(image, folder.read(QStringLiteral("Geluid/") + fileName));
    }

    // Every failure gives the empty image, at once, and leaves the folder as it was. What is
    // not a regular file of an effect's size is never read: a FIFO would block the start, a
    // device or a huge file would fill the memory.
    void failures_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("no Geluid folder") << "none";
        QTest::newRow("no such file") << "folder";
        QTest::newRow("a folder in place of the file") << "directory";
        QTest::newRow("a symlink to a good effect") << "symlink";
        QTest::newRow("a symlink to /dev/zero") << "/dev/zero";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a sparse 1 GB file") << "sparse";
        QTest::newRow("one byte over the cap") << "over";
    }
    void failures() {
        QFETCH(QString, layout);
        TestFolder folder(false);
        const QString effect = folder.file(QStringLiteral("Geluid/goed.wav"));
        // Every layout but "none" needs the parent folder; "folder" stops here and leaves the file
        // absent.
        if (layout != QLatin1String("none")) QDir(folder.path()).mkpath(QStringLiteral("Geluid"));
        if (layout == QLatin1String("directory"))
            QDir(folder.path()).mkpath(QStringLiteral("Geluid/goed.wav"));
        // The target is a regular, readable file of an accepted size, so an empty result can only
        // come from refusing the link itself.
        if (layout == QLatin1String("symlink")) {
            folder.write(QStringLiteral("good.wav"), pattern(700));
            QVERIFY(QFile::link(folder.file(QStringLiteral("good.wav")), effect));
        }
        // Here the layout name doubles as the target of the link.
        if (layout == QLatin1String("/dev/zero")) QVERIFY(QFile::link(layout, effect));
        if (layout == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(effect).constData(), 0666), 0);
        if (layout == QLatin1String("sparse") || layout == QLatin1String("over")) {
            // The file is created empty first because resize works on an existing file. Growing it
            // without writing gives a file of 1,073,741,824 bytes that takes up hardly any disk
            // space; the other size is the smallest one above the cap.
            folder.write(QStringLiteral("Geluid/goed.wav"), {});
            QVERIFY(QFile(effect).resize(layout == QLatin1String("sparse") ? qint64(1) << 30
                                                                           : MaxSoundBytes + 1));
        }
        const QStringList before = listing(folder.path());

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(LoadSound(folder.path(), QStringLiteral("goed.wav")), QByteArray());
        // Catches a slow read that does end, such as one of the whole gigabyte. A read blocked on
        // the FIFO would not get as far as this line.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(listing(folder.path()), before);
    }

    void unreadableFile() {
        if (geteuid() == 0) QSKIP("root reads any file whatever its mode");
        TestFolder folder(false);
        folder.write(QStringLiteral("Geluid/fout.wav"), pattern(2000));
        // An empty set of permissions clears every mode bit, so that even the owner cannot open
        // the file.
        QFile::setPermissions(folder.file(QStringLiteral("Geluid/fout.wav")),
                              QFileDevice::Permissions());
        QCOMPARE(LoadSound(folder.path(), QStringLiteral("fout.wav")), QByteArray());
    }

    // The effects belong to the program folder, wherever the program was started from.
    void independentOfCurrentDirectory() {
        TestFolder folder(false);
        folder.write(QStringLiteral("Geluid/goed.wav"), pattern(1500));
        // A decoy under the current directory, which must not be the one read.
        QTemporaryDir elsewhere;
        QDir(elsewhere.path()).mkpath(QStringLiteral("Geluid"));
        QFile decoy(elsewhere.filePath(QStringLiteral("Geluid/goed.wav")));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.write("decoy");
        // Closing flushes the decoy to disk, so a wrong lookup would find its five bytes instead
        // of the 1500 expected.
        decoy.close();
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QByteArray image = LoadSound(folder.path(), QStringLiteral("goed.wav"));
        // Restored before the comparison, which returns from the test when it fails.
        QDir::setCurrent(previous);
        QCOMPARE(image, pattern(1500));
    }

private:
    // Lists paths relative to the root, sorted because QDirIterator promises no order. Only names
    // are compared, so changed contents would not show.
    static QStringList listing(const QString& root) {
        QStringList entries;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries << QDir(root).relativeFilePath(it.next());
        entries.sort();
        return entries;
    }
};

QTEST_GUILESS_MAIN(TestEffectFile)
#include "test_effectfile.moc"
