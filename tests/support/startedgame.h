#pragma once

#include <optional>

#include "app/screens.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "ui/main/frmkwaffels.h"

// A started game, the way main() starts it: splash gone, main screen up, the name answered (or
// cancelled), and the boxes recorded so far forgotten.
struct StartedGame : GameFixture {
    Screens screens{services};

    explicit StartedGame(const std::optional<QString>& name = QStringLiteral("Noor")) {
        dialogs.inputAnswers = {name};
        screens.start();
        screens.startUp();
        dialogs.shown.clear();
    }

    frmKwaffels& main() { return *screens.main(); }
    // The main screen's controls; found afresh, since the screen can go while the game runs.
    MainControls controls() { return MainControls(screens.main()); }
};
