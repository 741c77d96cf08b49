#include "ui/main/pictureondemand.h"

#include <QAccessibleWidget>
#include <QPainter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ui/common/pictures.h"

namespace {

// How long the decoded picture stays after a paint: repaints that follow each other closely
// (a panel sliding away, a resize) decode it once.
constexpr int HoldMs = 1500;

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureOnDemand"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureOnDemand::PictureOnDemand(QWidget* parent) : QLabel(parent) {
    installAccessible();
    letGo_.setSingleShot(true);
    letGo_.setInterval(HoldMs);
    connect(&letGo_, &QTimer::timeout, this, [this] {
        held_ = QPixmap();
#ifdef __GLIBC__
        // What was freed around the decoding (the reader's buffers, the first time also the
        // start-up's) goes back to the system as well, not only the picture itself.
        malloc_trim(0);
#endif
    });
}

void PictureOnDemand::installAccessible() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void PictureOnDemand::setFile(const QString& path) {
    path_ = path;
    held_ = QPixmap();
    update();
}

QImage PictureOnDemand::shownImage() const {
    if (path_.isEmpty()) return QImage();
    const qreal ratio = devicePixelRatioF();
    return loadImage(path_, (QSizeF(contentsRect().size()) * ratio).toSize(), ratio);
}

void PictureOnDemand::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    if (path_.isEmpty()) return;
    if (held_.isNull()) held_ = QPixmap::fromImage(shownImage());
    if (held_.isNull()) return;
    // Decoded at the shown size, so it is drawn pixel for pixel.
    painter.drawPixmap(contentsRect(), held_);
    letGo_.start();
}
