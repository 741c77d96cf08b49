#pragma once

#include <QString>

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
};
