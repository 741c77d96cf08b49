#pragma once

#include <QString>

#include "platform/audioout.h"

struct _Mix_Music;

// The background player on the mixer's music channel. A tune loops until it is stopped, so the
// music lasts the whole run. A tune that is missing or does not load leaves the player silent
// and stopped. Needs an open SdlAudio.
class SdlMusicPlayer : public MusicPlayer {
public:
    SdlMusicPlayer() = default;
    ~SdlMusicPlayer() override;
    SdlMusicPlayer(const SdlMusicPlayer&) = delete;
    SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

    void setFileName(const QString& path) override;
    int playState() override;
    void setWholeNumberSetting(int value) override;
    void play() override;
    void stop() override;

    // The last whole-number setting; the player keeps it and does nothing else with it.
    int wholeNumberSetting() const { return setting_; }

private:
    void release();

    QString fileName_;
    QString loadedName_;
    _Mix_Music* music_ = nullptr;
    int setting_ = 0;
};
