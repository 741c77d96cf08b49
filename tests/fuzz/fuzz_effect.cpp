// Any bytes as Geluid/goed.wav: the loader returns them unchanged, and an image that passes
// the header check loads in the mixer (on SDL's dummy driver) without reading past its end or
// reserving more memory than the fuzzer allows.
#include <SDL.h>
#include <SDL_mixer.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "audio/sdlaudio.h"
#include "audio/waveimage.h"
#include "core/sound/effectfile.h"

namespace {

SdlAudio* audio = nullptr;
QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = new SdlAudio;
    if (!audio->ensureOpen()) std::abort();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kwaffels-fuzz-XXXXXX"));
    QDir(folder->path()).mkpath(QStringLiteral("Geluid"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(folder->filePath(QStringLiteral("Geluid/goed.wav")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    }
    const QByteArray image = LoadSound(folder->path(), QStringLiteral("goed.wav"));
    if (image != bytes) std::abort();
    if (!WaveImage::fitsItsBytes(image)) return 0;
    // An exact copy, so the address sanitizer sees a read one byte past the image.
    const std::unique_ptr<char[]> exact(new char[static_cast<size_t>(image.size())]);
    memcpy(exact.get(), image.constData(), static_cast<size_t>(image.size()));
    SDL_RWops* source = SDL_RWFromConstMem(exact.get(), static_cast<int>(image.size()));
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1)) Mix_FreeChunk(chunk);
    return 0;
}
