#include "help/helpsurface.h"

#include <QPainter>

namespace {

constexpr int Border = 2;

}  // namespace

HelpSurface::HelpSurface(QWidget* parent, const QString& name, int x, int y, int w, int h,
                         const QColor& background, int scale)
    : QFrame(parent), scale_(scale) {
    setObjectName(name);
    setGeometry(x, y, w, h);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(Border);
    image_ = QImage(w - 2 * Border, h - 2 * Border, QImage::Format_RGB32);
    image_.fill(background);
}

void HelpSurface::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}
