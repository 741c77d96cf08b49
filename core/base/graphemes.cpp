#include "core/base/graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

qsizetype count(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() > 0) ++characters;
    return characters;
}

QString cut(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits) return text;
    if (maxUnits <= 0) return QString();
    // Whether maxUnits is a boundary depends on the text before it and one unit after it.
    const QString head = text.left(maxUnits + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(maxUnits);
    qsizetype end = finder.isAtBoundary() ? maxUnits : finder.toPreviousBoundary();
    if (end <= 0) {
        end = maxUnits;
        if (text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate()) --end;
    }
    return text.left(end);
}

}  // namespace Graphemes
