#pragma once

#include "ui/common/designscreen.h"

class QTimer;

// The splash screen: the logo, the name and version, a few words. After three seconds it tells
// that its time is up; only the start-up closes it.
class frmIntro : public DesignScreen {
    Q_OBJECT
public:
    explicit frmIntro(QWidget* parent = nullptr);

    // The start-up has begun: no further time-up.
    void stopTimer();

signals:
    void timeUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* Timer1;
};
