#pragma once

class QCoreApplication;

// Qt's own texts in Dutch: the buttons and questions of the file dialog, the context menus of
// text fields, the calendar's month and day names. The game's own texts are Dutch already.
namespace QtTranslations {
// Loads Qt's Dutch translation from the system's Qt translations folder and makes Dutch the
// default locale. False (and a line in the log) when the translation is not installed: Qt's
// own texts then stay English, and nothing else changes.
bool install(QCoreApplication& app);
}  // namespace QtTranslations
