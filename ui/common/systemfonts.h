#pragma once

#include <QString>

// The system's fonts, read ahead on a thread of their own: fontconfig's configuration, then
// Qt's font database. Meanwhile the first window can go to the window manager; the first text
// waits for them (waitUntilRead).
namespace SystemFonts {

// Starts the reading, once the QGuiApplication is there. Nothing may ask for a font until
// waitUntilRead() has returned: fontconfig would then read its configuration a second time.
void startReading();

// Returns once the reading is done; at once where it never started.
void waitUntilRead();

// The family to ask for in place of the given one: the family itself where it is installed or
// has no stand-in, else its first installed stand-in (see installFontSubstitutions). Qt would
// find that stand-in too, but only after a search through all the system's fonts for each style
// of the missing family. Known once the reading is done; until then the family itself.
QString familyFor(const QString& family);

}  // namespace SystemFonts
