#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

#include "core/audioout.h"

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

// A player that follows commands at once (play: 2, stop: 0) and logs every call.
class RecordingMusic : public MusicPlayer {
public:
    QStringList calls;
    QString fileName;
    int state = Stopped;
    int setting = -1;

    void setFileName(const QString& path) override {
        calls << QStringLiteral("file ") + path;
        fileName = path;
    }
    int playState() override { return state; }
    void setWholeNumberSetting(int value) override {
        calls << QStringLiteral("setting %1").arg(value);
        setting = value;
    }
    void play() override {
        calls << QStringLiteral("play");
        state = Playing;
    }
    void stop() override {
        calls << QStringLiteral("stop");
        state = Stopped;
    }
};
