#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <memory>

#include "audio/sdlaudio.h"
#include "audio/sdleffectplayer.h"
#include "audio/sdlmusicplayer.h"
#include "support/testfolder.h"

namespace {

std::atomic<int> finishedChannels{0};
void SDLCALL channelFinished(int) { ++finishedChannels; }

// Frames with sound in them that the mixer handed to the device. A channel also counts as
// finished when it is cut off, so this is what shows that an effect sounded to its end.
std::atomic<long> soundingFrames{0};
void SDLCALL countSoundingFrames(void*, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    for (int frame = 0; frame < length / 4; ++frame)
        if (samples[2 * frame] != 0 || samples[2 * frame + 1] != 0) ++soundingFrames;
}

void putLE(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM wave of a 440 Hz tone. The header may promise more sample bytes than follow.
QByteArray makeWav(int frames, qint64 declaredDataBytes = -1) {
    constexpr quint32 rate = 22050;
    const quint32 dataBytes = static_cast<quint32>(frames * 2);
    const quint32 declared =
        declaredDataBytes < 0 ? dataBytes : static_cast<quint32>(declaredDataBytes);
    QByteArray wav("RIFF");
    putLE(wav, 36 + declared, 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);  // PCM
    putLE(wav, 1, 2);  // mono
    putLE(wav, rate, 4);
    putLE(wav, rate * 2, 4);  // bytes per second
    putLE(wav, 2, 2);         // block align
    putLE(wav, 16, 2);        // bits per sample
    wav += "data";
    putLE(wav, declared, 4);
    for (int i = 0; i < frames; ++i)
        putLE(wav,
              static_cast<quint16>(static_cast<qint16>(8000 * std::sin(i * 2 * M_PI * 440 / rate))),
              2);
    return wav;
}

// One short note, so a tune that does not loop would end within a fraction of a second.
QByteArray shortMidi() {
    return QByteArray::fromHex(
        "4d546864000000060000000100604d54726b0000000c"
        "00903c6418803c4000ff2f00");
}

// Bytes placed right before a page that cannot be read: a read past their end crashes.
class GuardedBytes {
public:
    explicit GuardedBytes(const QByteArray& bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t pages = (static_cast<size_t>(bytes.size()) + page - 1) / page + 1;
        length_ = pages * page;
        base_ = static_cast<char*>(
            mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        char* guard = base_ + length_ - page;
        mprotect(guard, page, PROT_NONE);
        char* start = guard - bytes.size();
        memcpy(start, bytes.constData(), static_cast<size_t>(bytes.size()));
        view_ = QByteArray::fromRawData(start, bytes.size());
    }
    ~GuardedBytes() { munmap(base_, length_); }
    const QByteArray& bytes() const { return view_; }

private:
    char* base_ = nullptr;
    size_t length_ = 0;
    QByteArray view_;
};

bool hasMusicDecoder(const char* name) {
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i)
        if (qstrcmp(Mix_GetMusicDecoder(i), name) == 0) return true;
    return false;
}

QString shippedTune(const QString& file) {
    return QStringLiteral(KWAFFELS_DATA_DIR "/Geluid/") + file;
}

}  // namespace

class TestSdlAudio : public QObject {
    Q_OBJECT
private slots:
    void init() {
        audio_ = std::make_unique<SdlAudio>();
        QVERIFY(audio_->ensureOpen());
        finishedChannels = 0;
        soundingFrames = 0;
        Mix_ChannelFinished(channelFinished);
        Mix_SetPostMix(countSoundingFrames, nullptr);
    }
    void cleanup() {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_ChannelFinished(nullptr);
        audio_.reset();
    }

    // The device opens at the first sound, when nobody opened it before; asking for the play
    // state or stopping does not open it.
    void playersOpenTheDeviceThemselves() {
        {
            audio_ = std::make_unique<SdlAudio>();
            SdlMusicPlayer music(*audio_);
            music.setFileName(shippedTune(QStringLiteral("cooleys.mid")));
            music.stop();
            QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
            SdlEffectPlayer effects(*audio_);
            effects.playSync(QByteArray());
            QVERIFY(!audio_->isOpen());
            effects.playSync(makeWav(22050 / 10));
            QVERIFY(audio_->isOpen());
        }
        {
            audio_ = std::make_unique<SdlAudio>();
            SdlMusicPlayer music(*audio_);
            music.setFileName(shippedTune(QStringLiteral("cooleys.mid")));
            music.play();
            QVERIFY(audio_->isOpen());
            if (soundfontInstalled()) QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        }
    }

