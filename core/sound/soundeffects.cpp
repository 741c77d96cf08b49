/*
 * Loads both effects ahead, so that playing one reads no file; until load has run, both images are
 * empty.
 */
#include "core/sound/soundeffects.h"

#include "core/sound/audioout.h"
#include "core/sound/effectfile.h"

void SoundEffects::load(const QString& programFolder) {
    good_ = LoadSound(programFolder, QStringLiteral("goed.wav"));
    wrong_ = LoadSound(programFolder, QStringLiteral("fout.wav"));
}

void SoundEffects::play(bool right) const {
    if (enabled_ && player_) player_->playSync(right ? good_ : wrong_);
}
