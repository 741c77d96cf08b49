/*
 * Drives a started game through its ways of leaving and checks which screen follows. Each test
 * sets up its own game, triggers the exit from the main screen, and then inspects the recorded
 * dialogs and the farewell or scores screen. Answering no leads directly to the farewell;
 * answering yes puts the top ten in between, until that screen is closed. The first test also runs
 * the event loop to its end, to see that the farewell's timer finishes the program.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/startedgame.h"
#include "ui/common/uifont.h"
#include "ui/farewell/frmeinde.h"
#include "ui/scores/frmscores1.h"

namespace {

// A started game with Lotte at the keys.
struct Game : StartedGame {
    // An empty optional stands for a name prompt that was cancelled; left out, the player is
    // Lotte.
    explicit Game(const std::optional<QString>& name = QStringLiteral("Lotte"))
        : StartedGame(name) {}
};

const QString ExitTitle = QStringLiteral("EINDE van KWAFFELS.");
const QString ExitQuestion = QStringLiteral("Wil je de 10 hoogste scores zien ?");

}  // namespace

class TestLeaving : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the text measured below is laid out with the substituted
    // fonts.
    void initTestCase() { installFontSubstitutions(); }

    void noGoesStraightToTheFarewell() {
        Game game;
        // The answer has to be in place before the click: the question is asked and answered while
        // the click is handled, so the results can be checked right after it.
        game.dialogs.yesNoAnswers = {false};
        QSignalSpy ended(&game.screens, &Screens::programEnded);
        const QByteArray scoresBefore = game.folder.read(QStringLiteral("Data/scores1.dat"));

        QTest::mouseClick(game.controls().imgSluiten, Qt::LeftButton);

        QCOMPARE(game.dialogs.shown.size(), 1);
        QCOMPARE(game.dialogs.shown[0].kind, ScriptedDialogs::Kind::YesNo);
        QCOMPARE(game.dialogs.shown[0].title, ExitTitle);
        QCOMPARE(game.dialogs.shown[0].text, ExitQuestion);
        QCOMPARE(game.dialogs.shown[0].icon, Dialogs::Icon::Information);

        frmEinde* farewell = game.screens.farewell();
        QVERIFY(farewell && farewell->isVisible());
        QCOMPARE(farewell->windowTitle(), QStringLiteral("  KWAFFELS."));
        QCOMPARE(control<QLabel>(farewell, "lblNaam")->text(), QStringLiteral("Lotte"));
        QCOMPARE(control<QLabel>(farewell, "Label2")->text(), QStringLiteral("Bedankt,"));
        const QLabel* text = control<QLabel>(farewell, "Label1");
        QCOMPARE(text->text().split(QLatin1Char('\n')),
                 QStringList({"Vond je het de moeite waard ?", "Fijn zo !",
                              "Bedankt voor je moeite en ...", "tot een volgende keer !"}));
        // All four lines fit whole, descenders of the last one included, at the designed place.
        const QFontMetrics metrics(text->font());
        QCOMPARE(text->pos(), QPoint(264, 424));
        // The height of 1000 leaves room for wrapping at the label's own width, so the result is
        // the height the text really needs.
        const QRect needed = metrics.boundingRect(QRect(0, 0, text->width(), 1000),
                                                  Qt::AlignLeft | Qt::TextWordWrap, text->text());
        QVERIFY(text->height() >= needed.height());
        // With a line spacing of 20, four lines give 80 / 20 = 4; a phrase that wrapped would make
        // it 5.
        QCOMPARE(needed.height() / metrics.lineSpacing(), 4);  // one line per phrase
        for (const QString& line : text->text().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= text->width(), qPrintable(line));
        const QTimer* timer = control<QTimer>(farewell, "Timer1");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 3500);
        QVERIFY(!game.screens.scores());
        // The main screen goes only once events are processed, hence the wait instead of a direct
        // check.
        QTRY_VERIFY(!game.screens.main());
        QVERIFY(game.screens.music());  // the music plays on until the end
        QCOMPARE(game.music.state, MusicPlayer::PlayState::Playing);

        // Nothing stops the farewell; when its time is up the program's event loop ends with
        // status 0, writing nothing.
        farewell->close();
        QVERIFY(farewell->isVisible());
        // Without it a farewell that never ended would hang the test. At 10000 ms it comes well
        // after the 3500 ms timer, and its status 99 fails the comparison with 0.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });  // a watchdog
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(game.folder.read(QStringLiteral("Data/scores1.dat")), scoresBefore);
    }

    void yesShowsTheTopTenUntilSluiten() {
        Game game;
        game.dialogs.yesNoAnswers = {true};
        // Emits the icon's signal directly, without a mouse event; the slots connected to it still
        // run.
        game.controls().imgSluiten->clicked();

        frmScores1* scores = game.screens.scores();
        QVERIFY(scores && scores->isVisible());
        QCOMPARE(control<QListWidget>(scores, "lstScores")->count(), 10);
        QVERIFY(!game.screens.farewell());
        QTRY_VERIFY(!game.screens.main());

        QTest::mouseClick(control<QPushButton>(scores, "cmdSluiten"), Qt::LeftButton);
        QVERIFY(game.screens.farewell());
        QVERIFY(game.screens.farewell()->isVisible());
        QVERIFY(control<QTimer>(game.screens.farewell(), "Timer1")->isActive());
        QTRY_VERIFY(!game.screens.scores());
    }

    void cancelledNameIsGreetedAsVriendje() {
        Game game(std::nullopt);
        game.dialogs.yesNoAnswers = {false};
        game.controls().imgSluiten->clicked();
        QCOMPARE(control<QLabel>(game.screens.farewell(), "lblNaam")->text(),
                 QStringLiteral("vriendje"));
    }

    // The window manager's close button on the main screen asks the same question.
    void closingTheMainScreenAsksToLeave() {
        Game game;
        game.dialogs.yesNoAnswers = {false};
        game.screens.main()->close();
        QCOMPARE(game.dialogs.shown.size(), 1);
        QCOMPARE(game.dialogs.shown[0].title, ExitTitle);
        QVERIFY(game.screens.farewell());
    }

    // The farewell screen does not depend on its picture.
    void farewellWithoutPicture() {
        Game game;
        // Removed before leaving, because the farewell screen is not there until then and so
        // cannot have loaded the picture yet.
        QFile::remove(game.folder.file(QStringLiteral("Beeld/kwaffel10.gif")));
        game.controls().imgSluiten->clicked();
        QVERIFY(control<QLabel>(game.screens.farewell(), "imgEinde")->pixmap().isNull());
        QVERIFY(control<QTimer>(game.screens.farewell(), "Timer1")->isActive());
    }
};

QTEST_MAIN(TestLeaving)
#include "test_leaving.moc"
