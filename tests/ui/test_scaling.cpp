#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/scalesetup.h"
#include "core/screentext/helproll.h"
#include "core/screentext/uiscale.h"
#include "support/mainscreenfixture.h"
#include "ui/common/designarea.h"
#include "ui/common/pictures.h"
#include "ui/common/uifont.h"
#include "ui/help/frmhelp.h"
#include "ui/help/helpsurface.h"
#include "ui/info/frmgebruik.h"
#include "ui/main/clickableimage.h"

namespace {

constexpr double Factor = 2.0;

QRect twice(const QRect& design) { return {design.topLeft() * 2, design.size() * 2}; }

}  // namespace

// The screens at a factor above 1: every control at its design place and size times the
// factor, fonts drawn at the factor's size, pictures made from art at least as large as shown,
// and clicks landing on the control under the pointer.
class TestScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init() { UiScale::setFactor(Factor); }
    void cleanup() {
        UiScale::setFactor(1.0);
        UiScale::setAvailable(QSize());
    }

    // The factor a maximised window gets: the screen's available area less the title bar,
    // which is not known until the window is shown.
    void maximisedWindowFactor_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("factor");
        QTest::newRow("1920 x 1200, a taskbar") << QSize(1920, 1160) << QSize(1920, 1120) << 1.75;
        QTest::newRow("1280 x 800, a taskbar") << QSize(1280, 760) << QSize(1280, 720) << 1.25;
        QTest::newRow("design height and a title bar") << QSize(801, 601) << QSize(801, 561) << 1.0;
        QTest::newRow("no room at all") << QSize(800, 30) << QSize(800, 0) << 1.0;
    }
    void maximisedWindowFactor() {
        QFETCH(QSize, available);
        QFETCH(QSize, area);
        QCOMPARE(ScaleSetup::maximisedInnerArea(available), area);
        QTEST(UiScale::choose(ScaleSetup::maximisedInnerArea(available), std::nullopt), "factor");
    }

    void mainScreenControlsAtTwiceTheirDesign_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<double>("points");  // 0: no font of its own
        QTest::newRow("Starten") << "cmdStarten" << QRect(112, 440, 113, 49) << 18.0;
        QTest::newRow("operation panel") << "fraBewerking" << QRect(16, 128, 249, 81) << 14.25;
        QTest::newRow("plus, in its panel") << "cmdOperand(0)" << QRect(8, 32, 41, 42) << 27.75;
        QTest::newRow("a thousandth") << "cmdGetal(5)" << QRect(8, 136, 97, 42) << 21.75;
        QTest::newRow("level option") << "opt6" << QRect(8, 56, 177, 25) << 15.75;
        QTest::newRow("points label") << "lbl1" << QRect(512, 488, 129, 25) << 15.75;
        QTest::newRow("progress icon") << "imgVoortgang" << QRect(264, 504, 42, 42) << 0.0;
        QTest::newRow("exit icon") << "imgSluiten" << QRect(312, 504, 42, 42) << 0.0;
        QTest::newRow("icon tile") << "shp1" << QRect(16, 496, 345, 57) << 0.0;
        QTest::newRow("welcome picture") << "img01" << QRect(0, 0, 801, 561) << 0.0;
        QTest::newRow("lower edge") << "Line1" << QRect(0, 559, 801, 2) << 0.0;
    }
    void mainScreenControlsAtTwiceTheirDesign() {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(double, points);
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        auto* widget = screen.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), twice(design));
        if (points > 0)
            QCOMPARE(widget->font().pixelSize(),
                     2 * designFont(QStringLiteral("Arial"), points).pixelSize());
    }

    // The design area lies centred on the maximised window; a click lands on the control drawn
    // under it, and only the bare background outside counts as background.
    void designAreaIsCentredAndClicksLand() {
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        const MainControls& c = *f.controls;
        screen.resize(2400, 1300);
        screen.show();
        auto* area = screen.findChild<QWidget*>(QStringLiteral("designArea"));
        QVERIFY(area);
        QCOMPARE(area->geometry(), QRect((2400 - 1602) / 2, (1300 - 1122) / 2, 1602, 1122));

        const QPoint helpIcon = area->pos() + QPoint(168 + 21, 504 + 21) * 2;
        QCOMPARE(DesignArea::controlAt(&screen, helpIcon), c.imgHelp);
        QCOMPARE(DesignArea::controlAt(&screen, area->pos() + QPoint(400, 300) * 2), c.img01);
        QCOMPARE(DesignArea::controlAt(&screen, QPoint(5, 5)), nullptr);
        c.img01->hide();
        QCOMPARE(DesignArea::controlAt(&screen, area->pos() + QPoint(700, 300) * 2), nullptr);

        int backgroundClicks = 0;
        connect(&screen, &frmKwaffels::backgroundClicked, [&] { ++backgroundClicks; });
        QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(backgroundClicks, 1);
        QTest::mouseClick(&screen, Qt::LeftButton, {}, area->pos() + QPoint(700, 300) * 2);
        QCOMPARE(backgroundClicks, 2);
        c.img01->show();
        QTest::mouseClick(&screen, Qt::LeftButton, {}, area->pos() + QPoint(700, 300) * 2);
        QCOMPARE(backgroundClicks, 2);
        QCOMPARE(DesignArea::controlAt(&screen, area->pos() + QPoint(112 + 56, 440 + 24) * 2),
                 c.cmdStarten);
    }

    // Each picture is decoded once, at the size it is shown, from art at least that large.
    void picturesComeFromArtOfAtLeastTheirShownSize_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("welcome picture") << "img01";
        QTest::newRow("icon") << "imgHelp";
        QTest::newRow("verdict face") << "imgGoed";
    }
    void picturesComeFromArtOfAtLeastTheirShownSize() {
        QFETCH(QString, name);
        MainScreenFixture f;
        frmKwaffels& screen = f.build();
        // Icons are picture buttons, the other pictures labels.
        QPixmap picture;
        QSize shown;
        if (auto* icon = screen.findChild<ClickableImage*>(name)) {
            picture = icon->pixmap();
            shown = icon->size();
        } else if (auto* onDemand = screen.findChild<PictureOnDemand*>(name)) {
            picture = QPixmap::fromImage(onDemand->shownImage());
            shown = onDemand->contentsRect().size();
        } else {
            auto* label = screen.findChild<QLabel*>(name);
            QVERIFY(label);
            picture = label->pixmap();
            shown = name == QLatin1String("imgGoed") ? f.controls->imgControle->size()
                                                     : label->contentsRect().size();
        }
        QCOMPARE(picture.size(), shown);
    }

    void largeArtServesLargePictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("art");  // the file it is made from
        QTest::newRow("icon") << ":/images/icon-info.png" << QSize(84, 84)
                              << ":/images/icon-info-x4.png";
        QTest::newRow("face") << ":/images/goed.bmp" << QSize(114, 114) << ":/images/goed-x4.bmp";
        QTest::newRow("logo, twice")
            << ":/images/logo.gif" << QSize(434, 290) << ":/images/logo-x2.gif";
        QTest::newRow("logo, 3.5 times")
            << ":/images/logo.gif" << QSize(760, 508) << ":/images/logo-x4.gif";
        QTest::newRow("hand") << ":/images/hand.png" << QSize(64, 64) << ":/images/hand-x4.png";
        QTest::newRow("farewell") << KWAFFELS_DATA_DIR "/Beeld/kwaffel10.gif" << QSize(834, 786)
                                  << KWAFFELS_DATA_DIR "/Beeld/kwaffel10.gif";
        QTest::newRow("exercise") << KWAFFELS_DATA_DIR "/Beeld/kwaffel3.jpg" << QSize(750, 862)
                                  << KWAFFELS_DATA_DIR "/Beeld/kwaffel3.jpg";
    }
    void largeArtServesLargePictures() {
        QFETCH(QString, path);
        QFETCH(QSize, shown);
        QFETCH(QString, art);
        const QString source = pictureSource(path, shown);
        QCOMPARE(source, art);
        const QSize size = QImageReader(source).size();
        QVERIFY2(size.width() >= shown.width() && size.height() >= shown.height(),
                 qPrintable(source));
        QCOMPARE(loadPicture(path, shown).size(), shown);
        // At the design size the design's own picture is used.
        const QSize small = QImageReader(path).size();
        QCOMPARE(pictureSource(path, small), path);
    }

    // The help screen: its design place and size scaled, and the roll drawn into a field of
    // the scaled size, moving one design pixel per tick.
    void helpScreenScales() {
        GameFixture f;
        frmHelp help(f.services);
        QCOMPARE(help.size(), QSize(561, 328) * 2);
        QCOMPARE(help.pos(), QPoint(400, 320));
        QCOMPARE(control<HelpSurface>(&help, "picEinde")->geometry(), QRect(0, 0, 1122, 562));
        QCOMPARE(help.frame().size(), QSize(557, 277) * 2);
        QCOMPARE(control<QPushButton>(&help, "cmdEinde")->geometry(),
                 twice(QRect(248, 288, 81, 33)));
        const int start = help.scrollOffset();
        help.tmrVeld_Timer();
        QCOMPARE(help.scrollOffset(), start - 1);
    }

    // On a screen of high pixel density (run again with QT_SCALE_FACTOR=2) the roll's image
    // holds as many pixels as the screen shows, with the gradient over all of them.
    void helpRollFollowsPixelDensity() {
        GameFixture f;
        frmHelp help(f.services);
        const qreal ratio = help.devicePixelRatioF();
        const QImage& frame = help.frame();
        QCOMPARE(frame.devicePixelRatio(), ratio);
        QCOMPARE(frame.size(), UiScale::size(557, 277) * ratio);
        help.tmrVeld_Timer();
        const QImage& drawn = help.frame();
        // The gradient covers every row of the image's own pixels, down to the bottom one.
        const std::vector<int> blue = HelpRoll::gradientRows(
            drawn.height(), control<HelpSurface>(&help, "picBackBuffer")->scale());
        QCOMPARE(qBlue(drawn.pixel(0, 0)), blue.front());
        QCOMPARE(qBlue(drawn.pixel(0, drawn.height() - 1)), blue.back());
    }

    // Too large for the screen at the run's factor, the information screen takes a smaller step.
    void informationScreenTakesASmallerStep() {
        UiScale::setFactor(1.75);
        UiScale::setAvailable(QSize(1920, 1040));
        GameFixture f;
        frmGebruik info(f.services);
        auto* agree = info.findChild<QPushButton*>(QStringLiteral("cmdSluit"));
        QVERIFY(agree);
        QCOMPARE(agree->geometry(), QRect(468, 744, 338, 62));  // 312, 496, 225 x 41 at 1.5
        QCOMPARE(UiScale::factor(), 1.75);
        QCOMPARE(info.findChild<QLabel*>(QStringLiteral("lblMail"))->cursor().hotSpot(),
                 QPoint(20, 8));
    }
};

QTEST_MAIN(TestScaling)
#include "test_scaling.moc"
