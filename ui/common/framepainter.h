#pragma once

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

// The frames of QFrame (boxes and panels, plain, raised or sunken) as Qt's own qDrawPlainRect,
// qDrawShadeRect and qDrawShadePanel draw them, pixel for pixel, but as filled rectangles: Qt
// draws each of their lines one pixel wide, and a vertical one as a span per pixel row, which
// at a large factor (a frame line several pixels wide around a whole screen) makes up a good
// part of the first paint. Only for what fills the same pixels as the lines would: an aliased
// painter without a transform beyond a translation, opaque solid colours, and plain source-over
// painting; the callers draw the rest with Qt's functions (see canFill).
namespace FramePainter {

// Whether a brush paints one opaque colour, which filled rectangles give as lines would.
bool opaqueSolid(const QBrush& brush);

// Whether the painter and palette allow filled rectangles in place of Qt's lines.
bool canFill(const QPainter& painter, const QPalette& palette);

// Whether the frame's lines fit within its rectangle, with room inside; smaller frames, whose
// lines cross, are left to Qt.
bool fits(const QRect& rect, int lineWidth, int midLineWidth = 0);

void plainRect(QPainter& painter, const QRect& rect, const QColor& color, int lineWidth);
void shadeRect(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
               int lineWidth, int midLineWidth);
void shadePanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken,
                int lineWidth);

}  // namespace FramePainter
