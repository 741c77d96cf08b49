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

    // Starts decoding the logo on another thread, at the size the splash will show it, so that
    // it is ready sooner; called once the scale factor is set, before the splash is built.
    static void startLoadingLogo();

    QFrame* FrameIntro;
    QLabel* imgLogo;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblIntro2;
    QLabel* lblIntro3;
    QLabel* lblDank;
    QTimer* Timer1;

signals:
    // The splash has been drawn for the first time: the rest of start-up may follow.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool canClose_ = false;
    bool painted_ = false;
    friend class Screens;
};
