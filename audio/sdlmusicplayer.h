#pragma once

#include <QByteArray>
#include <QString>

#include "core/sound/audioout.h"

class SdlAudio;
struct _Mix_Music;

// The background player on the mixer's music channel. A tune loops until it is stopped, so the
// music lasts the whole run. A tune that is missing or does not load leaves the player silent
// and stopped, and so does the lack of an audio device. So does anything but a regular file of
// at most MaxTuneBytes: a symlink is not followed, a FIFO or a device is never opened.
class SdlMusicPlayer : public MusicPlayer {
public:
    // The shipped tunes take a few kilobytes; a tune of a few minutes in any format, well
    // under this.
    static constexpr qint64 MaxTuneBytes = 16 * 1024 * 1024;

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
    QByteArray tune_;  // the loaded tune's bytes, which the mixer reads while it plays
    _Mix_Music* music_ = nullptr;
};
