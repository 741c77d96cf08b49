#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/screens.h"
#include "core/screentext/uiscale.h"
#include "support/gamefixture.h"
#include "support/maincontrols.h"
#include "ui/common/uifont.h"
#include "ui/intro/frmintro.h"
#include "ui/main/frmkwaffels.h"

namespace {

const QString Prompt = QStringLiteral(
    "Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
    "Gebruik in dit scherm even de knop 'HELP'\r\n"
    "voor iets meer uitleg bij dit programma.");

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void splashComesFirstAndAlone() {
        GameFixture f;
        Screens screens(f.services);
        screens.start();
        QVERIFY(screens.intro());
        QVERIFY(screens.intro()->isVisible());
        QVERIFY(!screens.main());
        QVERIFY(!screens.music());
        QVERIFY(f.music.calls.isEmpty());
        QVERIFY(f.dialogs.shown.isEmpty());

        frmIntro* intro = screens.intro();
        QVERIFY(intro->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(control<QFrame>(intro, "FrameIntro")->geometry().size(), QSize(440, 318));
        const QTimer* timer = control<QTimer>(intro, "Timer1");
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(timer->isActive());
        QCOMPARE(control<QLabel>(intro, "Label1")->text(), QStringLiteral("Kwaffels"));
        QCOMPARE(control<QLabel>(intro, "lblVersion")->text(), QStringLiteral("Versie 1.0"));
        QCOMPARE(control<QLabel>(intro, "lblIntro3")->text(),
                 QStringLiteral("KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO "
                                "ZOPRAX\" VOOR MEER UITLEG."));
        QCOMPARE(control<QLabel>(intro, "lblDank")->text(),
                 QStringLiteral("Met dank aan : All Internet Community - ..."));
        // Escape and a close request from outside leave the splash standing.
        QTest::keyClick(intro, Qt::Key_Escape);
        intro->close();
        QVERIFY(intro->isVisible());
    }

    // The splash's window goes to the window manager before its texts and logo are made (and a
    // splash window handles its events while being shown); its first paint still has them all.
    void splashPaintsWholeFirstTime() {
        struct FirstPaint : QObject {
            bool seen = false;
            bool whole = false;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint && !seen) {
                    seen = true;
                    const auto* logo = watched->findChild<QLabel*>(QStringLiteral("imgLogo"));
                    const auto* thanks = watched->findChild<QLabel*>(QStringLiteral("lblDank"));
                    whole = logo && !logo->pixmap().isNull() && thanks && thanks->isVisible();
                }
                return false;
            }
        } firstPaint;
        frmIntro::startLoadingLogo();
        frmIntro splash;
        splash.installEventFilter(&firstPaint);
        splash.show();
        QTRY_VERIFY(firstPaint.seen);
        QVERIFY(firstPaint.whole);
    }

    void nameAnswers_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a name") << std::optional<QString>(QStringLiteral("Anna")) << "Anna";
        QTest::newRow("OK on an empty field") << std::optional<QString>(QString()) << "vriendje";
        QTest::newRow("Cancel") << std::optional<QString>() << "vriendje";
        QTest::newRow("only blanks, kept as typed")
            << std::optional<QString>(QStringLiteral("   ")) << "   ";
        QTest::newRow("twenty characters, kept whole")
            << std::optional<QString>(QStringLiteral("Anna-Sofie Vermeulen"))
            << "Anna-Sofie Vermeulen";
        QTest::newRow("blanks around a name")
            << std::optional<QString>(QStringLiteral(" Jan ")) << " Jan ";
    }
    void nameAnswers() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, stored);
        GameFixture f;
        f.dialogs.inputAnswers = {answer};
        Screens screens(f.services);
        screens.start();
        screens.startUp();
        QCOMPARE(screens.session().playerName(), stored);
    }

    // While the prompt is open the main screen is already set up and shown, the music plays
    // and the splash is still there; it goes only once the prompt is answered.
    void startUpSequence() {
        GameFixture f;
        Screens screens(f.services);
        screens.start();
        bool checkedWhileOpen = false;
        f.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) {
            QVERIFY(screens.main());
            QVERIFY(screens.main()->isVisible());
            QVERIFY(screens.main()->windowState() & Qt::WindowMaximized);
            const MainControls c(screens.main());
            QVERIFY(c.cmdStarten->isVisible());
            QVERIFY(c.img01->isVisible());
            QVERIFY(screens.intro());
            QCOMPARE(f.music.state, MusicPlayer::PlayState::Playing);
            QVERIFY(screens.session().playerName().isEmpty());
            checkedWhileOpen = true;
        };
        f.dialogs.inputAnswers = {QStringLiteral("Kim")};
        // Started from the desktop menu: the current folder holds no tunes.
        QTemporaryDir home;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(home.path()));
        screens.startUp();
        QDir::setCurrent(previous);
        QVERIFY(checkedWhileOpen);

        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogs::Kind::Input);
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("JE NAAM IS ..."));
        QCOMPARE(f.dialogs.shown[0].text, Prompt);

        // The music's own load and the start-up each set the opening tune and toggle twice;
        // the tune comes from the program folder.
        const QString opening = f.folder.file(QStringLiteral("Geluid/cooleys.mid"));
        const QStringList pass = {QStringLiteral("file ") + opening, "play", "stop", "play"};
        QCOMPARE(f.music.calls, pass + pass);
        QCOMPARE(f.music.state, MusicPlayer::PlayState::Playing);

        QTRY_VERIFY(!screens.intro());
        QVERIFY(screens.music());
        // No window of the game's is on show but the main screen.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == screens.main() ||
                         !window->objectName().startsWith(QLatin1String("frm")),
                     qPrintable(window->objectName()));
        QCOMPARE(screens.session().playerName(), QStringLiteral("Kim"));
    }

    // A further tick while the prompt is open must not start the game a second time.
    void sequenceRunsOnce() {
        GameFixture f;
        Screens screens(f.services);
        screens.start();
        f.dialogs.whileOpen = [&](const ScriptedDialogs::Box&) {
            QVERIFY(!control<QTimer>(screens.intro(), "Timer1")->isActive());
            screens.startUp();
        };
        screens.startUp();
        screens.startUp();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.music.calls.size(), 8);
        QCOMPARE(screens.session().playerName(), QStringLiteral("vriendje"));
    }

    // The logo decoded ahead on another thread is the very one decoded in place; decoded
    // ahead for another factor than the splash is built at, it is decoded again at the size
    // the splash needs.
    void logoDecodedAhead_data() {
        QTest::addColumn<double>("aheadAt");
        QTest::addColumn<double>("builtAt");
        QTest::newRow("factor 1") << 1.0 << 1.0;
        QTest::newRow("factor 1.75") << 1.75 << 1.75;
        QTest::newRow("factor 3.5") << 3.5 << 3.5;
        QTest::newRow("factor changed since") << 1.0 << 2.5;
    }
    void logoDecodedAhead() {
        QFETCH(double, aheadAt);
        QFETCH(double, builtAt);
        QImage inPlace;
        {
            UiScale::Override factor(builtAt);
            frmIntro splash;
            splash.show();
            inPlace = control<QLabel>(&splash, "imgLogo")->pixmap().toImage();
        }
        {
            UiScale::Override factor(aheadAt);
            frmIntro::startLoadingLogo();
        }
        UiScale::Override factor(builtAt);
        frmIntro splash;
        splash.show();
        const QLabel* logo = control<QLabel>(&splash, "imgLogo");
        const QImage ahead = logo->pixmap().toImage();
        QCOMPARE(ahead.size(), logo->size());
        QVERIFY(ahead == inPlace);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
