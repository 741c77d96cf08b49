#pragma once

#include "audio/sdlaudio.h"
#include "audio/sdleffectplayer.h"
#include "audio/sdlmusicplayer.h"
#include "core/sound/audiobackend.h"

// The SDL2_mixer device and players as one backend, the content of the loadable sound module.
class SdlBackend : public AudioBackend {
public:
    explicit SdlBackend(const QString& soundFont)
        : audio_(soundFont), effects_(audio_), music_(audio_) {}

    bool ensureOpen() override { return audio_.ensureOpen(); }
    EffectPlayer& effects() override { return effects_; }
    MusicPlayer& music() override { return music_; }

private:
    SdlAudio audio_;  // before the players, so it closes after them
    SdlEffectPlayer effects_;
    SdlMusicPlayer music_;
};
