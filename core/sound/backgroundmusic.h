#pragma once

#include <QString>

class MusicPlayer;

// The background music of the run: its player and the tune chosen on the main screen. Tunes are
// numbered 1 to 8; number 8 is the opening tune.
class BackgroundMusic {
public:
    static constexpr int OpeningTune = 8;
    // The tune a choice starts from until the child picks another.
    static constexpr int FirstChoice = 7;

    // Creating the music loads it: the opening tune starts. Tunes missing from the current
    // folder are taken from programFolder, when one is given. Without a player nothing sounds.
    explicit BackgroundMusic(MusicPlayer* player, QString programFolder = {});
    // A tune that is playing stops.
    ~BackgroundMusic();
    BackgroundMusic(const BackgroundMusic&) = delete;
    BackgroundMusic& operator=(const BackgroundMusic&) = delete;

    // Loads the opening tune and starts it.
    void startOpeningTune();
    // Playing: stop. Stopped: play. Any other state: nothing.
    void toggle();
    // Whether a tune is playing now, as the music icon shows it.
    bool playing() const;

    int chosenTune() const { return chosenTune_; }
    // Only kept; it is heard at playChosenTune.
    void setChosenTune(int number) { chosenTune_ = number; }
    // Stops, loads the chosen tune (a number outside 1 to 8 keeps the tune loaded before) and
    // plays it.
    void playChosenTune();

private:
    QString tunePath(int number) const;

    MusicPlayer* player_;
    QString programFolder_;
    int chosenTune_ = FirstChoice;
};
