#pragma once

#include "core/audioout.h"

// Players that make no sound but keep the play state, for runs without audio.
class SilentEffectPlayer : public EffectPlayer {
public:
    void playSync(const QByteArray&) override {}
};

class SilentMusicPlayer : public MusicPlayer {
public:
    void setFileName(const QString&) override {}
    int playState() override { return state_; }
    void setWholeNumberSetting(int) override {}
    void play() override { state_ = Playing; }
    void stop() override { state_ = Stopped; }

private:
    int state_ = Stopped;
};
