#pragma once

#include <QString>

#include "core/sound/audioout.h"

// The sound of a run behind one object: the device and the two players on it. The SDL
// implementation is a module of its own (audio/sdlbackend.cpp) that the program loads once its
// first window shows (app/audiomodule.h), so that none of the sound libraries is loaded before.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Opens the device at the first call; whether the mixer is open.
    virtual bool ensureOpen() = 0;
    virtual EffectPlayer& effects() = 0;
    virtual MusicPlayer& music() = 0;
};

// The module's one entry point: a backend playing the music with the given soundfont.
using CreateAudioBackend = AudioBackend* (*)(const QString& soundFont);
inline constexpr char CreateAudioBackendName[] = "kwaffelsCreateAudioBackend";
