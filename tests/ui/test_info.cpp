/*
 * Checks the screen with the user agreement that opens from the main screen's information icon:
 * how it replaces the main screen and hands back, how its two links open, and how it behaves for
 * mouse, keyboard and screen reader. Each test builds its own StartedGame, so no state passes from
 * one to the next. The path is the same throughout: open the screen by the icon, fetch it from
 * game.screens.info(), find its controls by object name, then read the effect from the screens or
 * from the links recorded in game.links.opened.
 */
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/startedgame.h"
#include "ui/common/uifont.h"
#include "ui/info/frmgebruik.h"

class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void takesTheMainScreensPlaceAndGivesItBack() {
        StartedGame game;
        frmKwaffels* main = game.screens.main();
        const MainControls c = game.controls();
        // Something going on that must survive the visit.
        c.cmdStarten->click();
        // Both halves of an answer are chosen but not judged, so the series stands in ChoiceMade,
        // a state that a fresh set-up would lose.
        c.cmdGetal[0]->click();
        c.cmdOperand[0]->click();
        const QString line = main->series().exerciseLine();
        c.opt6->setChecked(true);
        const QString welcome = c.img01->file();
        const QString title = main->titleText();

        QTest::mouseClick(c.imgInfo, Qt::LeftButton);
        frmGebruik* info = game.screens.info();
        QVERIFY(info && info->isVisible());
        const auto* text = control<QPlainTextEdit>(info, "Text2");
        // A flag test, not an equality: the window state can hold other flags too, such as
        // Qt::WindowActive.
        QVERIFY(info->windowState() & Qt::WindowMaximized);
        QVERIFY(!main->isVisible());
        QCOMPARE(info->windowTitle(),
                 QStringLiteral("   ZOPRAX - Uw partner in educatieve software"));
        QCOMPARE(control<QLabel>(info, "lblGebruik")->text(),
                 QStringLiteral("GEBRUIKSOVEREENKOMST"));
        QVERIFY(text->isReadOnly());
        // The caption is broken over several lines; the breaks become spaces in a copy, so the
        // button itself is unchanged. The & before "akkoord" is what makes Alt+A its access key.
        QCOMPARE(control<QPushButton>(info, "cmdSluit")
                     ->text()
                     .replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 QStringLiteral("Ik heb de overeenkomst gelezen en ga &akkoord"));
        QVERIFY(text->toPlainText().contains(QStringLiteral("gratis")));

        // The access key: Alt+A presses the agree button.
        info->activateWindow();
        // Qt matches access keys against the active window only, so the key press has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(info));
        QTest::keyClick(info, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(main->isVisible());  // an access key presses its button with a short animation
        QTRY_VERIFY(!game.screens.info());
        // The same object, not a rebuilt screen; the control pointers in c are valid below only
        // because of this.
        QCOMPARE(game.screens.main(), main);
        QCOMPARE(main->series().exerciseLine(), line);
        QCOMPARE(main->series().state(), Series::State::ChoiceMade);
        QCOMPARE(c.lblGetal1->text(), main->series().exercise().firstNumber);
        QVERIFY(c.opt6->isChecked());
        QCOMPARE(c.img01->file(), welcome);
        QVERIFY(main->titleText().size() == title.size());  // no new set-up ran
    }

    void linksGoToTheDesktop() {
        StartedGame game;
        game.controls().imgInfo->clicked();
        frmGebruik* info = game.screens.info();
        QLabel* lblMail = control<QLabel>(info, "lblMail");
        QLabel* lblURL = control<QLabel>(info, "lblURL");

        // One click on the mail link, two on the website and one on a plain label give 1 + 2 + 0 =
        // 3 opened links, so a repeated click opens its link again.
        QTest::mouseClick(lblMail, Qt::LeftButton);
        QTest::mouseClick(lblURL, Qt::LeftButton);
        QTest::mouseClick(lblURL, Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(info, "lblEmail"), Qt::LeftButton);  // a plain label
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
        QCOMPARE(lblMail->text(), QStringLiteral(KWAFFELS_MAKER_EMAIL));
        QCOMPARE(lblURL->text(), QStringLiteral(KWAFFELS_MAKER_WEBSITE));
    }

    void pointingHandOverTheLinksOnly() {
        StartedGame game;
        game.controls().imgInfo->clicked();
        frmGebruik* info = game.screens.info();
        for (QLabel* link : {control<QLabel>(info, "lblMail"), control<QLabel>(info, "lblURL")}) {
            // BitmapCursor means a cursor made from a picture, not one of Qt's stock shapes; the
            // hot spot is the pixel in it that does the pointing.
            QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(link->cursor().hotSpot(), QPoint(13, 5));
        }
        // A child widget without a cursor of its own reports its parent's, so this also fails if
        // the hand is set on the whole screen.
        for (const char* plain : {"lblEmail", "lblWebsite", "cmdSluit"})
            QCOMPARE(control<QWidget>(info, plain)->cursor().shape(), Qt::ArrowCursor);
    }

    // A screen reader finds the links as links that it can press, the agreement by its name, and
    // the screen starts on its first control; Escape agrees, as the only way back does.
    void readAsLinksAndClosedWithEscape() {
        StartedGame game;
        game.controls().imgInfo->click();
        frmGebruik* info = game.screens.info();
        QLabel* mail = control<QLabel>(info, "lblMail");
        QLabel* website = control<QLabel>(info, "lblURL");
        // The window's own focusWidget() is the child that gets the focus on activation, so this
        // check need not wait for an active window.
        QCOMPARE(info->focusWidget(), mail);
        for (QLabel* link : {mail, website}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(iface->role(), QAccessible::Link);
            QCOMPARE(iface->text(QAccessible::Name), link->text());
            QVERIFY(link->focusPolicy() & Qt::TabFocus);
            // Presses through the accessibility interface, with no mouse or key event. The loop's
            // order, mail then website, is the order expected in the list below.
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(game.links.opened,
                 (QList<QUrl>{frmGebruik::mailLink(), frmGebruik::websiteLink()}));
        QTest::keyClick(website, Qt::Key_Space);
        QCOMPARE(game.links.opened.size(), 3);  // a link keeps its keys: the screen stays
        QVERIFY(game.screens.info());
        auto* agreement = control<QPlainTextEdit>(info, "Text2");
        QCOMPARE(QAccessible::queryAccessibleInterface(agreement)->text(QAccessible::Name),
                 QStringLiteral("Gebruiksovereenkomst"));

        // The key goes to the text box, so Escape has to work from a control inside the screen as
        // well.
        QTest::keyClick(agreement, Qt::Key_Escape);
        QTRY_VERIFY(!game.screens.info());
        QVERIFY(game.screens.main()->isVisible());
    }

    // Closed from outside, the information screen still brings the main screen back.
    void closingFromOutsideGoesBack() {
        StartedGame game;
        game.controls().imgInfo->clicked();
        game.screens.info()->close();
        // Checked without waiting: the main screen must be back by the time close() returns, while
        // the information screen may take some turns of the event loop to go.
        QVERIFY(game.screens.main()->isVisible());
        QTRY_VERIFY(!game.screens.info());
    }
};

QTEST_MAIN(TestInfo)
#include "test_info.moc"
