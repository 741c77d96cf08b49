#include "ui/common/announcer.h"

#include <QEvent>
#include <QWidget>

Announcer::Announcer(QObject* parent) : QObject(parent) {}

void Announcer::sayWithFocus(QWidget* target, const QString& text) {
    if (!target) return;
    if (speaking_ != target) {
        restore();
        speaking_ = target;
        ownDescription_ = target->accessibleDescription();
        target->installEventFilter(this);
    }
    // The words come before the focus, so they are read with it, not after it.
    target->setAccessibleDescription(text);
    if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
}

void Announcer::restore() {
    if (!speaking_) return;
    speaking_->removeEventFilter(this);
    speaking_->setAccessibleDescription(ownDescription_);
    speaking_.clear();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    // The words were for this moment; once the focus goes on, the control is itself again.
    if (watched == speaking_ && event->type() == QEvent::FocusOut) restore();
    return QObject::eventFilter(watched, event);
}
