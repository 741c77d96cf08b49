#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "core/practice/levels.h"
#include "core/practice/practicefocus.h"
#include "core/screentext/uiscale.h"
#include "support/layoutcheck.h"
#include "support/mainscreenfixture.h"
#include "ui/common/uifont.h"

namespace {

QImage solid(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Everything that the set-up hides: the exercise area, the score and the later buttons.
QStringList hiddenBeforeStart() {
    return {"lblOpdracht",  "lblOpdracht2",  "lblOpdracht3",  "lblGetal",    "lblGetal1",
            "lblGetal2",    "lblOperand",    "lbl1",          "lbl2",        "lblScore",
            "lblMaxScore",  "fraBewerking",  "fraGetal1",     "fraGetal2",   "fraGetal3",
            "cmdControle",  "cmdVolgende",   "cmdOpnieuw",    "imgControle", "img02",
            "fraInstellen", "fraInstellen2", "fraInstellen3", "fraMuziek"};
}

// The screen's texts and the exercise picture that `screen` shows now, in its coordinates;
// the welcome picture and the card itself left out.
QList<std::pair<QString, QRect>> shownBesides(const QWidget& screen, const QWidget* card) {
    QList<std::pair<QString, QRect>> shown;
    for (const QWidget* w : screen.findChildren<QWidget*>()) {
        if (w == card || !w->isVisibleTo(&screen) || w->objectName() == u"img01") continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool text = (label && !label->text().isEmpty()) ||
                          qobject_cast<const QAbstractButton*>(w) ||
                          qobject_cast<const QGroupBox*>(w) || w->objectName() == u"img02";
        if (text) shown.append({w->objectName(), QRect(w->mapTo(&screen, QPoint()), w->size())});
    }
    return shown;
}

}  // namespace

class TestMainScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Starten") << "cmdStarten" << QRect(112, 440, 113, 49) << "Starten";
        QTest::newRow("Juist") << "cmdControle" << QRect(112, 408, 113, 49) << "Juist ?";
        QTest::newRow("Volgende") << "cmdVolgende" << QRect(104, 408, 129, 49) << "Volgende";
        QTest::newRow("Nog eens") << "cmdOpnieuw" << QRect(104, 440, 129, 49) << "Nog eens";
        QTest::newRow("operation panel")
            << "fraBewerking" << QRect(16, 128, 249, 81) << " de bewerking";
        QTest::newRow("first number panel")
            << "fraGetal1" << QRect(16, 208, 105, 193) << " het getal";
        QTest::newRow("division") << "cmdOperand(3)" << QRect(200, 32, 41, 40) << ":";
        QTest::newRow("times is a small x") << "cmdOperand(2)" << QRect(136, 32, 41, 40) << "x";
        QTest::newRow("a thousandth") << "cmdGetal(5)" << QRect(8, 136, 97, 42) << "0,001";
        QTest::newRow("hundred thousand") << "cmdGetal(8)" << QRect(8, 136, 113, 42) << "100000";
        QTest::newRow("level frame")
            << "fraInstellen3" << QRect(64, 192, 249, 185) << "hoe wil je de oefeningen ? ";
        QTest::newRow("op maat, below the levels") << "opt8" << QRect(8, 120, 185, 25) << "op maat";
        QTest::newRow("meten, below op maat") << "opt9" << QRect(8, 152, 185, 25) << "meten";
        QTest::newRow("count frame")
            << "fraInstellen2" << QRect(64, 376, 249, 57) << "hoeveel oefeningen ? ";
        QTest::newRow("sound frame") << "fraInstellen" << QRect(64, 432, 249, 57) << "geluiden ?";
        QTest::newRow("settings close") << "cmdInstellen" << QRect(168, 16, 73, 33) << "Sluiten";
        QTest::newRow("tune panel")
            << "fraMuziek" << QRect(16, 256, 153, 233) << " Kies de muziek :";
        QTest::newRow("tune OK") << "cmdMuziekKeuze" << QRect(48, 200, 57, 25) << "O.K.";
        QTest::newRow("welcome picture") << "img01" << QRect(0, 0, 801, 561) << "";
        QTest::newRow("exercise picture") << "img02" << QRect(416, 40, 377, 433) << "";
        QTest::newRow("progress icon") << "imgVoortgang" << QRect(264, 504, 42, 42) << "";
        QTest::newRow("exit icon") << "imgSluiten" << QRect(312, 504, 42, 42) << "";
        QTest::newRow("icon tile") << "shp1" << QRect(16, 496, 345, 57) << "";
        QTest::newRow("points") << "lbl1" << QRect(512, 488, 129, 25) << "Je punten :";
        QTest::newRow("exercise count") << "lbl2" << QRect(512, 528, 121, 25) << "Oefening :";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        verifyControl(screen, name, geometry, text);
    }

    void iconsTellWhatTheyDo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("info") << "imgInfo"
                              << "Over ZOPRAX";
        QTest::newRow("music") << "imgMuziek"
                               << "MUZIEK : aan / uit";
        QTest::newRow("tunes") << "imgMuziek2"
                               << "ACHTERGRONDMUZIEK : maak je keuze";
        QTest::newRow("help") << "imgHelp"
                              << "HELP : Uitleg";
        QTest::newRow("settings") << "imgInstellen"
                                  << "INSTELLINGEN";
        QTest::newRow("progress") << "imgVoortgang"
                                  << "VOORTGANG : hoe gaat het ?";
        QTest::newRow("exit") << "imgSluiten"
                              << "AFSLUITEN";
    }
    void iconsTellWhatTheyDo() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        auto* icon = screen.findChild<ClickableImage*>(name);
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), tip);
        QCOMPARE(icon->geometry().size(), QSize(42, 42));
        QCOMPARE(icon->y(), 504);
    }

    void stateBeforeStart() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.show();
        QCOMPARE(screen.windowTitle().size(), 10);  // the design title until the first tick
        QVERIFY(c.cmdStarten->isVisible());
        QVERIFY(c.cmdStarten->isEnabled());
        QVERIFY(c.img01->isVisible());
        for (const QString& name : hiddenBeforeStart()) {
            auto* widget = screen.findChild<QWidget*>(name);
            QVERIFY2(widget && !widget->isVisible(), qPrintable(name));
        }
        for (auto* disabled : {c.cmdControle, c.cmdVolgende, c.cmdOpnieuw})
            QVERIFY(!disabled->isEnabled());
        QCOMPARE(screen.series().seriesLength(), 10);
        QCOMPARE(screen.series().difficulty(), 1);
        QCOMPARE(screen.series().exerciseCount(), 0);
        QCOMPARE(screen.series().score(), 0);
        QCOMPARE(c.lblScore->text(), QStringLiteral("0"));
        QCOMPARE(c.lblMaxScore->text(), QStringLiteral("0"));
        QVERIFY(c.opt1->isChecked());
        QVERIFY(c.opt5->isChecked());
        QVERIFY(c.chkGeluid->isChecked());
        QVERIFY(!f.soundEffects->good().isEmpty());
        QVERIFY(!f.soundEffects->wrong().isEmpty());
        QVERIFY(c.tmrTitel->isActive());
        QCOMPARE(c.tmrTitel->interval(), 600);
    }

    // floor(6r + 1): r near 0 gives picture 1, r near 1 gives picture 6.
    void welcomePictureFollowsTheDraw_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("picture");
        QTest::newRow("lowest") << 0.0 << 1;
        QTest::newRow("just below a third") << 0.3333 << 2;
        QTest::newRow("highest") << 0.99999 << 6;
    }
    void welcomePictureFollowsTheDraw() {
        QFETCH(double, r);
        QFETCH(int, picture);
        MainScreenFixture f;
        for (int n = 1; n <= 6; ++n) {
            // Each picture has its own shade of red, so the one that was loaded can be told
            // apart (the picture is decoded at the size it is shown, whatever its own size).
            QImage shade = solid(100, 50);
            shade.fill(QColor(40 * n, 0, 0));
            shade.save(f.folder.file(QStringLiteral("Beeld/kwaffels%1.jpg").arg(n)), "JPG");
        }
        f.random.script = {r};
        f.build();
        const QImage shown = f.controls->img01->shownImage();
        QCOMPARE(qRound(qRed(shown.pixel(shown.rect().center())) / 40.0), picture);
    }

    // The welcome picture fills most of the screen and is seldom drawn again: it is decoded when
    // drawn and let go soon after, and drawn the same when it has to be decoded again.
    void welcomePictureIsLetGoOnceDrawn() {
        MainScreenFixture f;
        f.build();
        PictureOnDemand* welcome = f.controls->img01;
        QVERIFY(!welcome->file().isEmpty());
        QVERIFY(!welcome->holdsPicture());
        const QImage first = welcome->grab().toImage();
        QVERIFY(welcome->holdsPicture());
        QTRY_VERIFY_WITH_TIMEOUT(!welcome->holdsPicture(), 5000);
        QCOMPARE(welcome->grab().toImage(), first);
        const QImage shown = welcome->shownImage();
        QVERIFY(!shown.isNull());
        // Pixel for pixel inside the thin edge.
        QCOMPARE(first.copy(welcome->contentsRect()), shown.convertToFormat(first.format()));
    }

    void missingFilesNeverStopTheSetUp() {
        MainScreenFixture f(1, false);
        f.build();
        const MainControls& c = *f.controls;
        QVERIFY(c.img01->shownImage().isNull());
        QVERIFY(f.soundEffects->good().isEmpty());
        QVERIFY(f.soundEffects->wrong().isEmpty());
        QVERIFY(!c.cmdStarten->isHidden());
        QVERIFY(QDir(f.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // The panel covers "Starten" while it is open; closing it starts afresh when the level or
    // the length changed.
    void settingsPanel() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.show();
        QTest::mouseClick(c.imgInstellen, Qt::LeftButton);
        for (auto* panel : {c.fraInstellen, c.fraInstellen2, c.fraInstellen3})
            QVERIFY(panel->isVisible());
        const QPoint starten = c.cmdStarten->geometry().center();
        QWidget* top = screen.childAt(starten);
        QVERIFY(top && top != c.cmdStarten);

        // A series is under way underneath: one right answer judged.
        c.fraInstellen3->hide();
        c.cmdStarten->click();
        c.fraInstellen3->show();
        const Exercise e = screen.series().exercise();
        c.cmdOperand[QStringLiteral("+-x:").indexOf(e.operation)]->click();
        for (QPushButton* b : c.cmdGetal)
            if (b->text() == e.factor) b->click();
        c.cmdControle->click();
        QCOMPARE(screen.series().score(), 1);
        QVERIFY(c.lblScore->isVisible());

        c.opt4->setChecked(true);
        c.opt7->setChecked(true);
        c.chkGeluid->setChecked(false);
        QCOMPARE(screen.series().seriesLength(), 10);  // only at the next set-up
        QCOMPARE(screen.series().difficulty(), 1);

        QTest::mouseClick(c.cmdInstellen, Qt::LeftButton);
        for (auto* panel : {c.fraInstellen, c.fraInstellen2, c.fraInstellen3})
            QVERIFY(!panel->isVisible());
        QCOMPARE(screen.series().seriesLength(), 50);
        QCOMPARE(screen.series().difficulty(), 3);
        QCOMPARE(screen.series().exerciseCount(), 0);
        QCOMPARE(screen.series().score(), 0);
        QCOMPARE(c.lblScore->text(), QStringLiteral("0"));
        QVERIFY(!c.lblScore->isVisible());
        QVERIFY(!c.fraBewerking->isVisible());
        QVERIFY(c.cmdStarten->isVisible());
        QVERIFY(!c.chkGeluid->isChecked());  // settings themselves are kept
        QVERIFY(c.opt4->isChecked());
    }

    // Closing the settings keeps a series going unless its level or length changed, and the
    // keyboard goes back to the icon; a series that is dropped is said to be, at "Starten", and
    // shown in a line above it that stays till she starts again.
    void closingSettingsKeepsTheSeries() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        auto* notice = control<QLabel>(&screen, "lblVeranderd");
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // Settings changed before any series: nothing was lost, nothing to tell.
        c.imgInstellen->click();
        c.opt2->click();
        c.cmdInstellen->click();
        QCOMPARE(screen.series().seriesLength(), 20);
        QVERIFY(!notice->isVisible());
        c.imgInstellen->click();
        c.opt1->click();
        c.cmdInstellen->click();
        c.cmdStarten->click();
        const Exercise e = screen.series().exercise();
        c.operationButton(e.operation)->click();
        c.numberButton(e.factor)->click();
        c.cmdControle->click();
        QCOMPARE(screen.series().state(), Series::State::Judged);

        c.imgInstellen->click();
        c.chkGeluid->click();  // the sounds alone
        c.opt2->click();       // a length chosen and chosen back
        c.opt1->click();
        c.cmdInstellen->click();
        QCOMPARE(screen.series().state(), Series::State::Judged);
        QCOMPARE(screen.series().exerciseCount(), 1);
        QCOMPARE(screen.series().score(), 1);
        QVERIFY(c.cmdVolgende->isVisible());
        QCOMPARE(screen.focusWidget(), c.imgInstellen);
        QVERIFY(!notice->isVisible());

        c.imgInstellen->click();
        c.opt6->click();
        QTest::keyClick(c.opt6, Qt::Key_Escape);
        QCOMPARE(screen.series().state(), Series::State::NoSeries);
        QCOMPARE(screen.series().difficulty(), 2);
        QCOMPARE(screen.focusWidget(), c.cmdStarten);
        const QString told =
            QStringLiteral("Je hebt iets veranderd. Klik op \"Starten\" voor een nieuwe reeks.");
        QCOMPARE(c.cmdStarten->accessibleDescription(), told);
        // Said once: the button is itself again when the focus moves on.
        c.imgInfo->setFocus();
        QVERIFY(c.cmdStarten->accessibleDescription().isEmpty());
        // A sighted child reads it: shown in full, on top of the welcome picture, beside
        // "Starten" and clear of it.
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), told);
        QCOMPARE(screen.childAt(notice->geometry().center()), notice);
        QVERIFY(!notice->geometry().intersects(c.cmdStarten->geometry()));
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());

        // The settings again, unchanged or changed once more: she has still not started.
        c.imgInstellen->click();
        c.cmdInstellen->click();
        QVERIFY(notice->isVisible());
        c.imgInstellen->click();
        c.opt2->click();
        c.cmdInstellen->click();
        QVERIFY(notice->isVisible());
        c.cmdStarten->click();
        QVERIFY(!notice->isVisible());
    }

    // The keyboard follows the child through an exercise, and what it lands on says the sum: the
    // panel of the part still open, then "Juist ?"; where it stays, the control it is on says it.
    // An open panel keeps the keyboard to itself.
    void focusFollowsTheChild() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const auto focus = [] { return QApplication::focusWidget(); };
        QTest::keyClick(c.cmdStarten, Qt::Key_Space);
        const Exercise e = screen.series().exercise();
        QCOMPARE(focus(), c.cmdOperand[0]);
        const QString first = e.firstNumber + " vraagteken vraagteken is " + e.result;
        QCOMPARE(c.fraBewerking->accessibleName(),
                 "Oefening 1 van 10: " + first + ". De bewerking");

        // The number first: on to the operations, whose frame reads the sum as it is now.
        c.cmdGetal[1]->setFocus();
        QTest::keyClick(c.cmdGetal[1], Qt::Key_Space);
        QCOMPARE(focus(), c.cmdOperand[0]);
        QCOMPARE(c.fraBewerking->accessibleName(),
                 e.firstNumber + " vraagteken 10 is " + e.result + ". De bewerking");
        QVERIFY(c.cmdControle->isHidden());

        // Both parts: "Juist ?", which describes the sum; a key that changes it leaves the
        // keyboard there and changes what it says.
        QTest::keyClick(focus(), '+');
        QCOMPARE(focus(), c.cmdControle);
        QCOMPARE(c.cmdControle->accessibleDescription(), e.firstNumber + " plus 10 is " + e.result);
        QTest::keyClick(focus(), 'x');
        QCOMPARE(focus(), c.cmdControle);
        QCOMPARE(c.cmdControle->accessibleDescription(), e.firstNumber + " keer 10 is " + e.result);

        // The settings open over the numbers and the buttons: Tab goes round inside them, and
        // an operation key changes the sum without taking the keyboard out.
        QTest::keyClick(c.imgInstellen, Qt::Key_Space);
        QCOMPARE(focus(), c.opt5);
        for (int t = 0; t < 20; ++t) {
            QTest::keyClick(focus(), Qt::Key_Tab, t % 3 ? Qt::NoModifier : Qt::ShiftModifier);
            QVERIFY2(c.fraInstellen3->isAncestorOf(focus()) ||
                         c.fraInstellen2->isAncestorOf(focus()) ||
                         c.fraInstellen->isAncestorOf(focus()),
                     qPrintable(focus()->objectName()));
        }
        QWidget* here = focus();
        QTest::keyClick(here, '-');
        QCOMPARE(focus(), here);
        QCOMPARE(here->accessibleDescription(), e.firstNumber + " min 10 is " + e.result);
        QTest::keyClick(here, Qt::Key_Escape);
        QCOMPARE(focus(), c.imgInstellen);
        QVERIFY(here->accessibleDescription().isEmpty());  // itself again
        QCOMPARE(screen.series().state(), Series::State::ChoiceMade);
    }

    void scrollingTitle() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        QCOMPARE(screen.titleText(), QString(32, QLatin1Char(' ')) + QStringLiteral("KWAFFELS"));
        QMetaObject::invokeMethod(c.tmrTitel, "timeout", Qt::DirectConnection);
        QCOMPARE(screen.windowTitle(), QString(31, QLatin1Char(' ')) + QStringLiteral("KWAFFELS "));

        // Every repeated set-up puts 30 more blanks before the title of that moment; closing the
        // settings sets up afresh when the length changed.
        for (const int expected : {70, 100}) {
            c.imgInstellen->click();
            (expected == 70 ? c.opt2 : c.opt1)->click();
            c.cmdInstellen->click();
            QCOMPARE(screen.titleText().size(), expected);
            QCOMPARE(screen.titleText().count(QStringLiteral("KWAFFELS")), 1);
            QMetaObject::invokeMethod(c.tmrTitel, "timeout", Qt::DirectConnection);
        }
        QString title = screen.windowTitle();
        for (int tick = 0; tick < 100; ++tick)
            QMetaObject::invokeMethod(c.tmrTitel, "timeout", Qt::DirectConnection);
        QCOMPARE(screen.windowTitle(), title);  // a full turn
    }

    // Enter presses "Juist ?" only while the series offers it: not before both parts are chosen,
    // not after the judgement, and never because the button was made visible from outside.
    void enterPressesJuistOnlyWhenItCan() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.show();
        c.cmdStarten->click();
        screen.setFocus();
        QSignalSpy judged(c.cmdControle, &QPushButton::clicked);
        QTest::keyClick(&screen, Qt::Key_Return);
        QCOMPARE(screen.series().exerciseCount(), 0);
        c.cmdControle->show();
        c.cmdControle->setEnabled(true);
        c.cmdControle->click();  // shown by hand: the series does not judge
        QCOMPARE(screen.series().exerciseCount(), 0);
        // Half an answer: Enter judges nothing, "Juist ?" is not there to press.
        c.cmdGetal[0]->click();
        screen.setFocus();
        QTest::keyClick(&screen, Qt::Key_Enter);
        QCOMPARE(screen.series().exerciseCount(), 0);
        QVERIFY(c.cmdControle->isHidden());
        c.cmdOperand[0]->click();
        screen.setFocus();
        QTest::keyClick(&screen, Qt::Key_Enter);
        QCOMPARE(screen.series().exerciseCount(), 1);
        screen.setFocus();
        QTest::keyClick(&screen, Qt::Key_Enter);
        QCOMPARE(screen.series().exerciseCount(), 1);
    }

    void backgroundClicks() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.resize(1337, 808);
        screen.show();
        QSignalSpy background(&screen, &frmKwaffels::backgroundClicked);
        QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(1000, 700));
        QCOMPARE(background.count(), 1);
        for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton})
            QTest::mouseClick(&screen, other, {}, QPoint(1000, 700));
        QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(400, 200));  // the welcome picture
        QTest::mouseClick(c.cmdStarten, Qt::LeftButton);
        QTest::mouseClick(c.imgInstellen, Qt::LeftButton);
        QCOMPARE(background.count(), 1);
    }

    // The window has no close button; a close from the window manager asks to leave instead.
    void closeFromOutsideAsksToLeave() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.show();
        QSignalSpy leave(&screen, &frmKwaffels::exitRequested);
        screen.close();
        QCOMPARE(leave.count(), 1);
        QVERIFY(screen.isVisible());
        screen.closeForGood();
        QVERIFY(!screen.isVisible());
        QVERIFY(!c.tmrTitel->isActive());
    }

    // The teacher's choice has a place of its own at every factor: never over another text or
    // the exercise picture, before, during and after a series, its longest line in full; and
    // only op maat, the one level it acts on.
    void teacherChoiceHasItsOwnPlace_data() {
        QTest::addColumn<double>("factor");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.75") << 1.75;
        QTest::newRow("3.5") << 3.5;
    }
    void teacherChoiceHasItsOwnPlace() {
        QFETCH(double, factor);
        UiScale::setFactor(factor);
        const auto restore = qScopeGuard([] { UiScale::setFactor(1.0); });
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        auto* card = screen.findChild<QLabel*>(QStringLiteral("lblKeuze"));
        QVERIFY(card);
        PracticeFocus every;
        every.groups = SkillGroups::all();
        const QString longest = every.screenLine();
        screen.showTeacherChoice(longest);
        QVERIFY(!card->isVisibleTo(&screen));  // level 1

        c.imgInstellen->click();
        c.level(Levels::OpMaat)->click();
        c.cmdInstellen->click();
        QVERIFY(card->isVisibleTo(&screen));
        QCOMPARE(card->text(), longest);
        QVERIFY2(card->heightForWidth(card->width()) <= card->height(),
                 qPrintable(QStringLiteral("%1 px for %2")
                                .arg(card->heightForWidth(card->width()))
                                .arg(card->height())));
        const auto clear = [&](const char* when) {
            const QRect place(card->mapTo(&screen, QPoint()), card->size());
            QVERIFY2(
                QRect(QPoint(), UiScale::size(801, 561))
                    .contains(place.translated(-card->parentWidget()->mapTo(&screen, QPoint()))),
                when);
            for (const auto& [name, rect] : shownBesides(screen, card))
                QVERIFY2(
                    !rect.intersects(place),
                    qPrintable(
                        QStringLiteral("%1: %2 meets the card").arg(QLatin1String(when), name)));
        };
        clear("before a series");
        c.cmdStarten->click();
        QVERIFY(card->isVisibleTo(&screen));
        clear("during a series");
        const Exercise e = screen.series().exercise();
        c.operationButton(e.operation)->click();
        c.numberButton(e.factor)->click();
        clear("both chosen");
        c.cmdControle->click();
        clear("judged");

        // Another level: gone, and the picture has its whole place again.
        const QRect shrunk = c.img02->geometry();
        c.imgInstellen->click();
        c.level(1)->click();
        c.cmdInstellen->click();
        QVERIFY(!card->isVisibleTo(&screen));
        QCOMPARE(c.img02->geometry(), UiScale::rect(416, 40, 377, 433));
        QVERIFY(shrunk.height() < c.img02->height());
        // No choice: nothing, op maat too.
        screen.showTeacherChoice(QString());
        c.imgInstellen->click();
        c.level(Levels::OpMaat)->click();
        c.cmdInstellen->click();
        QVERIFY(!card->isVisibleTo(&screen));
    }

    // Long numbers push the rest of the sum to the right instead of running into it.
    void longNumbersDoNotOverlap() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        c.lblGetal1->setText(QStringLiteral("37"));
        QCOMPARE(c.lblOperand->x(), 120);
        QCOMPARE(c.lblGetal2->x(), 256);
        c.lblGetal1->setText(QStringLiteral("100099,999"));
        c.lblGetal->setText(QStringLiteral("100000"));
        const auto right = [](QWidget* w) { return w->x() + w->width(); };
        QVERIFY(c.lblOperand->x() >= right(c.lblGetal1));
        QVERIFY(c.lblGetal->x() >= right(c.lblOperand));
        QVERIFY(c.lblOpdracht2->x() >= right(c.lblGetal));
        QVERIFY(c.lblGetal2->x() >= right(c.lblOpdracht2));
    }
};

QTEST_MAIN(TestMainScreen)
#include "test_mainscreen.moc"
