#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <memory>

#include "core/sound/audioout.h"
#include "core/sound/nullaudio.h"

class AudioBackend;

// The run's sound effects and music, played by the SDL module (audio/sdlbackend.cpp). The
// module, and with it SDL, SDL2_mixer, FluidSynth and the libraries they bring, is loaded when
// open() is called or the first sound is asked for, not at the launch: loading them all takes
// about as long as starting Qt itself. Without the module the run is silent.
class AudioModule : public EffectPlayer, public MusicPlayer {
public:
    // modulePath empty: no module, a silent run.
    AudioModule(const QString& modulePath, const QString& soundFont);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The module beside the running program (the build folder), else where the install puts it;
    // empty when neither holds it.
    static QString locate();

    // Loads the module and opens the audio device, once.
    void open();
    // Whether the module is loaded and gave its players.
    bool isLoaded() const { return backend_ != nullptr; }
    // Why the module could not be loaded; empty when it was, or was not tried yet.
    QString loadError() const { return loadError_; }

    void playSync(const QByteArray& image) override;
    void setFileName(const QString& path) override;
    PlayState playState() override;
    void play() override;
    void stop() override;

private:
    EffectPlayer& effects();
    MusicPlayer& music();
    void load();

    QLibrary library_;
    QString soundFont_;
    bool tried_ = false;
    QString loadError_;
    std::unique_ptr<AudioBackend> backend_;
    SilentEffectPlayer silentEffects_;
    SilentMusicPlayer silentMusic_;
};
