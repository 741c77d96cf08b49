#pragma once

// The system's fonts, read ahead on a thread of their own: fontconfig's configuration, then
// Qt's font database. Meanwhile the first window can go to the window manager; the first text
// waits for them (waitUntilRead).
namespace SystemFonts {

// Starts the reading, once the QGuiApplication is there. Nothing may ask for a font until
// waitUntilRead() has returned: fontconfig would then read its configuration a second time.
void startReading();

// Returns once the reading is done; at once where it never started.
void waitUntilRead();

}  // namespace SystemFonts
