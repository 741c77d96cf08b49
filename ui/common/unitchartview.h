#pragma once

#include <QWidget>

#include "core/practice/unitchart.h"

// Draws the chart of units of a conversion: the units as column headings (km hm dam m dm cm
// mm), the first number with its units digit under its unit, the result read off under the
// other unit, each row's units digit marked and its comma behind it; above the headings the
// steps from the one unit to the other, an arrow a step ("x 10" or ": 10"). Sized by the run's
// scale factor and drawn at the screen's own pixels. Its accessible name and description say in
// words what it shows.
class UnitChartView : public QWidget {
    Q_OBJECT
public:
    explicit UnitChartView(const UnitChart& chart, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static void paint(QPainter& painter, const UnitChart& chart, const QPointF& origin);
    static QSize sizeFor(const UnitChart& chart);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UnitChart chart_;
};
