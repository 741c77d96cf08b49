#include "audio/sdleffectplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

#include "audio/sdlaudio.h"
#include "audio/waveimage.h"

namespace {

constexpr Uint32 PollMs = 5;

// The time one device buffer takes to sound: a channel counts as stopped once its last samples
// are mixed, which is that long before they have left the speaker.
Uint32 bufferMs() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0) return 0;
    return static_cast<Uint32>(SdlAudio::BufferFrames * 1000 / frequency);
}

}  // namespace

void SdlEffectPlayer::playSync(const QByteArray& image) {
    if (image.size() > INT_MAX || !WaveImage::fitsItsBytes(image) || !audio_.ensureOpen()) return;
    // The mixer reads the image through a read-only window of exactly its length, so a header
    // that promises more data than the image holds can never make it read past the end.
    SDL_RWops* source = SDL_RWFromConstMem(image.constData(), static_cast<int>(image.size()));
    if (!source) return;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk) return;

    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        // The screen waits by design: the verdict follows the effect, never overlaps it. An
        // effect that runs too long is cut off, so the screen never waits for long.
        const Uint64 start = SDL_GetTicks64();
        while (Mix_Playing(channel)) {
            if (SDL_GetTicks64() - start >= maxWaitMs_) {
                Mix_HaltChannel(channel);
                break;
            }
            SDL_Delay(PollMs);
        }
        SDL_Delay(bufferMs());
    }
    Mix_FreeChunk(chunk);
}
