#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/screens.h"
#include "ui/main/frmkwaffels.h"
#include "ui/help/frmhelp.h"
#include "ui/common/clickableimage.h"
#include "ui/common/uifont.h"
#include "support/gamefixture.h"

namespace {

struct StartedGame : GameFixture {
    Screens screens{services};
    StartedGame() {
        dialogs.inputAnswers = {QStringLiteral("Daan")};
        screens.start();
        screens.startUp();
        screens.main()->resize(1337, 808);
    }
};

}  // namespace

// How the main screen opens, brings forward and closes the help screen.
class TestHelpOpening : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void helpIconOpensOneHelpScreen() {
        StartedGame game;
        QTest::mouseClick(game.screens.main()->imgHelp, Qt::LeftButton);
        frmHelp* help = game.screens.help();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("  UITLEG  bij  KWAFFELS."));
        QVERIFY(game.screens.main()->isVisible());  // not modal: the main screen stays usable

        for (int tick = 0; tick < 30; ++tick) help->tmrVeld_Timer();
        const qint32 offset = help->ScrollOffset;
        QTest::mouseClick(game.screens.main()->imgHelp, Qt::LeftButton);
        QCOMPARE(game.screens.help(), help);   // the same screen, brought forward
        QCOMPARE(help->ScrollOffset, offset);  // and its roll goes on where it was
    }

    void backgroundClickClosesHelpOnly() {
        StartedGame game;
        frmKwaffels* main = game.screens.main();
        // Without a help screen a background click changes nothing.
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1000, 700));
        QVERIFY(!game.screens.help());

        main->imgHelp->clicked();
        QPointer<frmHelp> help = game.screens.help();
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(400, 300));  // the welcome picture
        QTest::mouseClick(main->cmdStarten, Qt::LeftButton);            // a control: the help stays
        QTest::mouseClick(main, Qt::RightButton, {}, QPoint(1000, 700));  // only the left button
        QVERIFY(help && help->isVisible());
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1000, 700));
        QTRY_VERIFY(!help);

        // Opening again starts afresh.
        main->imgHelp->clicked();
        QVERIFY(game.screens.help());
        QVERIFY(game.screens.help()->cmdEinde->isHidden());
    }

    void leavingClosesTheHelpScreen() {
        StartedGame game;
        game.screens.main()->imgHelp->clicked();
        QPointer<frmHelp> help = game.screens.help();
        game.dialogs.yesNoAnswers = {false};
        game.screens.main()->imgSluiten->clicked();
        QTRY_VERIFY(!help);
        QVERIFY(game.screens.farewell());
    }
};

QTEST_MAIN(TestHelpOpening)
#include "test_helpopening.moc"
