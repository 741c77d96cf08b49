#pragma once

#include <QString>

#include "core/files/datafolders.h"
#include "core/school/server/schoolsettings.h"

class Clock;
class Dialogs;
class EffectPlayer;
class LinkOpener;
class MusicPlayer;
class RandomSource;

// What the screens need of the desktop, handed to them at creation. Tests fill it with
// scripted stand-ins and a temporary program folder.
struct Services {
    Dialogs* dialogs = nullptr;
    RandomSource* random = nullptr;
    EffectPlayer* effects = nullptr;
    MusicPlayer* music = nullptr;
    LinkOpener* links = nullptr;
    QString programFolder;  // the folder holding Beeld, Geluid and Data
    // The user's own data folder, for a top 10 that cannot be kept beside the program; empty:
    // the top 10 always stays beside the program.
    QString userFolder;
    // Where the history of answers lives; empty: no history is kept, and no progress screen.
    QString historyFolder;
    // The run's clock; none: the computer's own (tests set their own).
    const Clock* clock = nullptr;
    // The school's server, set by its administrator; without a host the game keeps to itself.
    SchoolSettings school;

    DataFolders folders() const { return DataFolders(programFolder, userFolder); }
};
