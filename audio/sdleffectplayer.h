#pragma once

#include "core/sound/audioout.h"

class SdlAudio;

// Plays a sound image through the mixer and waits on the calling thread until it has sounded,
// but never longer than `maxWaitMs`: an effect that would last longer (a damaged header can
// stretch one to minutes) is stopped there and the game goes on. The music goes on meanwhile on
// its own channel. Without an audio device, or for an image whose header does not fit its
// bytes, it is silent and returns at once.
class SdlEffectPlayer : public EffectPlayer {
public:
    static constexpr unsigned DefaultMaxWaitMs = 3000;

    explicit SdlEffectPlayer(SdlAudio& audio, unsigned maxWaitMs = DefaultMaxWaitMs)
        : audio_(audio), maxWaitMs_(maxWaitMs) {}
    void playSync(const QByteArray& image) override;

private:
    SdlAudio& audio_;
    unsigned maxWaitMs_;
};
