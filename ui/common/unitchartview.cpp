/*
 * Draws a chart of units as a table with arrows above it. Geometry turns column numbers and design
 * heights into screen rectangles; paint() lays down the background fills first, then grid,
 * headings, arrows and digits, so that later parts lie over earlier ones. Painting and measuring
 * are static and need no widget, only a chart; the widget keeps its own copy of the chart and
 * passes it to them. Both work from the same Geometry, so a change of layout there reaches the
 * size as well.
 */
#include "ui/common/unitchartview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/uifont.h"

namespace {

using Kind = UnitChart::Kind;

// The chart in design pixels; every edge goes through UiScale::px.
constexpr int Margin = 4;
constexpr int ColumnWidth = 38;
constexpr int StepHeight = 30;  // the arrows of the steps, above the headings
constexpr int HeadingHeight = 22;
constexpr int RowHeight = 30;
constexpr int RowGap = 8;

const QColor UnitsMark(0xFF, 0xF0, 0x80);  // the cell of a row's units digit
const QColor StepColour = Palette::Blue;

// The layout in design pixels, each top derived from the one above: steps at 4, headings at 34,
// first row at 56, result row at 94, total height 128. Seven columns make a width of 2 x 4 + 7 x
// 38 = 274. The chart is held by reference and must outlive this object.
struct Geometry {
    const UnitChart& chart;
    int width() const { return 2 * Margin + int(chart.columns.size()) * ColumnWidth; }
    static int stepTop() { return Margin; }
    static int headingTop() { return stepTop() + StepHeight; }
    static int firstTop() { return headingTop() + HeadingHeight; }
    static int resultTop() { return firstTop() + RowHeight + RowGap; }
    static int height() { return resultTop() + RowHeight + Margin; }
    static int left(int i) { return Margin + i * ColumnWidth; }
    // Column i in screen pixels, from `top` for `h` design pixels.
    static QRectF cell(int i, int top, int h) {
        // Both edges are scaled and the width is their difference. Column 0 ends at design pixel
        // 42, where column 1 starts, so the two share one screen edge; scaling the width by itself
        // could leave gaps or overlaps through rounding.
        const int x0 = UiScale::px(left(i));
        const int x1 = UiScale::px(left(i) + ColumnWidth);
        return QRectF(x0, UiScale::px(top), x1 - x0, UiScale::px(top + h) - UiScale::px(top));
    }
};

// The kind of zero goes before the row: new and dropped zeros have the same colour in both rows,
// and the row decides just for the other digits. The stroke through a dropped zero is drawn by
// paint().
QColor digitColour(const UnitChart::Cell& cell, bool result) {
    switch (cell.kind) {
        case Kind::NewZero:
            return Palette::Blue;
        case Kind::DroppedZero:
            return Palette::LineGrey;
        default:
            return result ? Palette::Navy : Palette::Black;
    }
}

// Fills a triangle with its point at tip, in the colour of the painter's current pen, which must
// be set first. The direction may have any length; a zero one draws nothing, as it cannot be
// divided by its length.
void drawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& direction, double size) {
    const double length = std::hypot(direction.x(), direction.y());
    if (length <= 0) return;
    const QPointF u = direction / length;
    // n stands at right angles to u. With the tip at (0, 0), direction (10, 0) and size 6, the two
    // back corners are (-6, 3.3) and (-6, -3.3).
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * size + n * size * 0.55);
    head.lineTo(tip - u * size - n * size * 0.55);
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

