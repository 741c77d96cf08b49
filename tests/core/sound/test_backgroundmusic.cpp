/*
 * Runs BackgroundMusic against a RecordingMusic that keeps the calls it gets, its state and its
 * file name, so each test can compare the exact order of player calls. Constructing the music
 * already makes calls, so a test of a later step first clears the list and, where it matters, sets
 * the state by hand. Expected paths depend on the current directory, because the tunes are looked
 * up there first.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/sound/backgroundmusic.h"
#include "support/recordingaudio.h"
#include "support/testfolder.h"

namespace {

using PlayState = MusicPlayer::PlayState;

// The current directory is read at the moment of the call, so the path matches only while that
// directory is still the one in which the music looked up its tune.
QString tune(const QString& file) {
    return QDir::currentPath() + QStringLiteral("/Geluid/") + file;
}

// A change of file as the player records it: the word "file", a space and the full path.
QString fileCall(const QString& file) { return QStringLiteral("file ") + tune(file); }

}  // namespace

// QTest columns and QFETCH need PlayState as a metatype. The macro has to stand outside the
// unnamed namespace and before the first column of this type.
Q_DECLARE_METATYPE(MusicPlayer::PlayState)

class TestBackgroundMusic : public QObject {
    Q_OBJECT
private slots:
    // Creating the music starts the opening tune and passes through stop and play again.
    void startsTheOpeningTune() {
        // Declared before the music, so destroyed after it: the music may still call stop on the
        // player from its destructor.
        RecordingMusic player;
        BackgroundMusic music(&player);
        QCOMPARE(player.calls,
                 QStringList({fileCall(QStringLiteral("cooleys.mid")), "play", "stop", "play"}));
        QCOMPARE(player.state, PlayState::Playing);
        // The opening tune cooleys.mid is number 8 in the table of playChosenTune, yet the chosen
        // number starts at 7. What plays and what is chosen are separate until playChosenTune is
        // called.
        QCOMPARE(music.chosenTune(), 7);
    }

    // The tunes are looked up under the current directory first, then in the program folder:
    // started from a desktop menu, the current directory is the home folder.
    void tunesFollowTheCurrentDirectory_data() {
        QTest::addColumn<bool>("tunesInCurrent");
        QTest::newRow("current directory holds the tunes") << true;
        QTest::newRow("current directory without tunes: the program folder's") << false;
    }
    void tunesFollowTheCurrentDirectory() {
        QFETCH(bool, tunesInCurrent);
        TestFolder program;
        QTemporaryDir elsewhere;
        if (tunesInCurrent) {
            // QFile::copy does not create folders, so Geluid has to exist before the tunes are
            // copied into it.
            QDir().mkpath(QDir(elsewhere.path()).filePath(QStringLiteral("Geluid")));
            for (const QString tune : {QStringLiteral("cooleys.mid"), QStringLiteral("ballet.mid")})
                QVERIFY(
                    QFile::copy(program.file(QStringLiteral("Geluid/") + tune),
                                QDir(elsewhere.path()).filePath(QStringLiteral("Geluid/") + tune)));
        }
        const QString found = tunesInCurrent ? elsewhere.path() : program.path();
        const QString previous = QDir::currentPath();
        // This has to come before the music is constructed, since the constructor already looks up
        // the opening tune.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        RecordingMusic player;
        BackgroundMusic music(&player, program.path());
        music.setChosenTune(2);
        music.playChosenTune();
        // The current directory belongs to the whole process. It is put back before the
        // comparisons because a failing QCOMPARE returns at once, which would leave the later
        // tests in a folder that is about to be removed.
        QDir::setCurrent(previous);
        // The first call comes from the constructor and fileName from playChosenTune, so both
        // lookups are checked.
        QCOMPARE(player.calls.first(),
                 QStringLiteral("file ") + QDir(found).filePath("Geluid/cooleys.mid"));
        QCOMPARE(player.fileName, QDir(found).filePath("Geluid/ballet.mid"));
    }

    void toggle_data() {
        QTest::addColumn<PlayState>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<PlayState>("after");
        QTest::newRow("playing: stop")
            << PlayState::Playing << QStringList{"stop"} << PlayState::Stopped;
        QTest::newRow("stopped: play")
            << PlayState::Stopped << QStringList{"play"} << PlayState::Playing;
        QTest::newRow("paused: nothing") << PlayState::Paused << QStringList{} << PlayState::Paused;
        // The casts make values outside the three named states. They have to leave the player
        // alone, so toggle may not treat everything that is not playing as stopped.
        QTest::newRow("a state the game does not know: nothing")
            << static_cast<PlayState>(3) << QStringList{} << static_cast<PlayState>(3);
        QTest::newRow("a negative state: nothing")
            << static_cast<PlayState>(-1) << QStringList{} << static_cast<PlayState>(-1);
    }
    void toggle() {
        QFETCH(PlayState, state);
        QFETCH(QStringList, calls);
        QFETCH(PlayState, after);
        RecordingMusic player;
        BackgroundMusic music(&player);
        // Drops the four calls of the constructor, which also left the player in Playing; the
        // state under test is set after that.
        player.calls.clear();
        player.state = state;
        music.toggle();
        QCOMPARE(player.calls, calls);
        QCOMPARE(player.state, after);
    }

    void playChosenTune_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");  // empty: the file name stays as it was
        QTest::newRow("1") << 1 << "wilucome.mid";
        QTest::newRow("2") << 2 << "ballet.mid";
        QTest::newRow("3") << 3 << "highreel.mid";
        QTest::newRow("4") << 4 << "furelise2.mid";
        QTest::newRow("5") << 5 << "duits.mid";
        QTest::newRow("6") << 6 << "singingrain.mid";
        QTest::newRow("7") << 7 << "pipeswed.mid";
        QTest::newRow("8, the opening tune") << 8 << "cooleys.mid";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("9") << 9 << "";
        QTest::newRow("negative") << -5 << "";
    }
    void playChosenTune() {
        QFETCH(int, number);
        QFETCH(QString, file);
        RecordingMusic player;
        BackgroundMusic music(&player);
        player.calls.clear();
        music.setChosenTune(number);
        music.playChosenTune();
        // A number outside 1 to 8 still stops and plays but sets no file. For 9 the calls are stop
        // and play, and fileName is still the cooleys.mid of the constructor, so the opening tune
        // starts again.
        QStringList expected{"stop"};
        if (!file.isEmpty()) expected << fileCall(file);
        expected << "play";
        QCOMPARE(player.calls, expected);
        QCOMPARE(player.fileName, tune(file.isEmpty() ? QStringLiteral("cooleys.mid") : file));
        QCOMPARE(player.state, PlayState::Playing);
    }

    // The end of the music stops a tune that plays, and only then.
    void endStopsAPlayingTune_data() {
        QTest::addColumn<PlayState>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("playing") << PlayState::Playing << QStringList{"stop"};
        QTest::newRow("stopped") << PlayState::Stopped << QStringList{};
        QTest::newRow("paused") << PlayState::Paused << QStringList{};
    }
    void endStopsAPlayingTune() {
        QFETCH(PlayState, state);
        QFETCH(QStringList, calls);
        RecordingMusic player;
        // Held by pointer so that the test decides when the destructor runs, at reset, while the
        // player lives on to be inspected.
        auto music = std::make_unique<BackgroundMusic>(&player);
        player.calls.clear();
        player.state = state;
        music.reset();
        QCOMPARE(player.calls, calls);
    }

    // Without a player (no sound at all) every step is silently skipped.
    void withoutAPlayer() {
        BackgroundMusic music(nullptr);
        music.toggle();
        music.setChosenTune(3);
        music.playChosenTune();
        // The number is kept even when there is no player to play it.
        QCOMPARE(music.chosenTune(), 3);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBackgroundMusic)
#include "test_backgroundmusic.moc"
