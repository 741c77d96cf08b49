#pragma once

#include <QByteArray>
#include <QString>

// An effect lasts a second or two; the longest the mixer is given (a minute of CD sound) takes
// about 10 MB.
constexpr qint64 MaxSoundBytes = 16 * 1024 * 1024;

// Reads a sound effect whole into memory: the file Geluid/<fileName> in the program folder.
// Any failure (no folder, no file, unreadable, a read error halfway) gives the empty image, and
// so does anything but a regular file of at most MaxSoundBytes: a symlink is not followed, and
// a FIFO or a device is never opened. Nothing is ever created.
QByteArray LoadSound(const QString& programFolder, const QString& fileName);
