/*
 * Checks how the bytes of a help text become a list of lines: split at CR LF, CR or LF, decoded as
 * UTF-8 or else as Windows-1252, and held to limits on line length and line count. The tables for
 * splitting and cutting go through both HelpFile::lines, which takes bytes, and HelpFile::read,
 * which takes a path, so the two must agree. HelpFile::read answers with an optional: an empty
 * list for an empty file, no value for a file that is missing or refused. EndlessLine goes
 * straight into ReadLimitedLines to show that reading stops without an end of input.
 */
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QtTest>

#include "core/screentext/helpfile.h"
#include "core/files/limitedlines.h"
#include "support/testfolder.h"

namespace {

// A device that gives 'a' for ever, like a line that never ends.
class EndlessLine : public QIODevice {
public:
    // Bytes handed out so far; endlessLineStopsTheReader holds this against the reader's budget.
    qint64 given = 0;
    bool isSequential() const override { return true; }

protected:
    // Fills the whole request and never reports an end, so only the caller's own limit can stop
    // the reading.
    qint64 readData(char* data, qint64 max) override {
        memset(data, 'a', size_t(max));
        given += max;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Every line is closed by CR LF, so a tail added behind the result starts a line of its own.
QByteArray numberedLines(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) bytes += "regel " + QByteArray::number(i) + "\r\n";
    return bytes;
}

}  // namespace

class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    // A line end closes a line and does not open a new one: "een\ntwee\n" is two lines, and a lone
    // CR LF is one empty line.
    void lines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one line without line end") << QByteArray("Hallo") << QStringList{"Hallo"};
        QTest::newRow("one line with CR LF") << QByteArray("Hallo\r\n") << QStringList{"Hallo"};
        QTest::newRow("CR LF") << QByteArray("een\r\ntwee\r\ndrie")
                               << QStringList{"een", "twee", "drie"};
        QTest::newRow("CR alone") << QByteArray("een\rtwee\r") << QStringList{"een", "twee"};
        QTest::newRow("LF alone") << QByteArray("een\ntwee\n") << QStringList{"een", "twee"};
        QTest::newRow("empty lines kept")
            << QByteArray("een\r\n\r\n\r\ntwee\r\n") << QStringList{"een", "", "", "twee"};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
        // The first CR ends "een"; the CR LF behind it is a single line end and closes an empty
        // line.
        QTest::newRow("CR before CR LF")
            << QByteArray("een\r\r\ntwee") << QStringList{"een", "", "twee"};
        QTest::newRow("LF CR is two line ends")
            << QByteArray("een\n\rtwee") << QStringList{"een", "", "twee"};
        QTest::newRow("blanks kept") << QByteArray("  45,6  ?  \r\n") << QStringList{"  45,6  ?  "};
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac")
                               << QStringList{u"Café €"_qs};
        // The literal is broken after \xef because a hex escape takes in every hex digit that
        // follows: "\xefef" would be one escape, too large for a char.
        QTest::newRow("Windows-1252") << QByteArray(
                                             "Caf\xe9 \x80 \x93ja\x94\r\nna\xef"
                                             "ef")
                                      << QStringList{u"Café € \u201cja\u201d"_qs, u"naïef"_qs};
        // One encoding holds for the whole text. The lone \xc3 at the end is not valid UTF-8, so
        // the \xc3\xa9 in the first line, valid by itself, is read as two Windows-1252 characters
        // as well.
        QTest::newRow("UTF-8 cut short at the end is Windows-1252")
            << QByteArray("Caf\xc3\xa9\r\nna\xc3") << QStringList{u"CafÃ©"_qs, u"naÃ"_qs};
        // In UTF-8 \xeb announces two more bytes; the CR or LF behind it must still count as a
        // line end and not be swallowed.
        QTest::newRow("Windows-1252 line ends")
            << QByteArray("\xeb\r\xeb\n") << QStringList{u"ë"_qs, u"ë"_qs};
    }
    void lines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(HelpFile::lines(bytes), lines);
    }

    // Reading from a file splits the lines the same way.
    void readSplitsTheSame_data() { lines_data(); }
    void readSplitsTheSame() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestFolder folder(false);
        folder.write(QStringLiteral("Data/Help.txt"), bytes);
        // Comparing with a filled optional makes the "empty" row demand an empty list, not a
        // missing value.
        QCOMPARE(HelpFile::read(HelpFile::path(folder.path())), std::optional(lines));
    }

    // A runaway line is cut to MaxLineLength units, never inside a character, and the lines
    // after it are still read.
    void overlongLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("kept");
        const QString a299(299, u'a');
        QTest::newRow("exactly the limit") << QByteArray(300, 'x') << QString(300, u'x');
        QTest::newRow("one over") << QByteArray(301, 'x') << QString(300, u'x');
        QTest::newRow("a megabyte") << QByteArray(1 << 20, 'x') << QString(300, u'x');
        // The single x puts each two-byte é at an odd offset, so a cut after an even number of
        // bytes would split one and leave invalid UTF-8.
        QTest::newRow("UTF-8 stays UTF-8")
            << (u'x' + QString(5000, u'\u00e9')).toUtf8() << u'x' + QString(299, u'\u00e9');
        QTest::newRow("Windows-1252") << QByteArray(5000, '\xe9') << QString(300, u'\u00e9');
        // The first emoji takes UTF-16 units 300 and 301. Cutting at 300 would leave half a
        // surrogate pair, so the line ends at 299.
        QTest::newRow("emoji not split") << (a299 + u"\U0001F600\U0001F600"_qs).toUtf8() << a299;
        // The e is unit 300 and its combining accent unit 301; both go, since keeping the e alone
        // would change the letter.
        QTest::newRow("accent stays with its letter") << (a299 + u"e\u0301bbb"_qs).toUtf8() << a299;
    }
    void overlongLines() {
        QFETCH(QByteArray, line);
        QFETCH(QString, kept);
        // The short lines around it show that the cut-off rest is dropped and does not turn up as
        // extra lines.
        const QByteArray bytes = "voor\r\n" + line + "\r\nna\r\n";
        const QStringList expected{QStringLiteral("voor"), kept, QStringLiteral("na")};
        QCOMPARE(HelpFile::lines(bytes), expected);
        TestFolder folder(false);
        folder.write(QStringLiteral("Data/Help.txt"), bytes);
        QCOMPARE(HelpFile::read(HelpFile::path(folder.path())), std::optional(expected));
    }

    void atMost3000Lines_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("3000") << 3000 << QByteArray();
        QTest::newRow("3001") << 3001 << QByteArray();
        QTest::newRow("3001, last without line end") << 3000 << QByteArray("regel 3001");
        QTest::newRow("far more") << 5000 << QByteArray();
    }
    void atMost3000Lines() {
        QFETCH(int, count);
        QFETCH(QByteArray, tail);
        const QStringList lines = HelpFile::lines(numberedLines(count) + tail);
        QCOMPARE(lines.size(), HelpFile::Capacity);
        QCOMPARE(lines.first(), QStringLiteral("regel 1"));
        QCOMPARE(lines.last(), QStringLiteral("regel 3000"));
    }

    void readFromTheProgramFolder() {
        TestFolder folder(false);
        folder.write(QStringLiteral("Data/Help.txt"), "een\r\ntwee\r\n");
        const auto lines = HelpFile::read(HelpFile::path(folder.path()));
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, (QStringList{"een", "twee"}));
    }

    void emptyFileIsReadable() {
        TestFolder folder(false);
        folder.write(QStringLiteral("Data/Help.txt"), QByteArray());
        const auto lines = HelpFile::read(HelpFile::path(folder.path()));
        QVERIFY(lines.has_value());
        QVERIFY(lines->isEmpty());
    }

    // No help text, at once: the roll then stays empty. A symlink is not followed (it could
    // lead to /dev/zero, which never ends), a FIFO never opened, a huge file never read.
    void missingOrUnreadable_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("no read permission") << "locked";
        QTest::newRow("a symlink to /dev/zero") << "/dev/zero";
        QTest::newRow("a symlink to a text") << "symlink";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a sparse file over the cap") << "sparse";
    }
    void missingOrUnreadable() {
        QFETCH(QString, what);
        TestFolder folder(false);
        const QString path = HelpFile::path(folder.path());
        // The folder exists in every case, so a refusal comes from what stands at the path itself.
        QDir().mkpath(folder.file(QStringLiteral("Data")));
        if (what == u"folder") QDir().mkpath(path);
        if (what == u"/dev/zero") QVERIFY(QFile::link(what, path));
        if (what == u"symlink") {
            folder.write(QStringLiteral("text.txt"), "een\r\n");
            QVERIFY(QFile::link(folder.file(QStringLiteral("text.txt")), path));
        }
        // Opening a FIFO for reading waits for a writer, and there is none here: a reader that
        // opened it would hang the test.
        if (what == u"fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        if (what == u"sparse") {
            folder.write(QStringLiteral("Data/Help.txt"), {});
            // One byte over the cap is the smallest size that must be refused. Growing the file by
            // resize avoids writing that many bytes.
            QVERIFY(QFile(path).resize(HelpFile::MaxFileBytes + 1));
        }
        if (what == u"locked") {
            folder.write(QStringLiteral("Data/Help.txt"), "een\r\n");
            // Leaves no read permission. An account such as root can read the file all the same,
            // and then the case proves nothing and is skipped.
            QFile(path).setPermissions(QFileDevice::WriteOwner);
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with rights to read anything");
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!HelpFile::read(path).has_value());
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // A line that never ends (a device, a file that keeps growing) is cut at its cap, and the
    // reading stops within the bytes a full text of full lines would take.
    void endlessLineStopsTheReader() {
        EndlessLine endless;
        // Unbuffered, so that QIODevice does not read ahead and given counts what the reader
        // itself asked for.
        QVERIFY(endless.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const QByteArray text = ReadLimitedLines(endless, 10, 100);
        QCOMPARE(text, QByteArray(100, 'a') + '\n');
        // Ten lines of 100 bytes, each with two more for CR LF: 1020 bytes at most, although only
        // one line comes out.
        QVERIFY(endless.given <= 10 * 102);
    }

    void shippedHelpText() {
        TestFolder folder;
        const auto lines = HelpFile::read(HelpFile::path(folder.path()));
        QVERIFY(lines.has_value());
        QVERIFY(lines->size() > 10);
        QCOMPARE(lines->first(), QStringLiteral("Welkom bij KWAFFELS!"));
        for (const QString& line : *lines) QVERIFY(!line.contains(u'\r') && !line.contains(u'\n'));
    }
};

QTEST_GUILESS_MAIN(TestHelpFile)
#include "test_helpfile.moc"
