#pragma once

#include <QString>

// The scrolling window title of the main screen.
namespace TitleScroll {

// The text rotated one character to the left: the first character moves to the end.
QString rotated(const QString& text);

// The text a set-up of the screen starts from: 30 blanks before the title of that moment.
QString restarted(const QString& currentTitle);

}  // namespace TitleScroll
