#include "ui/common/placevaluechartview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/uifont.h"

namespace {

using Kind = PlaceValueChart::Kind;

// The chart in design pixels; every edge goes through UiScale::px.
constexpr int Margin = 4;
constexpr int ColumnWidth = 34;
constexpr int WideColumnWidth = 70;  // a heading written as its value: "1/10 000"
constexpr int CommaWidth = 12;       // the comma's own narrow column between E and t
constexpr int HeadingHeight = 22;
constexpr int CarryHeight = 14;  // the small 1s above the first row, only where there are any
constexpr int RowHeight = 30;
constexpr int GapHeight = 36;  // between the rows, for the arrows or the +1
constexpr int SlideMilliseconds = 700;

const QColor Changed = Palette::YellowFace;

struct Geometry {
    const PlaceValueChart& chart;
    bool decimals() const { return chart.hasDecimals(); }
    int columnWidth(int i) const {
        return PlaceValueChart::wideHeading(chart.columns[i].place) ? WideColumnWidth : ColumnWidth;
    }
    // The left edge of column i in design pixels, the comma's column counted in.
    int left(int i) const {
        int x = Margin;
        for (int j = 0; j < i; ++j) x += columnWidth(j);
        const bool afterComma = decimals() && chart.columns[i].place < 0;
        return x + (afterComma ? CommaWidth : 0);
    }
    int width() const {
        const int n = int(chart.columns.size());
        return n == 0 ? 2 * Margin : left(n - 1) + columnWidth(n - 1) + Margin;
    }
    int carryHeight() const { return chart.hasCarries() ? CarryHeight : 0; }
    static int headingTop() { return Margin; }
    int carryTop() const { return Margin + HeadingHeight; }
    int firstTop() const { return carryTop() + carryHeight(); }
    int gapTop() const { return firstTop() + RowHeight; }
    int resultTop() const { return gapTop() + GapHeight; }
    int height() const { return resultTop() + RowHeight + Margin; }
    // Column i in screen pixels, from `top` for `h` design pixels.
    QRectF cell(int i, int top, int h) const {
        const int x0 = UiScale::px(left(i));
        const int x1 = UiScale::px(left(i) + columnWidth(i));
        return QRectF(x0, UiScale::px(top), x1 - x0, UiScale::px(top + h) - UiScale::px(top));
    }
    int indexOf(int place) const {
        for (int i = 0; i < chart.columns.size(); ++i)
            if (chart.columns[i].place == place) return i;
        return -1;
    }
};

// Both rows in black (red means "fout" in class), every zero the shift brings in in blue, and
// the zeros that are only there to show a place, or are left out, in grey.
QColor digitColour(const PlaceValueChart::Cell& cell) {
    switch (cell.kind) {
        case Kind::NewZero:
            return Palette::Blue;
        case Kind::FillZero:
        case Kind::DroppedZero:
            return Palette::LineGrey;
        default:
            return Palette::Black;
    }
}

void drawArrow(QPainter& painter, const QPointF& from, const QPointF& to, double head) {
    painter.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0) return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - u * head + n * head * 0.55);
    tip.lineTo(to - u * head - n * head * 0.55);
    tip.closeSubpath();
    painter.fillPath(tip, painter.pen().color());
}

