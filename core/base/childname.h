#pragma once

#include <QString>

// A child's name as typed, as it is shown, and the key that tells one child from another. A
// name is free text: it may hold characters that reorder the text around them (a right-to-left
// override shows "roon" as "noor") or no character a keyboard gives (a NUL, a line break). Such
// characters are left out, and every name is shown isolated, so it cannot turn around the words
// beside it on a screen or a page.
namespace ChildName {

// Marks, embeddings, overrides and isolates: the characters that reorder text.
bool isBidiControl(QChar c);

// The name without the characters that have no place in one: controls that reorder text,
// control characters and line or paragraph separators (a break or tab becomes a blank), and
// invisible formatting other than the joiners that emoji and some scripts need. Blanks at the
// ends go, runs of blanks become one.
QString clean(const QString& name);

// The rule that makes two typed names one child: case and spacing do not count, nor what clean()
// leaves out. "  Noor " and "noor" give the same key.
QString key(const QString& name);

// clean(name) between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: shown in a line of
// other text, the name keeps its own direction and leaves the rest of the line alone.
QString shown(const QString& name);

}  // namespace ChildName
