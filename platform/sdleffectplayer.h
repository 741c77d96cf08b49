#pragma once

#include "platform/audioout.h"

class SdlAudio;

// Plays a sound image through the mixer and waits on the calling thread until it has sounded.
// The music goes on meanwhile on its own channel. Without an audio device it is silent and
// returns at once.
class SdlEffectPlayer : public EffectPlayer {
public:
    explicit SdlEffectPlayer(SdlAudio& audio) : audio_(audio) {}
    void playSync(const QByteArray& image) override;

private:
    SdlAudio& audio_;
};