// A chart to assistive technology, named and described by what it shows.
QAccessibleInterface* accessibleChart(const QString& className, QObject* object) {
    if (className == QLatin1String("PlaceValueChartView"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

}  // namespace

PlaceValueChartView::PlaceValueChartView(const PlaceValueChart& chart, QWidget* parent)
    : QWidget(parent), chart_(chart) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleChart);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("positieschema"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(chart.accessibleName());
    setAccessibleDescription(chart.accessibleDescription());
}

QSize PlaceValueChartView::sizeFor(const PlaceValueChart& chart) {
    const Geometry g{chart};
    return {UiScale::px(g.width()), UiScale::px(g.height())};
}

QSize PlaceValueChartView::sizeHint() const { return sizeFor(chart_); }

QRect PlaceValueChartView::carryArea(const PlaceValueChart& chart, int i) {
    if (i < 0 || i >= chart.columns.size() || !chart.columns[i].carry) return {};
    const Geometry g{chart};
    return g.cell(i, g.carryTop(), CarryHeight).toRect();
}

int PlaceValueChartView::columnWidth(int place) {
    return UiScale::px(PlaceValueChart::wideHeading(place) ? WideColumnWidth : ColumnWidth);
}

QFont PlaceValueChartView::headingFont(int place) {
    return PlaceValueChart::wideHeading(place) ? uiFont(QStringLiteral("Arial"), 8, true)
                                               : uiFont(QStringLiteral("Arial"), 10, true);
}

void PlaceValueChartView::paint(QPainter& painter, const PlaceValueChart& chart,
                                const QPointF& origin, double progress) {
    const Geometry g{chart};
    const int n = int(chart.columns.size());
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF table(UiScale::px(Margin), UiScale::px(Margin),
                       UiScale::px(g.width() - Margin) - UiScale::px(Margin),
                       UiScale::px(g.height() - Margin) - UiScale::px(Margin));
    painter.fillRect(table, Palette::PanelYellow);

    // The changed columns of + and -, in both rows.
    for (int i = 0; i < n; ++i) {
        if (!chart.columns[i].changed) continue;
        painter.fillRect(g.cell(i, g.firstTop(), RowHeight), Changed);
        painter.fillRect(g.cell(i, g.resultTop(), RowHeight), Changed);
    }

    // Lines: round the table, under the headings, between the columns; the comma's column is
    // grey, with the comma in each row that has decimals.
    const int line = std::max(1, UiScale::px(1));
    const auto hLine = [&](int designY) {
        painter.fillRect(QRectF(table.left(), UiScale::px(designY), table.width() - line, line),
                         Palette::LineGrey);
    };
    const auto vLine = [&](double x, const QColor& colour, int width) {
        painter.fillRect(QRectF(x, table.top(), width, table.height()), colour);
    };
    hLine(g.carryTop());
    for (int i = 1; i < n; ++i) vLine(UiScale::px(g.left(i)), Palette::LineGrey, line);
    painter.setPen(QPen(Palette::LineGrey, line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(table.adjusted(0, 0, -line, -line));

    QFont digitFont = uiFont(QStringLiteral("Arial"), 16, true);
    QFont markFont = uiFont(QStringLiteral("Arial"), 11, true);
    painter.setPen(Palette::Navy);
    for (int i = 0; i < n; ++i) {
        const int place = chart.columns[i].place;
        painter.setFont(PlaceValueChartView::headingFont(place));
        painter.drawText(g.cell(i, Geometry::headingTop(), HeadingHeight), Qt::AlignCenter,
                         PlaceValueChart::heading(place));
    }

    if (chart.hasDecimals()) {
        // The comma's own column: grey, with the comma in both rows.
        const int units = g.indexOf(0);
        const int x0 = UiScale::px(g.left(units) + ColumnWidth);
        const int x1 = UiScale::px(g.left(units) + ColumnWidth + CommaWidth);
        painter.fillRect(QRectF(x0, table.top(), x1 - x0, table.height()), Palette::WindowGrey);
        painter.fillRect(QRectF(x1, table.top(), line, table.height()), Palette::LineGrey);
        painter.setFont(digitFont);
        painter.setPen(Palette::DarkRed);
        for (const bool first : {true, false}) {
            // A whole number gets no comma of its own: "4500", never "4500,".
            if (!chart.rowHasDecimals(first)) continue;
            const int top = first ? g.firstTop() : g.resultTop();
            painter.drawText(QRectF(x0 - UiScale::px(4), UiScale::px(top), x1 - x0 + UiScale::px(8),
                                    UiScale::px(RowHeight)),
                             Qt::AlignCenter, QStringLiteral(","));
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double p = std::clamp(progress, 0.0, 1.0);

    // Where each digit of the result came from: the first row's digit `shift` places away.
    const auto source = [&](int i) {
        const PlaceValueChart::Column& c = chart.columns[i];
        if (!chart.moves() || (c.result.kind != Kind::Digit && c.result.kind != Kind::DroppedZero))
            return -1;
        const int from = g.indexOf(c.place - chart.shift);
        return from >= 0 && chart.columns[from].first.kind == Kind::Digit ? from : -1;
    };

    // Arrows from each moving digit down to its new place.
    if (chart.moves()) {
        QColor arrow = Palette::Blue;
        arrow.setAlphaF(p);
        painter.setPen(
            QPen(arrow, std::max(1.0, UiScale::factor() * 1.5), Qt::SolidLine, Qt::RoundCap));
        const double gap = UiScale::px(g.resultTop()) - UiScale::px(g.gapTop());
        for (int i = 0; i < n; ++i) {
            const int from = source(i);
            if (from < 0) continue;
            const QRectF a = g.cell(from, g.gapTop(), GapHeight);
            const QRectF b = g.cell(i, g.gapTop(), GapHeight);
            drawArrow(painter, QPointF(a.center().x(), a.top() + gap * 0.12),
                      QPointF(b.center().x(), b.bottom() - gap * 0.12), UiScale::px(6));
        }
    } else {
        // A carried 1 (+), or a 1 taken in exchange (-), small above the column it comes into,
        // as written sums show it.
        painter.setFont(uiFont(QStringLiteral("Arial"), 8, true));
        painter.setPen(Palette::Blue);
        for (int i = 0; i < n; ++i)
            if (chart.columns[i].carry)
                painter.drawText(g.cell(i, g.carryTop(), CarryHeight),
                                 Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1 "));
        // + and - : the 1 that goes on or off, over its column.
        const int i = g.indexOf(chart.shift);
        if (i >= 0) {
            painter.setFont(markFont);
            painter.setPen(Palette::Navy);
            const bool plus = chart.operation == PlaceValueChart::Operation::Plus;
            painter.drawText(g.cell(i, g.gapTop(), GapHeight), Qt::AlignCenter,
                             plus ? QStringLiteral("+1") : QStringLiteral("\u22121"));
        }
    }

    painter.setFont(digitFont);
    for (int i = 0; i < n; ++i) {
        const PlaceValueChart::Column& c = chart.columns[i];
        if (c.first.shown()) {
            painter.setPen(digitColour(c.first));
            painter.drawText(g.cell(i, g.firstTop(), RowHeight), Qt::AlignCenter,
                             QString::number(c.first.digit));
        }
        if (!c.result.shown()) continue;
        QRectF place = g.cell(i, g.resultTop(), RowHeight);
        QColor colour = digitColour(c.result);
        const int from = source(i);
        if (from >= 0 && p < 1.0) {
            // Sliding: from under its old place down to its new one.
            const QRectF start = g.cell(from, g.firstTop(), RowHeight);
            place.moveTopLeft(start.topLeft() + (place.topLeft() - start.topLeft()) * p);
        } else if (from < 0 && chart.moves()) {
            colour.setAlphaF(p);
        }
        painter.setPen(colour);
        painter.drawText(place, Qt::AlignCenter, QString::number(c.result.digit));
        if (c.result.kind == Kind::DroppedZero && p >= 1.0) {
            // Left out: struck through, as a teacher crosses out a zero that says nothing.
            QPen strike(Palette::LineGrey, std::max(1.0, UiScale::factor() * 1.5));
            painter.setPen(strike);
            const double w = place.width() * 0.28;
            painter.drawLine(
                QPointF(place.center().x() - w, place.bottom() - place.height() * 0.25),
                QPointF(place.center().x() + w, place.top() + place.height() * 0.25));
        }
    }
    painter.restore();
}

void PlaceValueChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double progress = slide_ ? slide_->currentValue().toDouble() : 1.0;
    paint(painter, chart_, QPointF(0, 0), progress);
}

void PlaceValueChartView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once, and only where it shows something: a screen reader reads the words instead.
    if (slid_ || !slideShown_ || !chart_.moves() || QAccessible::isActive()) return;
    slid_ = true;
    slide_ = new QVariantAnimation(this);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setDuration(SlideMilliseconds);
    slide_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    slide_->start();
}

void PlaceValueChartView::finishSlide() {
    slid_ = true;
    if (slide_) slide_->setCurrentTime(slide_->duration());
    update();
}

bool PlaceValueChartView::sliding() const {
    return slide_ && slide_->state() == QAbstractAnimation::Running;
}
