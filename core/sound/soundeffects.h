#pragma once

#include <QByteArray>
#include <QString>

class EffectPlayer;

// The two effects of a judged answer, held in memory, and whether they sound.
class SoundEffects {
public:
    // Without a player nothing sounds.
    explicit SoundEffects(EffectPlayer* player) : player_(player) {}

    // Reads goed.wav and fout.wav afresh from the program folder's Geluid; a file that cannot be
    // read is silence.
    void load(const QString& programFolder);

    const QByteArray& good() const { return good_; }
    const QByteArray& wrong() const { return wrong_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // The effect of a right or a wrong answer, while the effects are on; returns once it has
    // sounded.
    void play(bool right) const;

private:
    EffectPlayer* player_;
    QByteArray good_;
    QByteArray wrong_;
    bool enabled_ = true;
};
