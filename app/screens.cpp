#include "app/screens.h"

#include <QApplication>
#include <QTimer>

#include "app/appglobals.h"
#include "app/frmintro.h"
#include "game/frmkwaffels.h"
#include "platform/dialogs.h"
#include "sound/frmmuziek.h"
#include "sound/muziek.h"

namespace {

const QString NamePrompt = QStringLiteral(
    "Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
    "Gebruik in dit scherm even de knop 'HELP'\r\n"
    "voor iets meer uitleg bij dit programma.");
const QString NameTitle = QStringLiteral("JE NAAM IS ...");

}  // namespace

Screens::Screens(const Services& services, QObject* parent) : QObject(parent), services_(services) {}

Screens::~Screens() {
    delete main_;
    delete intro_;
    delete music_;
}

frmIntro* Screens::intro() const { return intro_; }
frmKwaffels* Screens::main() const { return main_; }
frmMuziek* Screens::music() const { return music_; }

void Screens::start() {
    intro_ = new frmIntro;
    connect(intro_->Timer1, &QTimer::timeout, this, &Screens::startUp);
    intro_->show();
}

void Screens::startUp() {
    // A modal prompt may let the timer tick again: the sequence runs once.
    if (intro_) intro_->Timer1->stop();
    if (startedUp_) return;
    startedUp_ = true;

    music_ = new frmMuziek(services_.music);
    music_->hide();
    Muziek::StartOpeningTune(*music_);
    Muziek::ToggleMusic(*music_);
    Muziek::ToggleMusic(*music_);

    main_ = new frmKwaffels(services_);
    main_->setMusicHolder(music_);
    connect(main_, &frmKwaffels::exitRequested, this, &Screens::leave);
    main_->showMaximized();
    main_->raise();
    main_->activateWindow();

    const QString answer = services_.dialogs->inputBox(main_, NameTitle, NamePrompt);
    PlayerName = answer.isEmpty() ? DefaultPlayerName : answer;

    if (intro_) {
        intro_->canClose_ = true;
        intro_->close();
        intro_->deleteLater();
    }
}

void Screens::leave() {
    if (main_) main_->closeForGood();
    QApplication::quit();
}
