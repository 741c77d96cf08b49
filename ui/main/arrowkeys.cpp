/*
 * An event filter that turns arrow presses on watched buttons into focus moves among their
 * siblings: eventFilter() sees each key before the button does, and moveInFrame() gathers the
 * candidates afresh every time, so buttons hidden or disabled meanwhile drop out.
 */
#include "ui/main/arrowkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

void ArrowKeys::watch(QWidget* button) { button->installEventFilter(this); }

bool ArrowKeys::moveInFrame(QWidget* button, int key) {
    QWidget* frame = button->parentWidget();
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(frame) && b->isEnabled()) buttons.append(b);
    // findChildren knows nothing of places on the screen. Rows compare by exact y, so a button one
    // pixel lower counts as a later row.
    std::sort(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const int here = static_cast<int>(buttons.indexOf(static_cast<QAbstractButton*>(button)));
    if (here < 0) return false;
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const int there = here + (back ? -1 : 1);
    // From index 2 of 3, Down gives 3 and the focus stays put. The key still counts as handled, or
    // QAbstractButton would move the focus by its own rules.
    if (there >= 0 && there < buttons.size()) buttons[there]->setFocus(Qt::TabFocusReason);
    return true;
}

bool ArrowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
            return moveInFrame(static_cast<QWidget*>(watched), key);
    }
    return QObject::eventFilter(watched, event);
}
