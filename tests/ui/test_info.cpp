#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/screens.h"
#include "support/gamefixture.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/clickableimage.h"
#include "ui/common/linklabel.h"
#include "ui/common/uifont.h"
#include "ui/info/frmgebruik.h"
#include "ui/main/frmkwaffels.h"

namespace {

struct StartedGame : GameFixture {
    Screens screens{services};
    StartedGame() {
        dialogs.inputAnswers = {QStringLiteral("Noor")};
        screens.start();
        screens.startUp();
    }
};

}  // namespace

class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void takesTheMainScreensPlaceAndGivesItBack() {
        StartedGame game;
        frmKwaffels* main = game.screens.main();
        // Something going on that must survive the visit.
        main->cmdStarten->click();
        main->cmdGetal[0]->click();
        const QString line = main->series().exerciseLine();
        main->opt6->setChecked(true);
        const qint64 welcome = main->img01->pixmap().cacheKey();
        const QString title = main->TitleText;

        QTest::mouseClick(main->imgInfo, Qt::LeftButton);
        frmGebruik* info = game.screens.info();
        QVERIFY(info && info->isVisible());
        QVERIFY(info->windowState() & Qt::WindowMaximized);
        QVERIFY(!main->isVisible());
        QCOMPARE(info->windowTitle(),
                 QStringLiteral("   ZOPRAX - Uw partner in educatieve software"));
        QCOMPARE(info->lblGebruik->text(), QStringLiteral("GEBRUIKSOVEREENKOMST"));
        QVERIFY(info->Text2->isReadOnly());
        QCOMPARE(info->cmdSluit->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 QStringLiteral("Ik heb de overeenkomst gelezen en ga &akkoord"));
        QVERIFY(info->Text2->toPlainText().contains(QStringLiteral("gratis")));

        // The access key: Alt+A presses the agree button.
        info->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(info));
        QTest::keyClick(info, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(main->isVisible());  // an access key presses its button with a short animation
        QTRY_VERIFY(!game.screens.info());
        QCOMPARE(game.screens.main(), main);
        QCOMPARE(main->series().exerciseLine(), line);
        QCOMPARE(main->series().state(), Series::State::ChoiceMade);
        QCOMPARE(main->lblGetal1->text(), main->series().exercise().Getal1);
        QVERIFY(main->opt6->isChecked());
        QCOMPARE(main->img01->pixmap().cacheKey(), welcome);
        QVERIFY(main->TitleText.size() == title.size());  // no new set-up ran
    }

    void linksGoToTheDesktop() {
        StartedGame game;
        game.screens.main()->imgInfo->clicked();
        frmGebruik* info = game.screens.info();

        QTest::mouseClick(info->lblMail, Qt::LeftButton);
        QTest::mouseClick(info->lblURL, Qt::LeftButton);
        QTest::mouseClick(info->lblURL, Qt::LeftButton);
        QTest::mouseClick(info->lblEmail, Qt::LeftButton);  // a plain label does nothing
        QCOMPARE(game.links.opened.size(), 3);

        const QUrl mail = game.links.opened[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral(KWAFFELS_MAKER_EMAIL));
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Een bedenking, een vraagje, ... voor ZOPRAX."));
        QVERIFY(!mail.toString(QUrl::FullyEncoded).contains(QLatin1Char(' ')));
        QCOMPARE(game.links.opened[1], QUrl(QStringLiteral(KWAFFELS_MAKER_WEBSITE)));
        QCOMPARE(game.links.opened[2], game.links.opened[1]);
        QVERIFY(info->isVisible());  // the links leave the screen as it is
        QCOMPARE(info->lblMail->text(), QStringLiteral(KWAFFELS_MAKER_EMAIL));
        QCOMPARE(info->lblURL->text(), QStringLiteral(KWAFFELS_MAKER_WEBSITE));
    }

    void pointingHandOverTheLinksOnly() {
        StartedGame game;
        game.screens.main()->imgInfo->clicked();
        frmGebruik* info = game.screens.info();
        for (QLabel* link : {info->lblMail, info->lblURL}) {
            QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(link->cursor().hotSpot(), QPoint(13, 5));
        }
        for (QWidget* plain :
             {static_cast<QWidget*>(info->lblEmail), static_cast<QWidget*>(info->lblWebsite),
              static_cast<QWidget*>(info->cmdSluit)})
            QCOMPARE(plain->cursor().shape(), Qt::ArrowCursor);
    }

    // A screen reader finds the links as links that it can press, the agreement by its name, and
    // the screen starts on its first control; Escape agrees, as the only way back does.
    void readAsLinksAndClosedWithEscape() {
        StartedGame game;
        game.screens.main()->imgInfo->click();
        frmGebruik* info = game.screens.info();
        QCOMPARE(info->focusWidget(), info->lblMail);
        for (LinkLabel* link : {info->lblMail, info->lblURL}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(iface->role(), QAccessible::Link);
            QCOMPARE(iface->text(QAccessible::Name), link->text());
            QVERIFY(link->focusPolicy() & Qt::TabFocus);
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(game.links.opened,
                 (QList<QUrl>{frmGebruik::mailLink(), frmGebruik::websiteLink()}));
        QTest::keyClick(info->lblURL, Qt::Key_Space);
        QCOMPARE(game.links.opened.size(), 3);  // a link keeps its keys: the screen stays
        QVERIFY(game.screens.info());
        QCOMPARE(QAccessible::queryAccessibleInterface(info->Text2)->text(QAccessible::Name),
                 QStringLiteral("Gebruiksovereenkomst"));

        QTest::keyClick(info->Text2, Qt::Key_Escape);
        QTRY_VERIFY(!game.screens.info());
        QVERIFY(game.screens.main()->isVisible());
    }

    // Closed from outside, the information screen still brings the main screen back.
    void closingFromOutsideGoesBack() {
        StartedGame game;
        game.screens.main()->imgInfo->clicked();
        game.screens.info()->close();
        QVERIFY(game.screens.main()->isVisible());
        QTRY_VERIFY(!game.screens.info());
    }
};

QTEST_MAIN(TestInfo)
#include "test_info.moc"
