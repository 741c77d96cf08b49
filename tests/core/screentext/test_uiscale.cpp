#include <QtTest>

#include "core/screentext/uiscale.h"

// The scale factor: the step chosen for a screen, a pinned factor, and design pixels to screen
// pixels at whole and fractional factors.
class TestUiScale : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        UiScale::setFactor(1.0);
        UiScale::setAvailable(QSize());
    }

    // The inner area of a maximised window: the screen less a taskbar and a title bar.
    void choosesTheLargestStepThatFits_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("factor");
        QTest::newRow("unknown screen") << QSize() << 1.0;
        QTest::newRow("smaller than the design") << QSize(800, 500) << 1.0;
        QTest::newRow("exactly the design") << QSize(801, 561) << 1.0;
        QTest::newRow("1024 x 768") << QSize(1024, 700) << 1.0;
        QTest::newRow("1280 x 800") << QSize(1280, 760) << 1.25;
        QTest::newRow("1366 x 768, taskbar") << QSize(1366, 702) << 1.25;
        QTest::newRow("1600 x 900") << QSize(1600, 830) << 1.25;
        QTest::newRow("1680 x 1050") << QSize(1680, 990) << 1.75;
        QTest::newRow("1920 x 1080") << QSize(1920, 1040) << 1.75;
        QTest::newRow("1920 x 1200") << QSize(1920, 1160) << 2.0;
        QTest::newRow("narrow and tall") << QSize(1100, 2000) << 1.25;
        QTest::newRow("2560 x 1440") << QSize(2560, 1400) << 2.0;
        QTest::newRow("3840 x 2160") << QSize(3840, 2120) << 3.5;
        QTest::newRow("5120 x 2880") << QSize(5120, 2840) << 4.0;
        QTest::newRow("huge: the largest factor") << QSize(20000, 20000) << UiScale::MaxFactor;
    }
    void choosesTheLargestStepThatFits() {
        QFETCH(QSize, area);
        QFETCH(double, factor);
        QCOMPARE(UiScale::choose(area, std::nullopt), factor);
    }

    void aPinnedFactorWins() {
        QCOMPARE(UiScale::choose(QSize(1920, 1040), 1.0), 1.0);
        QCOMPARE(UiScale::choose(QSize(1280, 760), 2.0), 2.0);
        QCOMPARE(UiScale::choose(QSize(), 1.5), 1.5);
    }

    void factorOneIsTheDesign() {
        QCOMPARE(UiScale::rect(16, 496, 297, 57), QRect(16, 496, 297, 57));
        QCOMPARE(UiScale::fontPixels(37), 37);
        QCOMPARE(UiScale::px(1), 1);
    }

    void wholeFactorsMultiplyExactly() {
        UiScale::setFactor(2.0);
        QCOMPARE(UiScale::rect(16, 496, 297, 57), QRect(32, 992, 594, 114));
        QCOMPARE(UiScale::fontPixels(37), 74);
        QCOMPARE(UiScale::point(200, 160), QPoint(400, 320));
    }

    // Controls that meet in the design still meet: edges are rounded, not lengths.
    void neighboursStillMeetAtFractionalFactors() {
        UiScale::setFactor(1.75);
        const QRect left = UiScale::rect(16, 208, 105, 193);    // fraGetal1
        const QRect right = UiScale::rect(120, 208, 137, 193);  // fraGetal2 overlaps it by one
        QCOMPARE(right.left(), UiScale::px(120));
        QCOMPARE(left.right() + 1, UiScale::px(121));
        QCOMPARE(UiScale::rect(0, 0, 801, 561).size(), QSize(1402, 982));
    }

    void factorsStayInRange() {
        UiScale::setFactor(0.5);
        QCOMPARE(UiScale::factor(), 1.0);
        UiScale::setFactor(6.0);
        QCOMPARE(UiScale::factor(), UiScale::MaxFactor);
    }

    // The information screen is larger than the main screen: it takes a smaller step where it
    // would not fit, and the run's factor everywhere else.
    void aLargerScreenTakesASmallerStep() {
        const QSize info(1068, 674);
        UiScale::setAvailable(QSize(1920, 1040));
        UiScale::setFactor(1.75);
        QCOMPARE(UiScale::forScreen(info), 1.5);
        QCOMPARE(UiScale::forScreen(UiScale::MainDesign), 1.75);
        UiScale::setFactor(1.0);
        QCOMPARE(UiScale::forScreen(info), 1.0);
        UiScale::setAvailable(QSize());
        UiScale::setFactor(2.0);
        QCOMPARE(UiScale::forScreen(info), 2.0);
    }

    void anOverrideEndsWithItsScope() {
        UiScale::setFactor(1.75);
        {
            const UiScale::Override scale(1.5);
            QCOMPARE(UiScale::px(100), 150);
        }
        QCOMPARE(UiScale::factor(), 1.75);
    }
};

QTEST_GUILESS_MAIN(TestUiScale)
#include "test_uiscale.moc"
