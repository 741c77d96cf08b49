/*
 * Works out the scale factor from the primary screen's usable area, then applies a given factor to
 * Qt's default font and style.
 */
#include "app/scalesetup.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "core/screentext/uiscale.h"
#include "ui/common/scaledstyle.h"

namespace {

// Room kept for the title bar of a maximised window, which is only known once it is shown.
constexpr int TitleBarAllowance = 40;

}  // namespace

namespace ScaleSetup {

QSize maximisedInnerArea(const QSize& available) {
    // Clamped at 0: an area 30 pixels high gives 0, not -10.
    return {available.width(), std::max(0, available.height() - TitleBarAllowance)};
}

QSize maximisedInnerArea(const QScreen* screen) {
    // Without a screen the size is invalid (-1 by -1), not zero.
    if (!screen) return {};
    return maximisedInnerArea(screen->availableGeometry().size());
}

double choose(std::optional<double> pinned) {
    const QSize area = maximisedInnerArea(QGuiApplication::primaryScreen());
    UiScale::setAvailable(area);
    return UiScale::choose(area, pinned);
}

void install(QApplication& app, double factor) {
    UiScale::setFactor(factor);
    if (UiScale::factor() == 1.0) return;
    QFont font = QApplication::font();
    // Qt reports -1 for the unit a font was not sized in, so the size grows in its own unit: 10 pt
    // at 1.5 becomes 15 pt.
    if (font.pixelSize() > 0)
        font.setPixelSize(UiScale::fontPixels(font.pixelSize()));
    else
        font.setPointSizeF(font.pointSizeF() * UiScale::factor());
    QApplication::setFont(font);
    // The application takes ownership of the style.
    app.setStyle(new ScaledStyle(UiScale::factor()));
}

}  // namespace ScaleSetup
