#pragma once

#include "core/sound/audioout.h"

// Players that make no sound but keep the play state, for runs without audio.
class SilentEffectPlayer : public EffectPlayer {
public:
    void playSync(const QByteArray&) override {}
};

class SilentMusicPlayer : public MusicPlayer {
public:
    void setFileName(const QString&) override {}
    PlayState playState() override { return state_; }
    void play() override { state_ = PlayState::Playing; }
    void stop() override { state_ = PlayState::Stopped; }

private:
    PlayState state_ = PlayState::Stopped;
};
