#pragma once

#include "ui/common/designscreen.h"

class QTimer;

// The splash screen: the logo, the name and version, a few words. After three seconds it tells
// that its time is up; only the start-up closes it.
class frmIntro : public DesignScreen {
    Q_OBJECT
public:
    explicit frmIntro(QWidget* parent = nullptr);

    // Shows the splash. Its texts and logo are made when it is first shown, once the window
    // is on its way to the screen.
    void setVisible(bool visible) override;

    // Starts decoding the logo on another thread, at the size the splash will show it, so that
    // it is ready sooner; called once the scale factor is set, before the splash is built.
    static void startLoadingLogo();

    // The start-up has begun: no further time-up.
    void stopTimer();

signals:
    void timeUp();
    // The splash has been drawn for the first time: the rest of start-up may follow.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildContents();

    QTimer* Timer1;
    bool shownBefore_ = false;  // the contents are made on the first show
    bool painted_ = false;
};
