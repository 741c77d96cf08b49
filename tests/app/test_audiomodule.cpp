#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/audiomodule.h"
#include "support/testfolder.h"

namespace {

// Whether a library whose file name contains `name` is mapped into this process.
bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains(name);
}

}  // namespace

// The program's sound comes from a module loaded after the launch. This test program links no
// SDL of its own, so what is mapped shows what the module brought.
class TestAudioModule : public QObject {
    Q_OBJECT
private slots:
    void soundLibrariesComeOnlyWithTheModule() {
        TestFolder folder;
        QVERIFY(!mapped("libSDL2_mixer"));
        AudioModule audio(QStringLiteral(KWAFFELS_AUDIO_MODULE),
                          folder.file(QStringLiteral("none.sf2")));
        QVERIFY(!mapped("libSDL2_mixer"));
        QVERIFY(!audio.isLoaded());

        audio.open();
        QVERIFY2(audio.isLoaded(), qPrintable(audio.loadError()));
        QVERIFY(mapped("libSDL2_mixer"));
        // The module's players: an effect plays and returns, a tune plays with the soundfont
        // given, and a missing tune stays silent.
        audio.playSync(folder.read(QStringLiteral("Geluid/goed.wav")));
        audio.setFileName(folder.file(QStringLiteral("Geluid/none.mid")));
        audio.play();
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Stopped);
    }

    void musicPlaysWithTheSoundfontGiven() {
        if (!QFile::exists(QStringLiteral(KWAFFELS_SOUNDFONT))) QSKIP("no soundfont installed");
        TestFolder folder;
        AudioModule audio(QStringLiteral(KWAFFELS_AUDIO_MODULE),
                          QStringLiteral(KWAFFELS_SOUNDFONT));
        audio.setFileName(folder.file(QStringLiteral("Geluid/wilucome.mid")));
        audio.play();
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Playing);
        audio.stop();
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Stopped);
    }

    // The first call of a player loads the module when open() has not come yet.
    void firstSoundLoadsTheModule() {
        AudioModule audio(QStringLiteral(KWAFFELS_AUDIO_MODULE), QString());
        audio.stop();
        QVERIFY(audio.isLoaded());
    }

    // Without a usable module the run is silent, and the music holder still sees its state.
    void missingModuleIsSilent_data() {
        QTest::addColumn<QString>("content");  // of the file given as the module; none: no file
        QTest::newRow("no file") << QString();
        QTest::newRow("not a library") << QStringLiteral("not a library");
    }
    void missingModuleIsSilent() {
        QFETCH(QString, content);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("kwaffels-sdlaudio.so"));
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        AudioModule audio(path, QString());
        audio.open();
        QVERIFY(!audio.isLoaded());
        QVERIFY(!audio.loadError().isEmpty());
        audio.playSync(QByteArray("RIFF"));
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Stopped);
        audio.play();
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Playing);
        audio.stop();
        QCOMPARE(audio.playState(), MusicPlayer::PlayState::Stopped);
    }

    void noModuleAtAll() {
        AudioModule audio{QString(), QString()};
        audio.open();
        QVERIFY(!audio.isLoaded());
        QVERIFY(!audio.loadError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAudioModule)
#include "test_audiomodule.moc"
