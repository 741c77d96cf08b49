#include "app/screens.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "core/appglobals.h"
#include "core/startupmarks.h"
#include "ui/common/dialogs.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/info/frmgebruik.h"
#include "ui/intro/frmintro.h"
#include "ui/main/frmkwaffels.h"
#include "ui/main/frmmuziek.h"
#include "ui/main/muziek.h"
#include "ui/scores/frmscores1.h"

namespace {

const QString NamePrompt = QStringLiteral(
    "Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
    "Gebruik in dit scherm even de knop 'HELP'\r\n"
    "voor iets meer uitleg bij dit programma.");
const QString NameTitle = QStringLiteral("JE NAAM IS ...");

}  // namespace

Screens::Screens(const Services& services, QObject* parent)
    : QObject(parent), services_(services) {}

Screens::~Screens() {
    // The end of the run: every screen still there goes without further events.
    delete farewell_;
    delete help_;
    delete scores_;
    delete info_;
    delete main_;
    delete intro_;
    delete music_;
}

frmIntro* Screens::intro() const { return intro_; }
frmKwaffels* Screens::main() const { return main_; }
frmMuziek* Screens::music() const { return music_; }
frmGebruik* Screens::info() const { return info_; }
frmEinde* Screens::farewell() const { return farewell_; }
frmScores1* Screens::scores() const { return scores_; }
frmHelp* Screens::help() const { return help_; }

void Screens::start() {
    intro_ = new frmIntro;
    StartupMarks::mark("splash built");
    connect(intro_->Timer1, &QTimer::timeout, this, &Screens::startUp);
    intro_->show();
    StartupMarks::mark("splash shown");
}

void Screens::startUp() {
    // A modal prompt may let the timer tick again: the sequence runs once.
    if (intro_) intro_->Timer1->stop();
    if (startedUp_) return;
    startedUp_ = true;
    StartupMarks::mark("start-up step");

    music_ = new frmMuziek(services_.music, services_.programFolder);
    music_->hide();
    Muziek::StartOpeningTune(*music_);
    Muziek::ToggleMusic(*music_);
    Muziek::ToggleMusic(*music_);

    main_ = new frmKwaffels(services_);
    main_->setMusicHolder(music_);
    main_->scoreScreen = [this] { return scoreScreen(); };
    connect(main_, &frmKwaffels::infoRequested, this, &Screens::openInfo);
    connect(main_, &frmKwaffels::helpRequested, this, &Screens::openHelp);
    connect(main_, &frmKwaffels::backgroundClicked, this, &Screens::closeHelp);
    connect(main_, &frmKwaffels::exitRequested, this, &Screens::leave);
    main_->showMaximized();
    main_->raise();
    main_->activateWindow();
    StartupMarks::mark("main screen shown");

    const QString answer = services_.dialogs->inputBox(main_, NameTitle, NamePrompt);
    PlayerName = answer.isEmpty() ? DefaultPlayerName : answer;

    if (intro_) {
        intro_->canClose_ = true;
        intro_->close();
        intro_->deleteLater();
    }
}

frmScores1* Screens::scoreScreen() {
    if (!scores_) {
        scores_ = new frmScores1(services_);
        connect(scores_->cmdSluiten, &QPushButton::clicked, this, &Screens::closeScoreScreen);
    }
    return scores_;
}

void Screens::openInfo() {
    if (info_) {
        info_->raise();
        info_->activateWindow();
        return;
    }
    info_ = new frmGebruik(services_);
    connect(info_, &frmGebruik::agreed, this, &Screens::closeInfo);
    info_->showMaximized();
    if (main_) {
        main_->hide();
        // Hidden, it takes no input from anywhere, assistive technology included.
        main_->setEnabled(false);
    }
}

void Screens::closeInfo() {
    // The main screen comes back exactly as it was left.
    if (main_) {
        main_->setEnabled(true);
        main_->show();
    }
    if (info_) {
        info_->close();
        info_->deleteLater();
    }
}

void Screens::openHelp() {
    // Never a second help screen: an open one only comes to the front, its roll going on.
    if (help_) {
        help_->setWindowState(help_->windowState() & ~Qt::WindowMinimized);
        help_->raise();
        help_->activateWindow();
        return;
    }
    help_ = new frmHelp(services_);
    help_->show();
}

void Screens::closeHelp() {
    if (help_) help_->close();  // the help screen deletes itself when closed
}

void Screens::leave() {
    if (leaving_ || !main_) return;
    leaving_ = true;
    const bool showScores = services_.dialogs->askYesNo(
        main_, QStringLiteral("EINDE van ") + ApplicationTitle + QStringLiteral("."),
        QStringLiteral("Wil je de 10 hoogste scores zien ?"), Dialogs::Icon::Information);
    if (showScores) {
        frmScores1* screen = scoreScreen();
        screen->show();
        screen->raise();
    } else {
        showFarewell();
    }
    closeHelp();
    if (main_) {
        main_->closeForGood();
        main_->deleteLater();
    }
}

void Screens::closeScoreScreen() {
    showFarewell();
    if (scores_) {
        scores_->closeForGood();
        scores_->deleteLater();
    }
}

void Screens::endProgram() {
    emit programEnded();
    // exit(), not quit(): quit() first asks every window to close, and the farewell screen
    // refuses, as nothing may cut it short. The screens go when the registry does.
    QCoreApplication::exit(0);
}

void Screens::showFarewell() {
    if (farewell_) return;
    farewell_ = new frmEinde(services_);
    connect(farewell_, &frmEinde::timeUp, this, &Screens::endProgram);
    farewell_->showMaximized();
}
