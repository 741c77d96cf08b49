#pragma once

#include <QString>

// Text measured the way a reader sees it: in grapheme clusters, so that an emoji (two UTF-16
// units) or a letter with a combining accent counts as one character.
namespace Graphemes {

// The number of characters as shown.
qsizetype count(const QString& text);

// The text cut to at most `maxUnits` UTF-16 units, at the last character boundary that fits.
// A single character longer than that (a letter under thousands of combining marks) is cut
// between code points instead, so no surrogate pair is ever split.
QString cut(const QString& text, qsizetype maxUnits);

}  // namespace Graphemes
