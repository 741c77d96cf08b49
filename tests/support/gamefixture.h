#pragma once

#include "support/recordingaudio.h"
#include "support/recordinglinks.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"
#include "ui/common/services.h"

// Scripted stand-ins for the desktop and a temporary program folder with the shipped data (or an
// empty one).
struct GameFixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    ScriptedRandom random;
    RecordingEffects effects;
    RecordingMusic music;
    RecordingLinks links;
    Services services;

    explicit GameFixture(quint32 seed = 1, bool withData = true) : folder(withData), random(seed) {
        services.dialogs = &dialogs;
        services.random = &random;
        services.effects = &effects;
        services.music = &music;
        services.links = &links;
        services.programFolder = folder.path();
    }
};
