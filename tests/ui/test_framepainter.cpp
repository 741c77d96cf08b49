/*
 * Checks frames painted as filled rectangles against Qt's own drawing by comparing whole images
 * pixel for pixel. The first test sends both painters through the same canvas helper for many
 * rectangles, widths and shadow directions; its rows are limited to what fits accepts. The second
 * pins down when fits and canFill refuse. The third renders QFrame widgets under plain Fusion and
 * under the scaled style on top of Fusion, which must give equal images. The tests share one
 * palette.
 */
#include <qdrawutil.h>

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>

#include "ui/common/framepainter.h"
#include "ui/common/scaledstyle.h"

namespace {

// Travels through the test table as an int column and is cast back where it is used, so the enum
// needs no metatype.
enum class Kind { Plain, ShadeRect, ShadePanel };

// The six colours differ from each other, so a line painted in the wrong role changes the image.
// They are also opaque: canFill refuses this palette once Dark is translucent.
QPalette framePalette() {
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(250, 240, 230));
    palette.setColor(QPalette::Dark, QColor(40, 50, 60));
    palette.setColor(QPalette::Mid, QColor(120, 130, 140));
    palette.setColor(QPalette::Midlight, QColor(200, 200, 210));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 10));
    palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
    return palette;
}

// A frame drawn on a grey canvas, offset and clipped as a child widget's paint would be.
template <typename Draw>
QImage canvas(Draw draw) {
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.translate(7, 5);
    // Set after the translation, so the clip moves along: x from -2 to 97 here is 5 to 104 on the
    // image. The 110x95 rectangle at -5,-3 is therefore cut on all four sides.
    painter.setClipRect(QRect(-2, -1, 100, 80));
    draw(painter);
    return image;
}

}  // namespace

