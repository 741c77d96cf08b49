/*
 * Turns a label into a button: a left press arms it, and a left release within its rectangle emits
 * the signal if the widget is enabled.
 */
#include "platform/clickableimage.h"

#include <QMouseEvent>
#include <QPainter>

ClickableImage::ClickableImage(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void ClickableImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so whatever a slot does starts from an unarmed state.
    pressed_ = false;
    event->accept();
    if (click && isEnabled()) emit clicked();
}

void ClickableImage::paintEvent(QPaintEvent*) {
    // Drawn by hand so that a disabled icon keeps its colours: it only stops reacting.
    QPainter painter(this);
    const QPixmap picture = pixmap();
    if (!picture.isNull()) painter.drawPixmap(rect(), picture);
}
