#include "help/helpsurface.h"

#include <QPainter>

#include "platform/uiscale.h"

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
    image_ = QImage(width() - 2 * lineWidth(), height() - 2 * lineWidth(), QImage::Format_RGB32);
    image_.fill(background);
}

void HelpSurface::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}
