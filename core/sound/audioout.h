#pragma once

#include <QByteArray>
#include <QString>

// Plays one sound image (the bytes of a RIFF WAVE file) and returns when it has finished.
class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;
    virtual void playSync(const QByteArray& image) = 0;
};

// A background player with the four operations the background music uses.
class MusicPlayer {
public:
    // Paused stands for whatever a player reports between the two ends; the music leaves it be.
    enum class PlayState { Stopped = 0, Paused = 1, Playing = 2 };

    virtual ~MusicPlayer() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual PlayState playState() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};
