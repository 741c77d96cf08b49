/*
 * Draws plain and shaded borders as filled rectangles instead of pen strokes. canFill() tests the
 * painter and the palette, and fits() tests the rectangle against the line widths; the drawing
 * functions call neither, so those checks are up to the caller. The drawing functions split a
 * border into line() and outline() calls, and shadePanel() also merges its side lines into bands.
 * Later fills cover earlier ones, so the order of the calls decides the corner colours.
 */
#include "ui/common/framepainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// The pixels of an aliased one-pixel line from (x1, y1) to (x2, y2), both ends included; the
// frames' lines are all horizontal or vertical.
void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    // The ends are sorted because shadeRect() passes some lines from bottom to top, and a QRect
    // with swapped corners is not valid.
    painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2), std::max(y1, y2))),
                     color);
}

// The outline QPainter::drawRect(x, y, w, h) gives with a one-pixel pen: w + 1 by h + 1.
void outline(QPainter& painter, int x, int y, int w, int h, const QColor& color) {
    // The four corner pixels are filled twice, so a translucent colour would come out stronger
    // there.
    line(painter, x, y, x + w, y, color);
    line(painter, x, y + h, x + w, y + h, color);
    line(painter, x, y, x, y + h, color);
    line(painter, x + w, y, x + w, y + h, color);
}

}  // namespace

namespace FramePainter {

bool opaqueSolid(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

bool canFill(const QPainter& painter, const QPalette& palette) {
    const QPaintDevice* device = painter.device();
    // A fill matches a one-pixel line only while one unit is one device pixel, so scaling and
    // rotation are refused; TxNone sorts below TxTranslate, so an untransformed painter passes
    // too.
    return device && device->devicePixelRatio() == 1.0 &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.worldTransform().type() <= QTransform::TxTranslate &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0 && opaqueSolid(palette.light()) &&
           opaqueSolid(palette.dark()) && opaqueSolid(palette.mid()) &&
           opaqueSolid(palette.windowText()) && opaqueSolid(palette.shadow()) &&
           opaqueSolid(palette.midlight());
}

bool fits(const QRect& rect, int lineWidth, int midLineWidth) {
    // The rectangle must be strictly larger than this: widths 1 and 0 give 4, so 5 by 5 is the
    // smallest that fits.
    const int lines = 2 * (lineWidth + midLineWidth) + 2;
    return lineWidth >= 0 && midLineWidth >= 0 && rect.width() > lines && rect.height() > lines;
}

void plainRect(QPainter& painter, const QRect& rect, const QColor& color, int lineWidth) {
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0) return;
    // The extra 1 makes up for outline() covering w + 1 pixels. With w = 10 the first ring spans x
    // to x + 9 and the second x + 1 to x + 8.
    for (int i = 0; i < lineWidth; ++i)
        outline(painter, x + i, y + i, w - i * 2 - 1, h - i * 2 - 1, color);
}

void shadeRect(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               int lineWidth, int midLineWidth) {
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0 || lineWidth < 0 || midLineWidth < 0) return;
    const QColor first = sunken ? palette.dark().color() : palette.light().color();
    const QColor second = sunken ? palette.light().color() : palette.dark().color();
    const int x1 = x, y1 = y, x2 = x + w - 1, y2 = y + h - 1;
    // The thinnest frame is two outlines one pixel apart. For a 10 by 10 rectangle at 0, the first
    // colour outlines 0 to 8; the second runs along the inside of its top and left, and along row
    // 9 and column 9.
    if (lineWidth == 1 && midLineWidth == 0) {
        outline(painter, x1, y1, w - 2, h - 2, first);
        line(painter, x1 + 1, y1 + 1, x2 - 2, y1 + 1, second);
        line(painter, x1 + 1, y1 + 2, x1 + 1, y2 - 2, second);
        line(painter, x1, y2, x2, y2, second);
        line(painter, x2, y1, x2, y2 - 1, second);
        return;
    }
    // Rings count inwards: the outer ones at i, the middle ones from lineWidth, the inner ones
    // from m. Widths 2 and 1 put them at 0 and 1, at 2, and at 3 and 4. The inner rings swap the
    // two colours, which makes the groove or ridge.
    const int m = lineWidth + midLineWidth;
    for (int i = 0, k = m; i < lineWidth; ++i, ++k) {
        line(painter, x1 + i, y2 - i, x1 + i, y1 + i, first);
        line(painter, x1 + i, y1 + i, x2 - i, y1 + i, first);
        line(painter, x1 + k, y2 - k, x2 - k, y2 - k, first);
        line(painter, x2 - k, y2 - k, x2 - k, y1 + k, first);
    }
    for (int i = 0, j = lineWidth * 2; i < midLineWidth; ++i, j += 2)
        outline(painter, x1 + lineWidth + i, y1 + lineWidth + i, w - j - 1, h - j - 1,
                palette.mid().color());
    // The outer lines start one pixel in, so the bottom-left and top-right corners keep the first
    // colour; the inner lines run the full length and take over those corners of their rings.
    for (int i = 0, k = m; i < lineWidth; ++i, ++k) {
        line(painter, x1 + 1 + i, y2 - i, x2 - i, y2 - i, second);
        line(painter, x2 - i, y2 - i, x2 - i, y1 + i + 1, second);
        line(painter, x1 + k, y2 - k, x1 + k, y1 + k, second);
        line(painter, x1 + k, y1 + k, x2 - k, y1 + k, second);
    }
}

void shadePanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
                int lineWidth) {
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0 || lineWidth < 0) return;
    const QColor shade = palette.dark().color();
    const QColor light = palette.light().color();
    const QColor& topLeft = sunken ? shade : light;
    const QColor& bottomRight = sunken ? light : shade;
    const int lw = lineWidth;
    // Top and left; the left lines (x + i, from y + lw - i down to y + h - 2) share the rows
    // from y + lw down, filled as one band.
    for (int i = 0; i < lw; ++i) line(painter, x, y + i, x + w - 2 - i, y + i, topLeft);
    // The band needs at least one row that all left lines share: with lw = 2 and h = 3 it would
    // run from row 2 to row 1, so the lines are drawn singly instead.
    const bool leftBand = lw > 0 && y + lw <= y + h - 2;
    if (leftBand)
        painter.fillRect(QRect(QPoint(x, y + lw), QPoint(x + lw - 1, y + h - 2)), topLeft);
    for (int i = 0; i < lw; ++i) {
        if (!leftBand)
            line(painter, x + i, y + h - 2, x + i, y + lw - i, topLeft);
        else if (i > 0)
            line(painter, x + i, y + lw - i, x + i, y + lw - 1, topLeft);
    }
    // Bottom and right; the right lines (x + w - 1 - i, from y + i down to y + h - lw - 1)
    // share the rows from y + lw - 1 down.
    for (int i = 0; i < lw; ++i)
        line(painter, x + i, y + h - 1 - i, x + w - 1, y + h - 1 - i, bottomRight);
    // The bottom lines come after the left band because they overlap it: for 10 by 10 and lw = 2,
    // pixel (1, 8) is filled by both and ends up in the bottom colour.
    const bool rightBand = lw > 0 && y + lw - 1 <= y + h - lw - 1;
    if (rightBand)
        painter.fillRect(QRect(QPoint(x + w - lw, y + lw - 1), QPoint(x + w - 1, y + h - lw - 1)),
                         bottomRight);
    // What remains above the band is the slanted corner: with lw = 2 the outermost column starts
    // at y, and the next one at y + 1, where the band begins.
    for (int i = 0; i < lw; ++i) {
        if (!rightBand)
            line(painter, x + w - 1 - i, y + i, x + w - 1 - i, y + h - lw - 1, bottomRight);
        else if (i < lw - 1)
            line(painter, x + w - 1 - i, y + i, x + w - 1 - i, y + lw - 2, bottomRight);
    }
}

}  // namespace FramePainter
