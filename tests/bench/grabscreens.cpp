// Saves pictures of the screens as the game draws them, so that two builds can be compared
// pixel for pixel (tests/bench/compare_screens.sh): the splash, the main screen before a series
// and with its settings and tune panels open, an answered exercise, the help roll as it opens,
// the information screen, the score list, the farewell and the progress screen of that answer. On
// the offscreen platform, with seeded random draws, at the factor KWAFFELS_SCALE gives (1 without),
// on a screen of 3840 x 2160 pixels, so that the maximised screens hold the design area at every
// factor. Usage: grabscreens <folder for the PNG files>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "app/scalesetup.h"
#include "app/screens.h"
#include "core/base/clock.h"
#include "app/cli/commandline.h"
#include "support/controls.h"
#include "support/gamefixture.h"
#include "ui/common/systemfonts.h"
#include "ui/common/uifont.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/info/frmgebruik.h"
#include "ui/intro/frmintro.h"
#include "ui/main/clickableimage.h"
#include "ui/main/frmkwaffels.h"
#include "ui/progress/frmvoortgang.h"
#include "ui/scores/frmscores1.h"

int main(int argc, char* argv[]) {
    QTemporaryFile screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screen.open()) {
        screen.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3840,
                         "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    }
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grabscreens <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    installFontSubstitutions();
    // The system's fonts read as the game reads them.
    SystemFonts::startReading();
    SystemFonts::waitUntilRead();
    ScaleSetup::install(
        app, CommandLine::parseScale(qEnvironmentVariable("KWAFFELS_SCALE")).value_or(1.0));
    int failures = 0;
    const auto save = [&](QWidget* widget, const char* name) {
        QApplication::processEvents();
        if (!widget || !widget->grab().save(out.filePath(QLatin1String(name) + ".png"))) {
            std::fprintf(stderr, "could not grab %s\n", name);
            ++failures;
        }
    };

    GameFixture f;
    f.dialogs.inputAnswers = {QStringLiteral("Meetkind")};
    QTemporaryDir historyFolder;
    SystemClock clock;  // the clock the game itself runs on
    f.services.historyFolder = historyFolder.path();
    f.services.clock = &clock;
    Screens screens(f.services);
    screens.start();
    control<QTimer>(screens.intro(), QStringLiteral("Timer1"))->stop();
    save(screens.intro(), "splash");

    screens.startUp();
    frmKwaffels* main = screens.main();
    const auto click = [main](const char* name) {
        QWidget* widget = control<QWidget>(main, QLatin1String(name));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->click();
        else
            QTest::mouseClick(widget, Qt::LeftButton);
    };
    save(main, "main");
    click("imgInstellen");
    save(main, "settings");
    click("cmdInstellen");
    click("imgMuziek2");
    save(main, "tunes");
    click("cmdMuziekKeuze");
    click("cmdStarten");
    click("cmdOperand(2)");
    click("cmdGetal(1)");
    click("cmdControle");
    save(main, "exercise");

    click("imgHelp");
    if (screens.help()) control<QTimer>(screens.help(), QStringLiteral("tmrVeld"))->stop();
    save(screens.help(), "help");
    click("imgInfo");
    save(screens.info(), "info");
    save(screens.scoreScreen(), "scores");
    frmEinde farewell(f.services, QStringLiteral("Meetkind"));
    save(&farewell, "farewell");
    screens.openProgress();
    save(screens.progress(), "progress");
    return failures;
}
