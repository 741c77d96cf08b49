#pragma once

#include <QObject>
#include <QPointer>

#include "platform/services.h"

class frmIntro;
class frmKwaffels;
class frmMuziek;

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

    frmIntro* intro() const;
    frmKwaffels* main() const;
    frmMuziek* music() const;

private:
    void leave();

    Services services_;
    QPointer<frmIntro> intro_;
    QPointer<frmKwaffels> main_;
    QPointer<frmMuziek> music_;
    bool startedUp_ = false;
};
