#pragma once

#include <QByteArray>
#include <QString>

// Plays one sound image (the bytes of a RIFF WAVE file) and returns when it has finished.
class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;
    virtual void playSync(const QByteArray& image) = 0;
};

// A background player with the five operations the music holder uses.
class MusicPlayer {
public:
    static constexpr int Stopped = 0;
    static constexpr int Playing = 2;

    virtual ~MusicPlayer() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual int playState() = 0;
    virtual void setWholeNumberSetting(int value) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};
