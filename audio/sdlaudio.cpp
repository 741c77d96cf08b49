#include "audio/sdlaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "core/base/startupmarks.h"

namespace {

constexpr int Channels = 2;

// The MIDI backend is pinned to FluidSynth with the soundfont shipped beside the game, so the
// tunes sound the same whatever other MIDI set-up the machine has.
void pinMidiBackend(const char* soundFont) {
    SDL_SetHintWithPriority("SDL_MIXER_DISABLE_TIMIDITY", "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority("SDL_MIXER_DISABLE_NATIVEMIDI", "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority("SDL_FORCE_SOUNDFONTS", "0", SDL_HINT_OVERRIDE);
    Mix_SetSoundFonts(soundFont);
}

}  // namespace

bool SdlAudio::ensureOpen() {
    if (tried_) return open_;
    tried_ = true;
    // Audio brings SDL's event layer along, which would otherwise take over SIGINT and SIGTERM
    // and leave the program deaf to them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    pinMidiBackend(soundFont_.constData());
    Mix_Init(MIX_INIT_MID);
    // The driver SDL picks itself first; when that gives no device, the dummy driver, which
    // swallows the sound but keeps the timing, so effects still take their time.
    open_ = openWith(nullptr) || openWith("dummy");
    StartupMarks::mark("audio device open");
    return open_;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (tried_) Mix_Quit();
}

bool SdlAudio::openWith(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, BufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = QString::fromUtf8(name ? name : "");
    return true;
}
