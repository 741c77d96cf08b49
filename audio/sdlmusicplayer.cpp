#include "audio/sdlmusicplayer.h"

#include <SDL_mixer.h>

#include "audio/sdlaudio.h"
#include "core/files/safefile.h"

namespace {

// The music plays under the effects, and low enough that an effect over its loudest moment does
// not clip. Measured with tests/bench/measure_mix.sh, which renders the effects and the tunes
// through these players into SDL's disk driver (32 kHz stereo, the mono effect on both channels)
// and takes their EBU R128 integrated loudness with ffmpeg's ebur128 filter: the tunes play at
// -21.6 to -22.9 LUFS, "goed" at -12.1 to -12.9 and "fout" at -14.9 to -15.0 LUFS over four
// runs, so the music sits 6.6 to 10.8 LU under the effects; over the effects' own length (ebur128
// on the WAV files, the one channel on both) they are -11.0 and -14.0 LUFS, 7.6 to 11.9 LU above
// the music. An effect over a tune peaks at -2.2 dBFS at most.
constexpr int MusicVolume = 76;

}  // namespace

SdlMusicPlayer::~SdlMusicPlayer() { release(); }

void SdlMusicPlayer::setFileName(const QString& path) {
    // The tune is read at the next play; the one sounding now goes on until then.
    fileName_ = path;
}

MusicPlayer::PlayState SdlMusicPlayer::playState() {
    return audio_.isOpen() && Mix_PlayingMusic() ? PlayState::Playing : PlayState::Stopped;
}

void SdlMusicPlayer::play() {
    if (!audio_.ensureOpen()) return;
    // Start-up and the music icon play the same tune again and again: it is read only when the
    // file name has changed, which spares the synthesiser a reload of its soundfont.
    if (fileName_ != loadedName_ || !music_) {
        release();
        loadedName_ = fileName_;
        // The kind of tune is told by its contents, not by its name: a file called .mid that
        // holds no MIDI data would otherwise count as playing while nothing sounds.
        if (!fileName_.isEmpty()) {
            tune_ = SafeFile::readAll(fileName_, MaxTuneBytes).value_or(QByteArray());
            SDL_RWops* source =
                tune_.isEmpty()
                    ? nullptr
                    : SDL_RWFromConstMem(tune_.constData(), static_cast<int>(tune_.size()));
            if (source) music_ = Mix_LoadMUS_RW(source, 1);
        }
    }
    if (!music_) return;
    // Loops for ever: a tune never runs out during a game. Play after stop starts it afresh.
    Mix_VolumeMusic(MusicVolume);
    Mix_PlayMusic(music_, -1);
}

void SdlMusicPlayer::stop() {
    if (audio_.isOpen()) Mix_HaltMusic();
}

void SdlMusicPlayer::release() {
    if (music_) Mix_FreeMusic(music_);  // halts it first when it is the one sounding
    music_ = nullptr;
    tune_.clear();
}
