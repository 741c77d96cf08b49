#include "ui/main/clickableimage.h"

#include <QKeyEvent>
#include <QPainter>

#include "core/screentext/uiscale.h"

namespace {

constexpr int FocusMark = 2;  // pixels, the same black edge as a focused button

}  // namespace

ClickableImage::ClickableImage(QWidget* parent) : QAbstractButton(parent) {
    // Tab reaches it; a mouse click does not leave a focus mark behind.
    setFocusPolicy(Qt::TabFocus);
}

void ClickableImage::setPixmap(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void ClickableImage::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->modifiers()) {
        if (isEnabled()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ClickableImage::paintEvent(QPaintEvent*) {
    // Drawn by hand so that a disabled icon keeps its colours: it only stops reacting.
    QPainter painter(this);
    if (!picture_.isNull()) painter.drawPixmap(rect(), picture_);
    if (hasFocus()) {
        const int width = UiScale::px(FocusMark);
        const int inset = width / 2;
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
}
