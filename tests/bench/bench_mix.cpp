// Renders what the game sends to the speaker, through its own players, into SDL's disk driver:
// each effect alone, and each tune for a while with the effects played over it now and then.
// Run by tests/bench/measure_mix.sh, which measures loudness, peaks and clipping in the files.
//
// Usage: bench_mix <Geluid folder> <output folder> <seconds of music per tune> [tune...]
// Every scenario gets its own device and its own file <output>/<name>.raw (32 kHz, stereo,
// signed 16-bit). Prints one line per mark: "<name> <what> <byte offset in the file>".
// SDL_DISKAUDIODELAY=0 in the environment renders faster than real time.
#include <SDL.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "audio/sdlaudio.h"
#include "audio/sdleffectplayer.h"
#include "audio/sdlmusicplayer.h"

namespace {

constexpr qint64 BytesPerSecond = SdlAudio::Frequency * 2 * 2;
constexpr int EffectsPerTune = 8;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until the device has written `seconds` more of sound to `file`.
qint64 waitForSound(const QString& file, double seconds) {
    const qint64 until = QFileInfo(file).size() + qint64(seconds * BytesPerSecond);
    qint64 size = 0;
    while ((size = QFileInfo(file).size()) < until) SDL_Delay(2);
    return size;
}

void mark(const QString& name, const char* what, const QString& file) {
    std::printf("%s %s %lld\n", qPrintable(name), what, QFileInfo(file).size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: bench_mix <Geluid folder> <output folder> <seconds> [tune...]\n");
        return 2;
    }
    const QString sounds = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const double seconds = std::atof(argv[3]);
    QStringList tunes;
    for (int i = 4; i < argc; ++i) tunes << QString::fromLocal8Bit(argv[i]);
    if (tunes.isEmpty())
        tunes = {"cooleys",   "wilucome", "highreel", "pipeswed",
                 "furelise2", "duits",    "ballet",   "singingrain"};
    const QByteArray effects[] = {readAll(sounds + "/goed.wav"), readAll(sounds + "/fout.wav")};
    const char* effectNames[] = {"goed", "fout"};

    auto scenario = [&](const QString& name, auto&& play) {
        const QString file = out + "/" + name + ".raw";
        QFile::remove(file);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        SdlAudio audio;
        audio.ensureOpen();
        play(audio, file);
    };

    for (int e = 0; e < 2; ++e) {
        scenario(effectNames[e], [&](SdlAudio& audio, const QString& file) {
            SdlEffectPlayer player(audio);
            waitForSound(file, 0.2);
            mark(effectNames[e], "effect", file);
            player.playSync(effects[e]);
            mark(effectNames[e], "end", file);
            waitForSound(file, 0.2);
        });
    }
    for (const QString& tune : tunes) {
        scenario(tune, [&](SdlAudio& audio, const QString& file) {
            SdlMusicPlayer music(audio);
            SdlEffectPlayer player(audio);
            music.setFileName(sounds + "/" + tune + ".mid");
            music.play();
            mark(tune, "music", file);
            waitForSound(file, seconds);
            mark(tune, "effects", file);
            for (int k = 0; k < EffectsPerTune; ++k) {
                mark(tune, effectNames[k % 2], file);
                player.playSync(effects[k % 2]);
                mark(tune, "end", file);
                // Uneven gaps, so the effects meet different moments of the tune.
                waitForSound(file, 0.7 + 0.37 * k);
            }
            music.stop();
        });
    }
    return 0;
}
