#pragma once

#include <QObject>

class QWidget;

// The arrow keys inside a panel's frame: they move the focus to the previous or next button on
// show, in reading order, and stop at the ends.
class ArrowKeys : public QObject {
    Q_OBJECT
public:
    explicit ArrowKeys(QObject* parent) : QObject(parent) {}

    void watch(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool moveInFrame(QWidget* button, int key);
};
