/*
 * Supplies the texts of a scrolling title: "abc" rotates to "bca", and an empty text, which has no
 * first character to move, comes back as it is.
 */
#include "core/screentext/titletext.h"

namespace TitleScroll {

QString rotated(const QString& text) {
    if (text.isEmpty()) return text;
    return text.mid(1) + text.at(0);
}

QString restarted(const QString& currentTitle) {
    return QString(30, QLatin1Char(' ')) + currentTitle;
}

}  // namespace TitleScroll
