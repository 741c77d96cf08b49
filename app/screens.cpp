#include "app/screens.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/appglobals.h"
#include "core/backgroundmusic.h"
#include "core/startupmarks.h"
#include "ui/common/dialogs.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/info/frmgebruik.h"
#include "ui/intro/frmintro.h"
#include "ui/main/frmkwaffels.h"
#include "ui/scores/frmscores1.h"

namespace {

const QString NamePrompt = QStringLiteral(
    "Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
    "Gebruik in dit scherm even de knop 'HELP'\r\n"
    "voor iets meer uitleg bij dit programma.");
const QString NameTitle = QStringLiteral("JE NAAM IS ...");

}  // namespace

Screens::Screens(const Services& services, QObject* parent)
    : QObject(parent),
      services_(services),
      topTen_(services.folders(), session_),
      effects_(services.effects) {}

Screens::~Screens() {
    // The end of the run: every screen still there goes without further events, the music last.
    farewell_.reset();
    help_.reset();
    scores_.reset();
    info_.reset();
    main_.reset();
    intro_.reset();
    music_.reset();
}

template <class Screen>
void Screens::retire(std::unique_ptr<Screen>& slot) {
    QTimer::singleShot(0, this, [&slot, screen = slot.get()] {
        if (slot.get() == screen) slot.reset();
    });
}

void Screens::start() {
    intro_ = std::make_unique<frmIntro>();
    StartupMarks::mark("splash built");
    connect(intro_.get(), &frmIntro::timeUp, this, &Screens::startUp);
    intro_->show();
    StartupMarks::mark("splash shown");
}

void Screens::startUp() {
    // A modal prompt may let the splash's time run out again: the sequence runs once.
    if (intro_) intro_->stopTimer();
    if (startedUp_) return;
    startedUp_ = true;
    StartupMarks::mark("start-up step");

    // Creating the music starts the opening tune; the start-up then sets it once more and
    // passes through stop and play again, as it always has.
    music_ = std::make_unique<BackgroundMusic>(services_.music, services_.programFolder);
    music_->startOpeningTune();
    music_->toggle();
    music_->toggle();

    main_ = std::make_unique<frmKwaffels>(services_, topTen_, *music_, effects_);
    connect(main_.get(), &frmKwaffels::infoRequested, this, &Screens::openInfo);
    connect(main_.get(), &frmKwaffels::helpRequested, this, &Screens::openHelp);
    connect(main_.get(), &frmKwaffels::backgroundClicked, this, &Screens::closeHelp);
    connect(main_.get(), &frmKwaffels::exitRequested, this, &Screens::leave);
    main_->showMaximized();
    main_->raise();
    main_->activateWindow();
    StartupMarks::mark("main screen shown");

    session_.setPlayerName(services_.dialogs->inputBox(main_.get(), NameTitle, NamePrompt));

    if (intro_) {
        intro_->closeForGood();
        retire(intro_);
    }
}

frmScores1* Screens::scoreScreen() {
    if (!scores_) {
        scores_ = std::make_unique<frmScores1>(topTen_);
        connect(scores_.get(), &frmScores1::closed, this, &Screens::closeScoreScreen);
    }
    return scores_.get();
}

void Screens::openInfo() {
    if (info_) {
        info_->raise();
        info_->activateWindow();
        return;
    }
    info_ = std::make_unique<frmGebruik>(services_);
    connect(info_.get(), &frmGebruik::agreed, this, &Screens::closeInfo);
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
        info_->closeForGood();
        retire(info_);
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
    help_ = std::make_unique<frmHelp>(services_);
    connect(help_.get(), &frmHelp::closed, this, [this] { retire(help_); });
    help_->show();
}

void Screens::closeHelp() {
    if (help_) help_->close();
}

void Screens::leave() {
    if (leaving_ || !main_) return;
    leaving_ = true;
    const bool showScores = services_.dialogs->askYesNo(
        main_.get(), QStringLiteral("EINDE van ") + ApplicationTitle + QStringLiteral("."),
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
        retire(main_);
    }
}

void Screens::closeScoreScreen() {
    showFarewell();
    if (scores_) {
        scores_->closeForGood();
        retire(scores_);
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
    farewell_ = std::make_unique<frmEinde>(services_, session_.playerName());
    connect(farewell_.get(), &frmEinde::timeUp, this, &Screens::endProgram);
    farewell_->showMaximized();
}
