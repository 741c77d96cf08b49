#pragma once

#include <QObject>
#include <QPointer>

#include "ui/common/services.h"

class frmEinde;
class frmGebruik;
class frmHelp;
class frmIntro;
class frmKwaffels;
class frmMuziek;
class frmScores1;
class QWidget;

// Owns the screens of the run and opens each one at most once. The start-up sequence and the
// ways between the screens live here.
class Screens : public QObject {
    Q_OBJECT
public:
    explicit Screens(const Services& services, QObject* parent = nullptr);
    ~Screens() override;

    // Program start: the splash screen and nothing else.
    void start();

    // The splash timer's work: music, main screen, name prompt; then the splash closes.
    void startUp();

    // The score screen, created hidden on first use (its load step fills the list).
    frmScores1* scoreScreen();

    frmIntro* intro() const;
    frmKwaffels* main() const;
    frmMuziek* music() const;
    frmGebruik* info() const;
    frmEinde* farewell() const;
    frmScores1* scores() const;
    frmHelp* help() const;

signals:
    // The farewell is over: the program ends.
    void programEnded();

private:
    void openInfo();
    void openHelp();
    void closeHelp();
    void closeInfo();
    void leave();
    void showFarewell();
    void endProgram();
    void closeScoreScreen();
    static void bringForward(QWidget* window);

    Services services_;
    QPointer<frmIntro> intro_;
    QPointer<frmKwaffels> main_;
    QPointer<frmMuziek> music_;
    QPointer<frmGebruik> info_;
    QPointer<frmScores1> scores_;
    QPointer<frmEinde> farewell_;
    QPointer<frmHelp> help_;
    QPointer<QWidget> infoOpener_;  // where the keyboard was when the information screen opened
    bool startedUp_ = false;
    bool leaving_ = false;
};
