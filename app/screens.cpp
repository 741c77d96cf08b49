#include "app/screens.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "core/base/appglobals.h"
#include "core/base/startupmarks.h"
#include "core/history/historydatabase.h"
#include "core/sound/backgroundmusic.h"
#include "ui/common/dialogs.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/info/frmgebruik.h"
#include "ui/intro/frmintro.h"
#include "ui/main/frmkwaffels.h"
#include "ui/progress/frmvoortgang.h"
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
    progress_.reset();
    scores_.reset();
    info_.reset();
    main_.reset();
    intro_.reset();
    music_.reset();
    game_.reset();
}

template <class Screen>
void Screens::retire(std::unique_ptr<Screen>& slot) {
    QTimer::singleShot(0, this, [&slot, screen = slot.get()] {
        if (slot.get() == screen) slot.reset();
    });
}

void Screens::bringForward(QWidget* window) {
    // Opened from the keyboard, a window is of no use until it has the keyboard too; window
    // managers give a new window focus by their own rules, so it is asked for.
    window->raise();
    window->activateWindow();
}

void Screens::start() {
    intro_ = std::make_unique<frmIntro>();
    StartupMarks::mark("splash window made");
    connect(intro_.get(), &frmIntro::timeUp, this, &Screens::startUp);
    intro_->show();
    StartupMarks::mark("splash filled");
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

    GameSession::Setup setup;
    setup.historyFolder = services_.historyFolder;
    setup.school = services_.school;
    setup.clock = services_.clock;
    setup.syncTiming = syncTiming_;
    game_ = std::make_unique<GameSession>(
        *services_.random, topTen_, [this] { return session_.playerName(); }, setup);
    connect(game_.get(), &GameSession::problem, this, [this](const QString& message) {
        if (main_ && services_.dialogs)
            services_.dialogs->message(main_.get(), ApplicationTitle, message,
                                       Dialogs::Icon::Exclamation);
    });
    main_ = std::make_unique<frmKwaffels>(services_, game_->series(), topTen_, *music_, effects_);
    connect(game_.get(), &GameSession::focusChanged, this, [this] {
        if (main_) main_->showTeacherChoice(game_->focusLine());
    });
    connect(main_.get(), &frmKwaffels::infoRequested, this, &Screens::openInfo);
    connect(main_.get(), &frmKwaffels::helpRequested, this, &Screens::openHelp);
    connect(main_.get(), &frmKwaffels::progressRequested, this, &Screens::openProgress);
    connect(main_.get(), &frmKwaffels::backgroundClicked, this, &Screens::closeHelp);
    connect(main_.get(), &frmKwaffels::helpCloseRequested, this, &Screens::closeHelp);
    connect(main_.get(), &frmKwaffels::exitRequested, this, &Screens::leave);
    main_->showMaximized();
    bringForward(main_.get());
    StartupMarks::mark("main screen shown");
    if (const QString line = game_->focusLine(); !line.isEmpty()) main_->showTeacherChoice(line);

    session_.setPlayerName(services_.dialogs->inputBox(main_.get(), NameTitle, NamePrompt));
    // Not on the way to the first screen: the file is checked as it opens.
    QTimer::singleShot(0, this, &Screens::openHistory);

    if (intro_) {
        intro_->closeForGood();
        retire(intro_);
    }
}

void Screens::openHistory() {
    if (recording_ || !main_ || !game_) return;
    recording_ = true;
    game_->startRecording();
}

bool Screens::finishSchoolSync() { return game_ ? game_->finishSchoolSync() : true; }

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
    infoOpener_ = QApplication::focusWidget();
    info_ = std::make_unique<frmGebruik>(services_);
    connect(info_.get(), &frmGebruik::agreed, this, &Screens::closeInfo);
    info_->showMaximized();
    bringForward(info_.get());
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
        bringForward(main_.get());
        // The keyboard goes back where the child left it, on the information icon.
        if (infoOpener_ && infoOpener_->window() == main_.get()) infoOpener_->setFocus();
    }
    if (info_) {
        info_->closeForGood();
        retire(info_);
    }
}

void Screens::openProgress() {
    if (progress_) {
        progress_->raise();
        progress_->activateWindow();
        return;
    }
    if (!game_ || !game_->history()) return;
    progress_ = std::make_unique<frmVoortgang>(services_, *game_, session_.playerName());
    connect(progress_.get(), &frmVoortgang::closed, this, &Screens::closeProgress);
    progress_->showMaximized();
    if (main_) {
        main_->hide();
        main_->setEnabled(false);
    }
}

void Screens::closeProgress() {
    if (main_) {
        main_->setEnabled(true);
        main_->show();
    }
    if (progress_) retire(progress_);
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
    // A Wayland compositor lets no program raise its own window, so the help icon could not
    // bring back a help screen that the main screen covers: there it stays above the main
    // screen as its own transient window instead.
    if (main_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        help_->setParent(main_.get(), help_->windowFlags());
    connect(help_.get(), &frmHelp::closed, this, [this](bool hadKeyboard) {
        // Closed from its own window: the keyboard goes back to the main screen, where it was.
        if (hadKeyboard && !leaving_ && main_ && main_->isVisible()) bringForward(main_.get());
        retire(help_);
    });
    help_->show();
    bringForward(help_.get());
}

void Screens::closeHelp() {
    if (help_) help_->close();
}

void Screens::leave() {
    if (leaving_ || !main_) return;
    leaving_ = true;
    // The help goes either way; gone first, it cannot stand over the question, which a
    // compositor that places windows itself may put under it.
    closeHelp();
    const bool showScores = services_.dialogs->askYesNo(
        main_.get(), QStringLiteral("EINDE van ") + ApplicationTitle + QStringLiteral("."),
        QStringLiteral("Wil je de 10 hoogste scores zien ?"), Dialogs::Icon::Information);
    // The screens that go are gone before the next one comes: a window manager that hands the
    // keyboard back to the main screen once the question closes would otherwise take it away
    // from the new screen again as the main screen goes.
    if (main_) {
        main_->closeForGood();
        retire(main_);
    }
    if (showScores) {
        frmScores1* screen = scoreScreen();
        screen->show();
        bringForward(screen);
    } else {
        showFarewell();
    }
}

void Screens::closeScoreScreen() {
    if (scores_) {
        scores_->closeForGood();
        retire(scores_);
    }
    showFarewell();
}

void Screens::endProgram() {
    emit programEnded();
    // exit(), not quit(): quit() first asks every window to close, and the farewell screen
    // refuses, as nothing may cut it short. The screens go when the registry does.
    QCoreApplication::exit(0);
}

void Screens::showFarewell() {
    if (farewell_) return;
    // What the server does not have yet goes while the farewell shows, which lasts longer.
    if (game_) game_->beginFinishSchoolSync();
    farewell_ = std::make_unique<frmEinde>(services_, session_.playerName());
    connect(farewell_.get(), &frmEinde::timeUp, this, &Screens::endProgram);
    farewell_->showMaximized();
    bringForward(farewell_.get());
}
