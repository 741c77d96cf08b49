#pragma once

#include <QFont>
#include <QString>

// A font given in points at 96 dots per inch, as the screens are laid out, whatever the
// screen's own resolution says, and grown by the run's scale factor.
QFont uiFont(const QString& family, double points, bool bold = false, bool underline = false);

// The same font at its design size, for drawing that scales as a whole.
QFont designFont(const QString& family, double points, bool bold = false, bool underline = false);

// Arial, Courier New and MS Sans Serif are served by metric-compatible free fonts.
void installFontSubstitutions();
