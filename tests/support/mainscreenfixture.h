#pragma once

#include <memory>

#include "core/practice/series.h"
#include "core/scores/session.h"
#include "core/scores/topten.h"
#include "core/sound/backgroundmusic.h"
#include "core/sound/soundeffects.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "support/testclock.h"
#include "ui/main/frmkwaffels.h"

// The main screen alone, with what it shares in a game (the top 10, the music, the effects) on
// the fixture's stand-ins. build() creates them from the services as they stand then, so a test
// can change the folder or the random script first.
struct MainScreenFixture : GameFixture {
    using GameFixture::GameFixture;

    Session session;
    TestClock clock;
    std::unique_ptr<TopTen> topTen;
    std::unique_ptr<Series> series;
    std::unique_ptr<BackgroundMusic> backgroundMusic;
    std::unique_ptr<SoundEffects> soundEffects;
    std::unique_ptr<frmKwaffels> screen;
    std::unique_ptr<MainControls> controls;

    frmKwaffels& build() {
        topTen = std::make_unique<TopTen>(services.folders(), session);
        backgroundMusic = std::make_unique<BackgroundMusic>(services.music, services.programFolder);
        soundEffects = std::make_unique<SoundEffects>(services.effects);
        series = std::make_unique<Series>(*services.random, *topTen, clock);
        screen = std::make_unique<frmKwaffels>(services, *series, *topTen, *backgroundMusic,
                                               *soundEffects);
        controls = std::make_unique<MainControls>(screen.get());
        return *screen;
    }

    ~MainScreenFixture() {
        // The screen goes before what it shares.
        controls.reset();
        screen.reset();
    }
};