// Qt offers a factory the class names of objects it needs an interface for; null leaves the others
// to the remaining factories. The string must stay equal to the name of the class, or the chart
// loses its role.
QAccessibleInterface* accessibleChart(const QString& className, QObject* object) {
    if (className == QLatin1String("UnitChartView"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

}  // namespace

UnitChartView::UnitChartView(const UnitChart& chart, QWidget* parent)
    : QWidget(parent), chart_(chart) {
    // A function-local static, so the factory is installed once, with the first chart, however
    // many follow.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleChart);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("matenschema"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both texts are taken once, here; they stay right because chart_ is not changed afterwards.
    setAccessibleName(chart.accessibleName());
    setAccessibleDescription(chart.accessibleDescription());
}

QSize UnitChartView::sizeFor(const UnitChart& chart) {
    const Geometry g{chart};
    return {UiScale::px(g.width()), UiScale::px(Geometry::height())};
}

QSize UnitChartView::sizeHint() const { return sizeFor(chart_); }

// Both unit columns must be valid indices into chart.columns. The origin is in screen pixels and
// is not scaled; the painter gets its former state back at the end.
void UnitChartView::paint(QPainter& painter, const UnitChart& chart, const QPointF& origin) {
    const Geometry g{chart};
    const int n = int(chart.columns.size());
    painter.save();
    painter.translate(origin);
    // Off for the fills and grid, whose edges stay sharp; switched on further down for arcs and
    // text.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int top = Geometry::headingTop();
    const QRectF table(UiScale::px(Margin), UiScale::px(top),
                       UiScale::px(g.width() - Margin) - UiScale::px(Margin),
                       UiScale::px(Geometry::height() - Margin) - UiScale::px(top));
    painter.fillRect(table, Palette::PanelYellow);
    // Columns without a unit of the quantity stand apart in grey.
    for (int i = 0; i < n; ++i)
        if (chart.columns[i].unit.isEmpty())
            painter.fillRect(Geometry::cell(i, top, Geometry::height() - Margin - top),
                             Palette::WindowGrey);
    // Each row's units digit, and the headings of the two units.
    painter.fillRect(Geometry::cell(chart.firstUnitColumn, Geometry::firstTop(), RowHeight),
                     UnitsMark);
    // Painted after the grey columns, so the mark stays visible on any of them.
    painter.fillRect(Geometry::cell(chart.resultUnitColumn, Geometry::resultTop(), RowHeight),
                     UnitsMark);
    for (int i : {chart.firstUnitColumn, chart.resultUnitColumn})
        painter.fillRect(Geometry::cell(i, Geometry::headingTop(), HeadingHeight), UnitsMark);

    // At least one pixel, so the grid does not vanish where the scaled width rounds to nothing.
    const int line = std::max(1, UiScale::px(1));
    painter.fillRect(QRectF(table.left(), UiScale::px(Geometry::firstTop()), table.width(), line),
                     Palette::LineGrey);
    // Starts at 1, because the left edge of column 0 belongs to the outline.
    for (int i = 1; i < n; ++i)
        painter.fillRect(QRectF(UiScale::px(Geometry::left(i)), table.top(), line, table.height()),
                         Palette::LineGrey);
    painter.setPen(QPen(Palette::LineGrey, line));
    painter.setBrush(Qt::NoBrush);
    // An outline reaches a pen's width beyond the right and bottom of its rectangle, hence the
    // smaller one, which keeps it inside the table.
    painter.drawRect(table.adjusted(0, 0, -line, -line));

    const QFont headingFont = uiFont(QStringLiteral("Arial"), 10, true);
    const QFont digitFont = uiFont(QStringLiteral("Arial"), 16, true);
    const QFont stepFont = uiFont(QStringLiteral("Arial"), 7, true);
    painter.setFont(headingFont);
    painter.setPen(Palette::Navy);
    for (int i = 0; i < n; ++i)
        painter.drawText(Geometry::cell(i, Geometry::headingTop(), HeadingHeight), Qt::AlignCenter,
                         chart.columns[i].unit);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // The steps: an arc from each unit to the next on the way, x 10 or : 10 over it.
    const int from = chart.firstUnitColumn;
    const int to = chart.resultUnitColumn;
    // The walk goes left or right as the columns lie. From 3 to 5 it draws two arrows, 3 to 4 and
    // 4 to 5; with equal columns the loop below ends at once and no arrow is drawn.
    const int way = to > from ? 1 : -1;
    painter.setPen(
        QPen(StepColour, std::max(1.0, UiScale::factor() * 1.5), Qt::SolidLine, Qt::RoundCap));
    const QString stepText = chart.toSmallerUnit ? QStringLiteral("x 10") : QStringLiteral(": 10");
    for (int i = from; i != to; i += way) {
        const QRectF a = Geometry::cell(i, Geometry::stepTop(), StepHeight);
        const QRectF b = Geometry::cell(i + way, Geometry::stepTop(), StepHeight);
        const QPointF start(a.center().x(), a.bottom() - UiScale::px(2));
        const QPointF end(b.center().x(), b.bottom() - UiScale::px(2));
        // A quadratic curve rises half way to its control point. In design pixels the ends lie at
        // y 32 and the control point at 14.5, so the arc peaks at 23.25, clear of the step text,
        // whose box ends at 17.5.
        const QPointF control((start.x() + end.x()) / 2, a.top() + a.height() * 0.35);
        QPainterPath arc(start);
        arc.quadTo(control, end);
        painter.drawPath(arc);
        // The line from the control point to the end is the curve's direction there, so the head
        // follows the arc.
        drawArrowHead(painter, end, end - control, UiScale::px(6));
        painter.save();
        painter.setFont(stepFont);
        // One column wide and centred between the two columns, so the texts of successive steps
        // sit side by side without overlapping.
        const QRectF label(control.x() - UiScale::px(ColumnWidth) / 2.0, a.top(),
                           UiScale::px(ColumnWidth), a.height() * 0.45);
        painter.drawText(label, Qt::AlignCenter, stepText);
        painter.restore();
    }

    // The digits, and each row's comma behind its units digit.
    painter.setFont(digitFont);
    for (bool firstRow : {true, false}) {
        const int rowTop = firstRow ? Geometry::firstTop() : Geometry::resultTop();
        for (int i = 0; i < n; ++i) {
            const UnitChart::Cell& c = firstRow ? chart.columns[i].first : chart.columns[i].result;
            // A cell that is not shown stays blank, though its background and grid lines are
            // there.
            if (!c.shown()) continue;
            const QRectF place = Geometry::cell(i, rowTop, RowHeight);
            painter.setPen(digitColour(c, !firstRow));
            painter.drawText(place, Qt::AlignCenter, QString::number(c.digit));
            // The stroke rises from lower left to upper right in the digit's own grey, as the pen
            // is still the one set for it.
            if (c.kind == Kind::DroppedZero) {
                painter.drawLine(QPointF(place.left() + place.width() * 0.3,
                                         place.bottom() - place.height() * 0.25),
                                 QPointF(place.right() - place.width() * 0.3,
                                         place.top() + place.height() * 0.25));
            }
        }
        if (chart.rowHasComma(firstRow)) {
            // The comma's box is 12 design pixels wide and centred on the right edge of the units
            // cell, so the comma falls between the units digit and the next column instead of
            // taking a column itself.
            const int unitsColumn = firstRow ? chart.firstUnitColumn : chart.resultUnitColumn;
            const QRectF units = Geometry::cell(unitsColumn, rowTop, RowHeight);
            painter.setPen(Palette::DarkRed);
            painter.drawText(QRectF(units.right() - UiScale::px(6), units.top(), UiScale::px(12),
                                    units.height()),
                             Qt::AlignCenter, QStringLiteral(","));
        }
    }
    painter.restore();
}

void UnitChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, chart_, QPointF(0, 0));
}
