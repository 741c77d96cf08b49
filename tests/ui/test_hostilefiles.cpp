// The whole game, offscreen, with files in its folders that once froze it or filled its memory:
// FIFOs, symlinks to /dev/zero, sparse giant files and a picture that claims a billion pixels.
// The game must go on within a few seconds of its time on sound files, showing nothing or
// silence in their place, and say what happened to the top 10.
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/screens.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "ui/common/uifont.h"
#include "ui/help/frmhelp.h"
#include "ui/main/clickableimage.h"
#include "ui/main/frmkwaffels.h"

namespace {

// More than a fault that freezes the game for seconds needs to show; added to the game's own
// time for the same steps on sound files.
constexpr qint64 AnswerMs = 3000;
// A fault that blocks for good: the test run ends there rather than hang.
constexpr int FrozenSeconds = 120;

const QByteArray Outside = "the user's own notes\n";

// Ends the test program when a case has not come back long after any limit.
class Watchdog {
public:
    explicit Watchdog(const QString& what) : what_(what.toLocal8Bit()) {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(FrozenSeconds),
                                [this] { return over_; })) {
                fprintf(stderr, "FAIL: the game froze: %s\n", what_.constData());
                std::_Exit(1);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    QByteArray what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray be32(quint32 value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (24 - 8 * i));
    return out;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

// A PNG whose header claims 30000 x 30000 pixels over a few kilobytes of data: decoded, it
// would take gigabytes and many seconds.
QByteArray pictureBomb() {
    const QByteArray header = be32(30000) + be32(30000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray rows = qCompress(QByteArray(64 * 1024, '\0')).mid(4);  // zlib data
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", rows) +
           pngChunk("IEND", {});
}

}  // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

    struct Game : GameFixture {
        std::unique_ptr<Screens> screens;
        Game() { dialogs.inputAnswers = {QStringLiteral("Daan")}; }
        void startUp() {
            screens = std::make_unique<Screens>(services);
            screens->start();
            screens->startUp();
        }
        MainControls controls() const { return MainControls(screens->main()); }
        // One exercise answered, whatever the answer: the top 10 is written after each.
        void answer() const {
            const MainControls c = controls();
            c.cmdStarten->click();
            c.cmdOperand[0]->click();
            c.cmdGetal[0]->click();
            c.cmdControle->click();
        }
        void openHelp() const { controls().imgHelp->clicked(); }
    };

    // Places `fault` at the files named in `files` under the program folder.
    static void layOut(const Game& g, const QString& fault, const QStringList& files) {
        g.folder.write(QStringLiteral("notes.txt"), Outside);
        for (const QString& relative : files) {
            const QString path = g.folder.file(relative);
            QFile::remove(path);
            const QByteArray native = QFile::encodeName(path);
            if (fault == QLatin1String("fifo")) QCOMPARE(::mkfifo(native.constData(), 0666), 0);
            if (fault == QLatin1String("/dev/zero")) QVERIFY(QFile::link(fault, path));
            if (fault == QLatin1String("symlink"))
                QVERIFY(QFile::link(g.folder.file(QStringLiteral("notes.txt")), path));
            if (fault == QLatin1String("sparse")) {
                g.folder.write(relative, {});
                QVERIFY(QFile(path).resize(qint64(1) << 31));
            }
            if (fault == QLatin1String("bomb")) g.folder.write(relative, pictureBomb());
        }
    }

    // The steps of a case, timed.
    static qint64 play(Game& g, const QString& step) {
        QElapsedTimer clock;
        clock.start();
        g.startUp();
        if (step == QLatin1String("answer")) g.answer();
        if (step == QLatin1String("help")) g.openHelp();
        return clock.elapsed();
    }

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("step");  // after the start: "answer", "help" or nothing
        QTest::addColumn<QString>("said");  // the box about the top 10, if any
        const QStringList welcome{"Beeld/kwaffels1.jpg", "Beeld/kwaffels2.jpg",
                                  "Beeld/kwaffels3.jpg", "Beeld/kwaffels4.jpg",
                                  "Beeld/kwaffels5.jpg", "Beeld/kwaffels6.jpg"};
        QStringList pictures = welcome;
        for (int n = 1; n <= 8; ++n) pictures << QStringLiteral("Beeld/kwaffel%1.jpg").arg(n);
        const QString table = QStringLiteral("Data/scores1.dat");
        const QString notAFile = QStringLiteral(
            "Je score kon niet bewaard worden: de top 10 is geen gewoon bestand.\r\n"
            "De top 10 blijft zoals hij was.");
        QTest::newRow("FIFO as an effect")
            << "fifo" << QStringList{"Geluid/goed.wav"} << "answer" << QString();
        QTest::newRow("effect linked to /dev/zero")
            << "/dev/zero" << QStringList{"Geluid/fout.wav"} << "answer" << QString();
        QTest::newRow("sparse 2 GB effects")
            << "sparse" << QStringList{"Geluid/goed.wav", "Geluid/fout.wav"} << "answer"
            << QString();
        QTest::newRow("FIFOs as the welcome pictures") << "fifo" << welcome << "" << QString();
        QTest::newRow("symlinked pictures") << "symlink" << pictures << "answer" << QString();
        QTest::newRow("picture bombs") << "bomb" << pictures << "answer" << QString();
        QTest::newRow("help text linked to /dev/zero")
            << "/dev/zero" << QStringList{"Data/Help.txt"} << "help" << QString();
        QTest::newRow("FIFO as the help text")
            << "fifo" << QStringList{"Data/Help.txt"} << "help" << QString();
        QTest::newRow("sparse 2 GB help text")
            << "sparse" << QStringList{"Data/Help.txt"} << "help" << QString();
        QTest::newRow("symlinked table") << "symlink" << QStringList{table} << "answer" << notAFile;
        QTest::newRow("FIFO as the table") << "fifo" << QStringList{table} << "answer" << notAFile;
        QTest::newRow("sparse 2 GB table")
            << "sparse" << QStringList{table} << "answer"
            << QStringLiteral(
                   "Je score kon niet bewaard worden: het bestand van de top 10 is te groot.\r\n"
                   "De top 10 blijft zoals hij was.");
    }
    void faults() {
        QFETCH(QString, fault);
        QFETCH(QStringList, files);
        QFETCH(QString, step);
        QFETCH(QString, said);
        const Watchdog watchdog(QString::fromLatin1(QTest::currentDataTag()));
        qint64 usual = 0;
        {
            Game sound;
            usual = play(sound, step);
        }
        Game g;
        layOut(g, fault, files);
        // What happened goes to the log as well, in full.
        if (!said.isEmpty())
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^De score is niet bewaard: ")));
        const qint64 took = play(g, step);
        QVERIFY2(took < usual + AnswerMs,
                 qPrintable(QStringLiteral("%1 ms, %2 ms on sound files").arg(took).arg(usual)));

        // What stood in the place of the data counts as missing: silence, no picture, no text.
        const bool bothEffects = files.contains(QStringLiteral("Geluid/goed.wav")) &&
                                 files.contains(QStringLiteral("Geluid/fout.wav"));
        if (files.filter(QStringLiteral("Geluid/")).size() > 0) {
            QCOMPARE(g.effects.played.size(), 1);
            const QByteArray& played = g.effects.played.first();
            QVERIFY(played.isEmpty() || (!bothEffects && played.startsWith("RIFF")));
        }
        if (files.contains(QStringLiteral("Beeld/kwaffels1.jpg")))
            QVERIFY(g.controls().img01->shownImage().isNull());
        if (step == QLatin1String("help")) {
            QVERIFY(g.screens->help());
            QVERIFY(g.screens->help()->helpLines().isEmpty());
        }
        // The player hears once what happened to the top 10, after the verdict.
        QStringList boxes;
        for (const ScriptedDialogs::Box& box : g.dialogs.shown)
            if (box.kind == ScriptedDialogs::Kind::Message) boxes << box.text;
        QCOMPARE(boxes.size(),
                 (step == QLatin1String("answer") ? 1 : 0) + (said.isEmpty() ? 0 : 1));
        if (!said.isEmpty()) QCOMPARE(boxes.last(), said);
        // Nothing outside the game's own files was touched.
        QCOMPARE(g.folder.read(QStringLiteral("notes.txt")), Outside);
    }
};

QTEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
