#pragma once

#include "platform/audioout.h"

// Plays a sound image through the mixer and waits on the calling thread until it has sounded.
// The music goes on meanwhile on its own channel. Needs an open SdlAudio; without one it is
// silent and returns at once.
class SdlEffectPlayer : public EffectPlayer {
public:
    void playSync(const QByteArray& image) override;
};