    // The call comes back only once the effect's channel has finished.
    void effectPlaysToItsEnd() {
        SdlEffectPlayer effects(*audio_);
        effects.playSync(makeWav(22050 / 5));
        QCOMPARE(finishedChannels.load(), 1);
        QCOMPARE(Mix_Playing(-1), 0);
        // A fifth of a second makes 6400 frames at the device's 32 kHz; a few fall on zero.
        QVERIFY2(soundingFrames.load() > SdlAudio::Frequency / 5 * 9 / 10,
                 qPrintable(QString::number(soundingFrames.load())));
    }

    void effectsFollowEachOther() {
        SdlEffectPlayer effects(*audio_);
        const QByteArray image = makeWav(22050 / 10);
        effects.playSync(image);
        effects.playSync(image);
        QCOMPARE(finishedChannels.load(), 2);
        QVERIFY2(soundingFrames.load() > SdlAudio::Frequency / 5 * 9 / 10,
                 qPrintable(QString::number(soundingFrames.load())));
        QCOMPARE(Mix_Playing(-1), 0);
    }

    // Images that cannot sound come back at once and start no channel.
    void unplayableImages_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a wave") << QByteArray("this is no sound at all, just some words");
        QTest::newRow("header cut short") << makeWav(2000).left(30);
        QTest::newRow("no samples") << makeWav(0);
        QTest::newRow("data claims one frame more than there is") << makeWav(3000, 2 * 3000 + 2);
        QTest::newRow("data claims 4 GB") << makeWav(3000, 0xFFFFFFF0);
    }
    void unplayableImages() {
        QFETCH(QByteArray, image);
        SdlEffectPlayer effects(*audio_);
        effects.playSync(image);
        QCOMPARE(finishedChannels.load(), 0);
        QCOMPARE(Mix_Playing(-1), 0);
    }

    // Only the image's own bytes are read, whatever its header promises: the page after the
    // image cannot be read, so one byte too far ends the test program.
    void readsNothingPastTheImage_data() {
        QTest::addColumn<qint64>("declared");
        QTest::newRow("promises a megabyte") << qint64(1 << 20);
        QTest::newRow("promises one more frame") << qint64(2 * 3000 + 2);
        QTest::newRow("promises the most there is") << qint64(0xFFFFFFF0);
    }
    void readsNothingPastTheImage() {
        QFETCH(qint64, declared);
        const GuardedBytes guarded(makeWav(3000, declared));
        SdlEffectPlayer effects(*audio_);
        effects.playSync(guarded.bytes());
        QCOMPARE(Mix_Playing(-1), 0);
    }

    // An effect longer than the wait allows is cut off there: the call comes back with the
    // channel stopped, long before the effect would have ended.
    void longEffectIsCutOff() {
        SdlEffectPlayer effects(*audio_, 300);
        effects.playSync(makeWav(22050 * 10));
        QCOMPARE(finishedChannels.load(), 1);
        QCOMPARE(Mix_Playing(-1), 0);
        // Ten seconds would make ten times the device's rate in frames.
        QVERIFY2(soundingFrames.load() > 0 && soundingFrames.load() < 4 * SdlAudio::Frequency,
                 qPrintable(QString::number(soundingFrames.load())));
    }

    void effectLeavesTheMusicPlaying() {
        if (!soundfontInstalled()) QSKIP("the soundfont is not installed");
        SdlMusicPlayer music(*audio_);
        music.setFileName(shippedTune(QStringLiteral("cooleys.mid")));
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        SdlEffectPlayer effects(*audio_);
        effects.playSync(makeWav(22050 / 10));
        QCOMPARE(finishedChannels.load(), 1);
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
    }

    void musicPlaysAndStops() {
        if (!soundfontInstalled()) QSKIP("the soundfont is not installed");
        SdlMusicPlayer music(*audio_);
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
        music.setFileName(shippedTune(QStringLiteral("cooleys.mid")));
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        music.stop();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        music.setFileName(shippedTune(QStringLiteral("duits.mid")));
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
    }

