#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/screentext/uiscale.h"
#include "support/startedgame.h"
#include "ui/common/uifont.h"
#include "ui/farewell/frmeinde.h"
#include "ui/help/frmhelp.h"
#include "ui/info/frmgebruik.h"
#include "ui/scores/frmscores1.h"

namespace {

// Counts every mouse event the application sees: a keyboard game must have none.
struct MouseCounter : QObject {
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                ++events;
                break;
            default:
                break;
        }
        return false;
    }
};

struct KeyboardGame : StartedGame {
    MouseCounter mouse;

    KeyboardGame() {
        qApp->installEventFilter(&mouse);
        activate(screens.main());
    }
    ~KeyboardGame() { qApp->removeEventFilter(&mouse); }

    static void activate(QWidget* window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    static QWidget* target() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target(), k, modifiers);
    }
    static void type(char c) { QTest::keyClick(target(), c); }

    // Tab (or Shift+Tab) until the focus is on the wanted control; false when it never comes.
    static bool tabTo(const QWidget* wanted, bool back = false) {
        for (int i = 0; i < 60 && QApplication::focusWidget() != wanted; ++i)
            key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget() == wanted;
    }
};

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    // A whole series of 10 at each level with keys alone: the level through the settings icon,
    // "Starten", the operation keys, Shift+Tab and arrows to the number, Space, Enter to judge
    // and to go on, "Nog eens".
    void wholeSeries_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("gemakkelijk") << 1;
        QTest::newRow("iets moeilijker") << 2;
        QTest::newRow("extra moeilijk") << 3;
    }
    void wholeSeries() {
        QFETCH(int, level);
        KeyboardGame game;
        frmKwaffels& s = game.main();
        const MainControls c = game.controls();

        QVERIFY(game.tabTo(c.imgInstellen));
        game.key(Qt::Key_Space);
        QVERIFY(c.fraInstellen3->isVisible());
        QCOMPARE(QApplication::focusWidget(), c.opt5);
        for (int i = 1; i < level; ++i) game.key(Qt::Key_Down);
        QVERIFY(c.level(level)->isChecked());
        game.key(Qt::Key_Escape);
        QVERIFY(c.fraInstellen3->isHidden());
        QCOMPARE(s.series().difficulty(), level);
        // Nothing changed: back on the icon; another level: set up afresh, on "Starten".
        QCOMPARE(QApplication::focusWidget(),
                 level == 1 ? static_cast<QWidget*>(c.imgInstellen) : c.cmdStarten);
        QVERIFY(game.tabTo(c.cmdStarten));

        game.key(Qt::Key_Return);
        int score = 0;
        const char* keys[] = {"+", "-", "x*", ":/"};
        for (int i = 0; i < 10; ++i) {
            const Exercise e = s.series().exercise();
            QCOMPARE(s.series().state(), Series::State::AwaitingChoice);
            QCOMPARE(QApplication::focusWidget(), c.cmdOperand[0]);
            const bool right = i % 4 != 3;
            // The operation by its key, in both spellings where there are two.
            const QString op = right                              ? e.operation
                               : e.operation == QLatin1String("+") ? QStringLiteral("-")
                                                                  : QStringLiteral("+");
            const char* spellings = keys[QStringLiteral("+-x:").indexOf(op)];
            game.type(spellings[i % 2 < int(strlen(spellings)) ? i % 2 : 0]);
            QCOMPARE(s.series().chosenOperation(), op);
            // Half an answer: the keyboard goes on to the numbers, whose panel reads the sum.
            QCOMPARE(QApplication::focusWidget(), c.cmdGetal[0]);
            QVERIFY(c.cmdControle->isHidden());
            QVERIFY(c.fraGetal1->accessibleName().startsWith(e.firstNumber + " "));

            // On to the number's frame, then the arrows inside it.
            QPushButton* number = c.numberButton(e.factor);
            QVERIFY(number);
            for (int t = 0;
                 t < 20 && QApplication::focusWidget()->parentWidget() != number->parentWidget();
                 ++t)
                game.key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->parentWidget(), number->parentWidget());
            for (int t = 0; t < 3 && QApplication::focusWidget() != number; ++t)
                game.key(Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), number);
            game.key(Qt::Key_Space);
            QCOMPARE(s.series().chosenNumber(), e.factor);
            QCOMPARE(QApplication::focusWidget(), c.cmdControle);

            game.key(Qt::Key_Return);
            QCOMPARE(s.series().exerciseCount(), i + 1);
            if (right) score += level;
            QCOMPARE(s.series().score(), score);
            const bool last = i == 9;
            QCOMPARE(QApplication::focusWidget(), last ? c.cmdOpnieuw : c.cmdVolgende);
            if (!last) game.key(Qt::Key_Return);
        }
        QCOMPARE(game.dialogs.shown.last().title, QStringLiteral("EINDE VAN DE OEFENING !"));
        game.key(Qt::Key_Enter);
        QCOMPARE(s.series().state(), Series::State::NoSeries);
        QVERIFY(c.cmdStarten->isVisible());
        QCOMPARE(QApplication::focusWidget(), c.cmdStarten);
        QCOMPARE(game.mouse.events, 0);
    }

    // The icons and the screens behind them, with keys alone, also with the screens grown by a
    // factor, where the controls sit in a centred area of their own.
    void iconsAndScreens_data() {
        QTest::addColumn<double>("factor");
        QTest::newRow("design size") << 1.0;
        QTest::newRow("factor 2") << 2.0;
    }
    void iconsAndScreens() {
        QFETCH(double, factor);
        const UiScale::Override scale(factor);
        KeyboardGame game;
        frmKwaffels& s = game.main();
        const MainControls c = game.controls();

        // F1 opens the help, Escape closes it.
        game.key(Qt::Key_F1);
        QVERIFY(game.screens.help());
        QTest::keyClick(game.screens.help(), Qt::Key_Escape);
        QTRY_VERIFY(!game.screens.help());
        game.activate(&s);

        QVERIFY(game.tabTo(c.imgHelp));
        game.key(Qt::Key_Return);
        QVERIFY(game.screens.help());
        QTest::keyClick(game.screens.help(), Qt::Key_Escape);
        QTRY_VERIFY(!game.screens.help());
        game.activate(&s);

        // Beside the main screen, the help also closes with Escape from the main screen.
        game.key(Qt::Key_F1);
        QVERIFY(game.screens.help());
        game.activate(&s);
        game.key(Qt::Key_Escape);
        QTRY_VERIFY(!game.screens.help());
        QCOMPARE(QApplication::focusWidget(), c.imgHelp);

        // Music off and on.
        const MusicPlayer::PlayState musicState = game.music.state;
        QVERIFY(game.tabTo(c.imgMuziek));
        QVERIFY(c.imgMuziek->isChecked());  // a switch that says the music is on
        game.key(Qt::Key_Space);
        QVERIFY(game.music.state != musicState);
        QVERIFY(!c.imgMuziek->isChecked());
        game.key(Qt::Key_Return);
        QCOMPARE(game.music.state, musicState);
        QVERIFY(c.imgMuziek->isChecked());

        // A tune: the panel opens on the chosen tune, selected; an arrow picks the next, Tab
        // stays in the panel, O.K. plays it.
        QVERIFY(game.tabTo(c.imgMuziek2));
        game.key(Qt::Key_Space);
        QVERIFY(c.fraMuziek->isVisible());
        QCOMPARE(QApplication::focusWidget(), c.optMuziek[3]);
        QVERIFY(c.optMuziek[3]->isChecked());
        game.key(Qt::Key_Down);
        QVERIFY(c.optMuziek[4]->isChecked());
        for (int t = 0; t < 12; ++t) {
            game.key(Qt::Key_Tab);
            QVERIFY(c.fraMuziek->isAncestorOf(QApplication::focusWidget()));
        }
        QVERIFY(game.tabTo(c.cmdMuziekKeuze));
        game.key(Qt::Key_Return);
        QVERIFY(c.fraMuziek->isHidden());
        QCOMPARE(QApplication::focusWidget(), c.imgMuziek2);

        // The information screen and back.
        QVERIFY(game.tabTo(c.imgInfo, true));
        game.key(Qt::Key_Return);
        frmGebruik* info = game.screens.info();
        QVERIFY(info);
        game.activate(info);
        QCOMPARE(QApplication::focusWidget(), control<QLabel>(info, "lblMail"));  // first control
        QVERIFY(game.tabTo(control<QLabel>(info, "lblURL")));
        game.key(Qt::Key_Return);
        QCOMPARE(game.links.opened.size(), 1);
        QVERIFY(game.tabTo(control<QPushButton>(info, "cmdSluit")));
        game.key(Qt::Key_Space);
        QTRY_VERIFY(!game.screens.info());
        QVERIFY(s.isVisible());
        game.activate(&s);
        QCOMPARE(QApplication::focusWidget(), c.imgInfo);  // back where it was opened

        // Leaving: the exit icon, Yes to the top 10, Escape closes it, the farewell follows.
        game.dialogs.yesNoAnswers = {true};
        QVERIFY(game.tabTo(c.imgSluiten));
        game.key(Qt::Key_Space);
        frmScores1* scores = game.screens.scores();
        QVERIFY(scores && scores->isVisible());
        game.activate(scores);
        QCOMPARE(QApplication::focusWidget(), control<QListWidget>(scores, "lstScores"));
        game.key(Qt::Key_Escape);
        QVERIFY(game.screens.farewell());
        QCOMPARE(game.mouse.events, 0);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
