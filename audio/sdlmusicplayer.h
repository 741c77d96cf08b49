#pragma once

#include <QString>

#include "core/audioout.h"

class SdlAudio;
struct _Mix_Music;

// The background player on the mixer's music channel. A tune loops until it is stopped, so the
// music lasts the whole run. A tune that is missing or does not load leaves the player silent
// and stopped, and so does the lack of an audio device.
class SdlMusicPlayer : public MusicPlayer {
public:
    explicit SdlMusicPlayer(SdlAudio& audio) : audio_(audio) {}
    ~SdlMusicPlayer() override;
    SdlMusicPlayer(const SdlMusicPlayer&) = delete;
    SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

    void setFileName(const QString& path) override;
    PlayState playState() override;
    void play() override;
    void stop() override;

private:
    void release();

    SdlAudio& audio_;
    QString fileName_;
    QString loadedName_;
    _Mix_Music* music_ = nullptr;
};
