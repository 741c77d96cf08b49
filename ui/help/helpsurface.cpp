#include "ui/help/helpsurface.h"

#include <QPainter>

#include "core/uiscale.h"

namespace {

constexpr int Border = 2;

}  // namespace

HelpSurface::HelpSurface(QWidget* parent, const QString& name, int x, int y, int w, int h,
                         const QColor& background, int scale)
    : QFrame(parent), scale_(scale) {
    setObjectName(name);
    setGeometry(UiScale::rect(x, y, w, h));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(UiScale::px(Border));
    // The field in screen pixels: at a larger factor the roll draws its design into it scaled.
    // On a screen of high pixel density the image holds that many more pixels, so the roll
    // stays as sharp as the rest of the screen; painters on it work in widget pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize field(width() - 2 * lineWidth(), height() - 2 * lineWidth());
    image_ = QImage(field * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(background);
}

void HelpSurface::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}
