#pragma once

#include <QLabel>

// A label that is a link, like the maker's e-mail address and website: a left click, Enter or
// Space activates it, Tab reaches it, and assistive technology sees a link with a press action.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // Once per run, before the first link is read; later calls do nothing.
    static void installAccessible();

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
