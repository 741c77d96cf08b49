/*
 * Emits one signal, activated(), for mouse and keyboard alike; the accessible interface installed
 * by the constructor emits it too, so a listener connects only once.
 */
#include "ui/info/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/info/linklabelaccessible.h"

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    installAccessible();
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    // A dotted edge marks the focus, as on a web page.
    setStyleSheet(QStringLiteral("LinkLabel:focus { border: 1px dotted blue; }"));
}

void LinkLabel::installAccessible() { LinkLabelAccessible::install(); }

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !event->modifiers()) {
        emit activated();
        // Accepted, so the key stops here: in frmGebruik an Enter passed on would press the agree
        // button.
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the label does not activate it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    QLabel::mouseReleaseEvent(event);
}
