#include "ui/common/uifont.h"

#include <cmath>

#include "core/screentext/uiscale.h"
#include "ui/common/systemfonts.h"

QFont designFont(const QString& family, double points, bool bold, bool underline) {
    QFont font(SystemFonts::familyFor(family));
    // A point is 96/72 pixel here: 12 points give 16 pixels, 20.25 give 27.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont uiFont(const QString& family, double points, bool bold, bool underline) {
    QFont font = designFont(family, points, bold, underline);
    // Scales the size already rounded to whole design pixels.
    font.setPixelSize(UiScale::fontPixels(font.pixelSize()));
    return font;
}

// Must run before SystemFonts::startReading(), whose thread goes through these substitutions once.
void installFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