    // The tunes go through FluidSynth with the game's own soundfont, even when the
    // environment points elsewhere.
    void musicUsesFluidSynthAndTheGamesSoundfont() {
        if (!soundfontInstalled()) QSKIP("the soundfont is not installed");
        audio_.reset();
        qputenv("SDL_SOUNDFONTS", "/nonexistent/none.sf2");
        qputenv("SDL_FORCE_SOUNDFONTS", "1");
        audio_ = std::make_unique<SdlAudio>();
        QVERIFY(audio_->ensureOpen());
        SdlMusicPlayer music(*audio_);
        music.setFileName(shippedTune(QStringLiteral("pipeswed.mid")));
        music.play();
        qunsetenv("SDL_SOUNDFONTS");
        qunsetenv("SDL_FORCE_SOUNDFONTS");
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        QVERIFY(hasMusicDecoder("FLUIDSYNTH"));
        QVERIFY(!hasMusicDecoder("TIMIDITY"));
        QVERIFY(!hasMusicDecoder("NATIVEMIDI"));
    }

    // A tune starts again at its end, so the music lasts the whole run.
    void tuneLoops() {
        if (!soundfontInstalled()) QSKIP("the soundfont is not installed");
        TestFolder folder(false);
        folder.write(QStringLiteral("Geluid/kort.mid"), shortMidi());
        SdlMusicPlayer music(*audio_);
        music.setFileName(folder.file(QStringLiteral("Geluid/kort.mid")));
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        SDL_Delay(800);  // more than three times the tune's length
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
    }

    // A tune that cannot be played leaves the music silent and stopped, at once, also when
    // another tune was sounding. Only a regular file of a tune's size is read: a symlink is not
    // followed, a FIFO would block, a device or a huge file fill the memory.
    void badTunes_data() {
        QTest::addColumn<QString>("content");  // empty: no file at all; <...>: a special one
        QTest::addColumn<bool>("wasPlaying");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("missing, after a tune") << QString() << true;
        QTest::newRow("not a tune") << "just words" << false;
        QTest::newRow("not a tune, after a tune") << "just words" << true;
        QTest::newRow("a symlink to a good tune") << "<symlink>" << false;
        QTest::newRow("a symlink to /dev/zero") << "</dev/zero>" << false;
        QTest::newRow("a FIFO") << "<fifo>" << false;
        QTest::newRow("a sparse 1 GB tune") << "<sparse>" << false;
    }
    void badTunes() {
        QFETCH(QString, content);
        QFETCH(bool, wasPlaying);
        TestFolder folder(false);
        const QString tune = folder.file(QStringLiteral("Geluid/slecht.mid"));
        if (content.startsWith(QLatin1Char('<'))) {
            QDir(folder.path()).mkpath(QStringLiteral("Geluid"));
        } else if (!content.isEmpty()) {
            folder.write(QStringLiteral("Geluid/slecht.mid"), content.toUtf8());
        }
        if (content == QLatin1String("<symlink>"))
            QVERIFY(QFile::link(shippedTune(QStringLiteral("ballet.mid")), tune));
        if (content == QLatin1String("</dev/zero>"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), tune));
        if (content == QLatin1String("<fifo>"))
            QCOMPARE(::mkfifo(QFile::encodeName(tune).constData(), 0666), 0);
        if (content == QLatin1String("<sparse>")) {
            folder.write(QStringLiteral("Geluid/slecht.mid"), shortMidi());
            QVERIFY(QFile(tune).resize(qint64(1) << 30));
        }
        SdlMusicPlayer music(*audio_);
        if (wasPlaying) {
            if (!soundfontInstalled()) QSKIP("the soundfont is not installed");
            music.setFileName(shippedTune(QStringLiteral("ballet.mid")));
            music.play();
            QCOMPARE(music.playState(), MusicPlayer::PlayState::Playing);
        }
        QElapsedTimer clock;
        clock.start();
        music.setFileName(tune);
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
        music.play();
        QCOMPARE(music.playState(), MusicPlayer::PlayState::Stopped);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // Without a usable device the run goes on, silently, on the dummy driver.
    void fallsBackToTheDummyDriver() {
        audio_.reset();
        const QByteArray previous = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "nosuchdriver");
        audio_ = std::make_unique<SdlAudio>();
        QVERIFY(audio_->ensureOpen());
        qputenv("SDL_AUDIODRIVER", previous);
        QCOMPARE(audio_->driverName(), QStringLiteral("dummy"));
        Mix_ChannelFinished(channelFinished);
        SdlEffectPlayer effects(*audio_);
        effects.playSync(makeWav(22050 / 10));
        QCOMPARE(finishedChannels.load(), 1);
    }

private:
    static bool soundfontInstalled() { return QFile::exists(QStringLiteral(KWAFFELS_SOUNDFONT)); }

    std::unique_ptr<SdlAudio> audio_;
};

QTEST_GUILESS_MAIN(TestSdlAudio)
#include "test_sdlaudio.moc"
