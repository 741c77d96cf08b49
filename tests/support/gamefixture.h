#pragma once

#include "core/appglobals.h"
#include "ui/common/services.h"
#include "support/recordingaudio.h"
#include "support/recordinglinks.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

// Scripted stand-ins for the desktop and a temporary program folder with the shipped data.
struct GameFixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    ScriptedRandom random;
    RecordingEffects effects;
    RecordingMusic music;
    RecordingLinks links;
    Services services;

    GameFixture() {
        services.dialogs = &dialogs;
        services.random = &random;
        services.effects = &effects;
        services.music = &music;
        services.links = &links;
        services.programFolder = folder.path();
        PlayerName.clear();
    }
};
