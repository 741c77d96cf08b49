#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/startedgame.h"
#include "ui/common/uifont.h"
#include "ui/help/frmhelp.h"

namespace {

// The main screen at its design size, whatever the offscreen screen's size: the clicks below
// land on its bare surface there.
struct DesignSizedGame : StartedGame {
    DesignSizedGame() : StartedGame(QStringLiteral("Daan")) { screens.main()->resize(1337, 808); }
};

}  // namespace

// How the main screen opens, brings forward and closes the help screen.
class TestHelpOpening : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void helpIconOpensOneHelpScreen() {
        DesignSizedGame game;
        QTest::mouseClick(game.controls().imgHelp, Qt::LeftButton);
        frmHelp* help = game.screens.help();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("  UITLEG  bij  KWAFFELS."));
        QVERIFY(game.screens.main()->isVisible());  // not modal: the main screen stays usable

        for (int tick = 0; tick < 30; ++tick) help->tmrVeld_Timer();
        const qint32 offset = help->scrollOffset();
        QTest::mouseClick(game.controls().imgHelp, Qt::LeftButton);
        QCOMPARE(game.screens.help(), help);     // the same screen, brought forward
        QCOMPARE(help->scrollOffset(), offset);  // and its roll goes on where it was
    }

    void backgroundClickClosesHelpOnly() {
        DesignSizedGame game;
        frmKwaffels* main = game.screens.main();
        const MainControls c = game.controls();
        // Without a help screen a background click changes nothing.
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1000, 700));
        QVERIFY(!game.screens.help());

        c.imgHelp->clicked();
        QPointer<frmHelp> help = game.screens.help();
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(400, 300));  // the welcome picture
        QTest::mouseClick(c.cmdStarten, Qt::LeftButton);                // a control: the help stays
        QTest::mouseClick(main, Qt::RightButton, {}, QPoint(1000, 700));  // only the left button
        QVERIFY(help && help->isVisible());
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1000, 700));
        QTRY_VERIFY(!help);

        // Opening again starts afresh.
        c.imgHelp->clicked();
        QVERIFY(game.screens.help());
        QVERIFY(control<QPushButton>(game.screens.help(), "cmdEinde")->isHidden());
    }

    void leavingClosesTheHelpScreen() {
        DesignSizedGame game;
        game.controls().imgHelp->clicked();
        QPointer<frmHelp> help = game.screens.help();
        game.dialogs.yesNoAnswers = {false};
        game.controls().imgSluiten->clicked();
        QTRY_VERIFY(!help);
        QVERIFY(game.screens.farewell());
    }
};

QTEST_MAIN(TestHelpOpening)
#include "test_helpopening.moc"
