#pragma once

#include <QByteArray>
#include <QString>

// Reads a sound effect whole into memory: the file Geluid/<fileName> in the program folder.
// Any failure (no folder, no file, unreadable, a read error halfway) gives the empty image;
// nothing is ever created.
QByteArray LoadSound(const QString& programFolder, const QString& fileName);
