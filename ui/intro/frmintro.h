#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The splash screen: the logo, the name and version, a few words; after three seconds its
// timer starts the game.
class frmIntro : public QWidget {
    Q_OBJECT
public:
    explicit frmIntro(QWidget* parent = nullptr);

    QFrame* FrameIntro;
    QLabel* imgLogo;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblIntro2;
    QLabel* lblIntro3;
    QLabel* lblDank;
    QTimer* Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool canClose_ = false;
    friend class Screens;
};