// Frames as filled rectangles: the very pixels Qt's own line-drawn frames give, for every
// size and line width, down to frames smaller than their lines; and the style that draws them so
// at a large factor paints QFrame widgets as the application's style does.
class TestFramePainter : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtsOwn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("midLineWidth");
        QTest::addColumn<bool>("sunken");
        const QRect rects[] = {{0, 0, 90, 70}, {3, 2, 40, 9}, {1, 1, 6, 50},    {0, 0, 1, 1},
                               {2, 2, 3, 3},   {4, 4, 2, 30}, {-5, -3, 110, 95}};
        for (const QRect& rect : rects)
            for (int lineWidth : {0, 1, 2, 3, 4, 7})
                for (int mid : {0, 1, 2})
                    for (bool sunken : {false, true}) {
                        // Sizes that fits refuses get no row, as equal pixels are not promised for
                        // them.
                        if (!FramePainter::fits(rect, lineWidth, mid)) continue;
                        const auto row = [&](Kind kind, const char* name) {
                            QTest::addRow("%s %dx%d at %d,%d lw %d mid %d %s", name, rect.width(),
                                          rect.height(), rect.x(), rect.y(), lineWidth, mid,
                                          sunken ? "sunken" : "raised")
                                << int(kind) << rect << lineWidth << mid << sunken;
                        };
                        row(Kind::ShadeRect, "box");
                        // Only the box has a middle line. Panel and plain rows are added for mid 0
                        // alone, or they would repeat; plain also ignores sunken, so it gets one
                        // row instead of two.
                        if (mid > 0) continue;
                        row(Kind::ShadePanel, "panel");
                        if (!sunken) row(Kind::Plain, "plain");
                    }
    }

    void sameAsQtsOwn() {
        QFETCH(int, kind);
        QFETCH(QRect, rect);
        QFETCH(int, lineWidth);
        QFETCH(int, midLineWidth);
        QFETCH(bool, sunken);
        const QPalette palette = framePalette();
        const QColor plain = palette.color(QPalette::WindowText);
        const QImage qts = canvas([&](QPainter& p) {
            switch (Kind(kind)) {
                case Kind::Plain:
                    qDrawPlainRect(&p, rect, plain, lineWidth);
                    break;
                case Kind::ShadeRect:
                    qDrawShadeRect(&p, rect, palette, sunken, lineWidth, midLineWidth);
                    break;
                case Kind::ShadePanel:
                    qDrawShadePanel(&p, rect, palette, sunken, lineWidth);
                    break;
            }
        });
        const QImage ours = canvas([&](QPainter& p) {
            // A failure here leaves only the lambda: it is recorded, the canvas stays grey, and
            // the comparison below still runs.
            QVERIFY(FramePainter::canFill(p, palette));
            switch (Kind(kind)) {
                case Kind::Plain:
                    FramePainter::plainRect(p, rect, plain, lineWidth);
                    break;
                case Kind::ShadeRect:
                    FramePainter::shadeRect(p, rect, palette, sunken, lineWidth, midLineWidth);
                    break;
                case Kind::ShadePanel:
                    FramePainter::shadePanel(p, rect, palette, sunken, lineWidth);
                    break;
            }
        });
        QCOMPARE(ours, qts);
    }

    // Where filled rectangles would not give Qt's pixels, they are not used.
    void refusedWhereThePixelsWouldDiffer() {
        QVERIFY(FramePainter::fits(QRect(0, 0, 5, 5), 1));
        QVERIFY(!FramePainter::fits(QRect(0, 0, 5, 5), 2));
        // A box has two lines with the middle one between them on each side: 2 + 2 + 2 = 6, so top
        // and bottom together need 12 of the 9 rows.
        QVERIFY(!FramePainter::fits(QRect(0, 0, 40, 9), 2, 2));
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // The accepted case comes first, so that each refusal below is due to the one thing
        // changed.
        QVERIFY(FramePainter::canFill(painter, framePalette()));
        QPalette translucent = framePalette();
        translucent.setColor(QPalette::Dark, QColor(40, 50, 60, 128));
        QVERIFY(!FramePainter::canFill(painter, translucent));
        painter.setRenderHint(QPainter::Antialiasing);
        QVERIFY(!FramePainter::canFill(painter, framePalette()));
        // Switched off again, so that the scaling alone explains the last refusal.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(2, 2);
        QVERIFY(!FramePainter::canFill(painter, framePalette()));
    }

    void framesOfTheScaledStyle_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<int>("lineWidth");
        for (int shape : {int(QFrame::Box), int(QFrame::Panel), int(QFrame::WinPanel),
                          int(QFrame::StyledPanel)})
            for (int shadow : {int(QFrame::Plain), int(QFrame::Raised), int(QFrame::Sunken)})
                for (int lineWidth : {1, 4, 7})
                    QTest::addRow("shape %d shadow %d lw %d", shape, shadow, lineWidth)
                        << shape << shadow << lineWidth;
    }

    void framesOfTheScaledStyle() {
        QFETCH(int, shape);
        QFETCH(int, shadow);
        QFETCH(int, lineWidth);
        const auto grab = [&](QStyle* style) {
            QFrame frame;
            frame.setStyle(style);
            frame.setPalette(framePalette());
            frame.setFrameStyle(shape | shadow);
            frame.setLineWidth(lineWidth);
            // Widths 1, 4 and 7 give middle lines of 0, 2 and 3.
            frame.setMidLineWidth(lineWidth / 2);
            frame.resize(83, 61);
            QImage image(frame.size(), QImage::Format_RGB32);
            // The image starts uninitialised; render paints the window background by default,
            // which covers it before the comparison.
            frame.render(&image);
            return image;
        };
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        ScaledStyle scaled(2.0);
        // A proxy style takes ownership of its base, so it gets a Fusion of its own; sharing the
        // one held above would delete it twice.
        scaled.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(grab(&scaled), grab(fusion.get()));
    }
};

QTEST_MAIN(TestFramePainter)
#include "test_framepainter.moc"
