#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The audio device of the run, opened once through SDL2_mixer and closed at the end. When no
// real device can be opened, the run goes on silently on SDL's dummy driver: sound never stops
// the game and is never reported.
//
// Creating it opens nothing: finding a driver can take a good part of a second on a machine
// without sound, so the program opens the device once the splash screen is up, and the players
// open it themselves should they come first.
class SdlAudio {
public:
    // The device's rate. The synthesiser's work grows with it, and it takes most of what the
    // game costs while it waits: at 32 kHz the music costs about 0.7 % of a core, at 44.1 kHz
    // about 1 %. The effects are recorded at 22.05 kHz and most of the soundfont's samples too,
    // so above 16 kHz there is little to lose.
    static constexpr int Frequency = 32000;
    // Frames per device buffer: 32 ms, small enough for the effects to start at once, large
    // enough for the MIDI synthesiser to keep up on a slow machine.
    static constexpr int BufferFrames = 1024;

    // The music is played with this General MIDI soundfont.
    explicit SdlAudio(const QString& soundFont = QStringLiteral(KWAFFELS_SOUNDFONT))
        : soundFont_(QFile::encodeName(soundFont)) {}
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device at the first call; every call returns whether the mixer is open (on a
    // real device or on the dummy driver). A failed opening is not tried again.
    bool ensureOpen();
    bool isOpen() const { return open_; }
    // The SDL driver that carries the sound ("pulseaudio", "alsa", "dummy", ...).
    QString driverName() const { return driver_; }

private:
    bool openWith(const char* driver);

    QByteArray soundFont_;
    bool tried_ = false;
    bool open_ = false;
    QString driver_;
};
