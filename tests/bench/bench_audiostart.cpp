// What sound costs the game at start-up and in memory, and whether the speaker gets what it
// should. Run by tests/bench/measure_audio.sh under an X server; the modes:
//   splash [--silent]   launch to the first paint of the splash screen (KWAFFELS_LAUNCH_NS holds
//                       the launch time in ns of CLOCK_REALTIME)
//   startup [--silent]  opening the audio device (done while the splash shows), then the splash
//                       timer's work: the music and its opening tune, main screen, name prompt
//   main [--silent]     launch to the first paint of the main screen, the start-up step run as
//                       soon as the splash is up
//   rss [--silent]      resident memory after 3 s of music on the main screen
//   idle [--silent]     processor time used over 10 s on the main screen (title scrolling,
//                       music playing), after 2 s to settle
//   bare                resident memory of a bare Qt window after 3 s
//   disk                music for 2 s, a click on the music icon, 2 s more; prints the moments
//                       (ms after the device opened) for the check of the disk driver's file
// --silent runs the same with the silent players and without opening the audio device.
// KWAFFELS_SCALE pins the scale factor as in the game; without it the screen decides.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/scalesetup.h"
#include "app/screens.h"
#include "audio/sdlaudio.h"
#include "audio/sdleffectplayer.h"
#include "audio/sdlmusicplayer.h"
#include "app/cli/commandline.h"
#include "core/base/randomsource.h"
#include "core/screentext/uiscale.h"
#include "core/sound/nullaudio.h"
#include "support/controls.h"
#include "support/scripteddialogs.h"
#include "ui/common/uifont.h"
#include "ui/intro/frmintro.h"
#include "ui/main/clickableimage.h"
#include "ui/main/frmkwaffels.h"

namespace {

qint64 realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString memory() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    QStringList lines;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
            lines << QString::fromLatin1(line.simplified());
    return lines.join(QStringLiteral("  "));
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Calls `then` once, at the first paint of `window` (or of the window named `windowName`, which
// may not exist yet) or of anything on it.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : window_(window), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    FirstPaint(const QString& windowName, std::function<void()> then)
        : window_(nullptr), windowName_(windowName), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ours = widget && (window_ ? widget->window() == window_
                                             : widget->window()->objectName() == windowName_);
        if (event->type() == QEvent::Paint && then_ && ours) {
            auto then = std::move(then_);
            then_ = nullptr;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, then);
        }
        return false;
    }

private:
    QWidget* window_;
    QString windowName_;
    std::function<void()> then_;
};

}  // namespace

// The harness leaves with QCoreApplication::exit: quit() would first ask every window to close,
// and the splash refuses.
int main(int argc, char* argv[]) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("splash");
    const bool silent = argc > 2 && QByteArray(argv[2]) == "--silent";
    const qint64 launched = qEnvironmentVariableIsSet("KWAFFELS_LAUNCH_NS")
                                ? qgetenv("KWAFFELS_LAUNCH_NS").toLongLong()
                                : realtimeNs();

    QApplication app(argc, argv);
    if (mode == "bare") {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QTimer::singleShot(3000, [] {
            std::printf("bare  %s\n", qPrintable(memory()));
            QCoreApplication::exit(0);
        });
        return app.exec();
    }

    installFontSubstitutions();
    ScaleSetup::install(
        app, ScaleSetup::choose(CommandLine::parseScale(qEnvironmentVariable("KWAFFELS_SCALE"))));
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("Meetkind")};
    SystemRandom random;
    QElapsedTimer sinceOpen;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<EffectPlayer> effects;
    std::unique_ptr<MusicPlayer> music;
    if (silent) {
        effects = std::make_unique<SilentEffectPlayer>();
        music = std::make_unique<SilentMusicPlayer>();
    } else {
        audio = std::make_unique<SdlAudio>();
        effects = std::make_unique<SdlEffectPlayer>(*audio);
        music = std::make_unique<SdlMusicPlayer>(*audio);
    }
    const char* label = silent ? "silent" : "sound ";

    Services services;
    services.dialogs = &dialogs;
    services.random = &random;
    services.effects = effects.get();
    services.music = music.get();
    services.programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");

    Screens screens(services);
    screens.start();
    screens.intro()->stopTimer();  // the harness decides when the game goes on

    std::unique_ptr<FirstPaint> mainPaint;
    FirstPaint splash(screens.intro(), [&] {
        const double toSplash = (realtimeNs() - launched) / 1e6;
        if (mode == "splash") {
            std::printf("%s launch to splash %.1f ms\n", label, toSplash);
            QCoreApplication::exit(0);
            return;
        }
        // As in the program: the device opens while the splash shows, the start-up step comes
        // later (after three seconds there; here as soon as the device is open).
        if (audio) {
            QElapsedTimer opening;
            opening.start();
            audio->ensureOpen();
            sinceOpen.start();
            std::printf("%s device opening (%s) %.1f ms\n", label, qPrintable(audio->driverName()),
                        opening.nsecsElapsed() / 1e6);
        }
        QElapsedTimer step;
        step.start();
        if (mode == "main") {
            mainPaint = std::make_unique<FirstPaint>(QStringLiteral("frmKwaffels"), [&] {
                std::printf("%s factor %.2f launch to main screen %.1f ms\n", label,
                            UiScale::factor(), (realtimeNs() - launched) / 1e6);
                QCoreApplication::exit(0);
            });
        }
        screens.startUp();
        const double startUpMs = step.nsecsElapsed() / 1e6;
        if (mode == "startup") {
            std::printf("%s start-up step %.1f ms (music state %d)\n", label, startUpMs,
                        int(music->playState()));
            QCoreApplication::exit(0);
        } else if (mode == "idle") {
            QTimer::singleShot(2000, [&] {
                const double from = processorSeconds();
                QTimer::singleShot(10000, [&, from] {
                    std::printf("%s factor %.2f idle processor %.2f %% (music state %d)\n", label,
                                UiScale::factor(), (processorSeconds() - from) / 10.0 * 100.0,
                                int(music->playState()));
                    QCoreApplication::exit(0);
                });
            });
        } else if (mode == "rss") {
            QTimer::singleShot(3000, [&] {
                std::printf("%s factor %.2f music state %d  %s\n", label, UiScale::factor(),
                            int(music->playState()), qPrintable(memory()));
                QCoreApplication::exit(0);
            });
        } else if (mode == "disk") {
            std::printf("playing-from %lld\n", sinceOpen.elapsed());
            QTimer::singleShot(2000, [&] {
                std::printf("click %lld\n", sinceOpen.elapsed());
                QTest::mouseClick(control<ClickableImage>(screens.main(), "imgMuziek"),
                                  Qt::LeftButton);
                std::printf("state-after-click %d\n", int(music->playState()));
                QTimer::singleShot(2000, [&] {
                    std::printf("end %lld\n", sinceOpen.elapsed());
                    QCoreApplication::exit(0);
                });
            });
        }
    });
    return app.exec();
}
