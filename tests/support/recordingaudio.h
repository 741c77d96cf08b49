#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

#include "core/sound/audioout.h"

// Remembers every effect it was asked to play.
class RecordingEffects : public EffectPlayer {
public:
    QList<QByteArray> played;
    std::function<void()> whilePlaying;
    void playSync(const QByteArray& image) override {
        played.append(image);
        if (whilePlaying) whilePlaying();
    }
};

// A player that follows commands at once and logs every call.
class RecordingMusic : public MusicPlayer {
public:
    QStringList calls;
    QString fileName;
    PlayState state = PlayState::Stopped;
    bool silent = false;  // as with a tune that cannot be read: play() starts nothing

    void setFileName(const QString& path) override {
        calls << QStringLiteral("file ") + path;
        fileName = path;
    }
    PlayState playState() override { return state; }
    void play() override {
        calls << QStringLiteral("play");
        if (!silent) state = PlayState::Playing;
    }
    void stop() override {
        calls << QStringLiteral("stop");
        state = PlayState::Stopped;
    }
};
