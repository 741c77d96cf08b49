#pragma once

#include <QFont>
#include <QWidget>

#include "core/practice/placevaluechart.h"

class QVariantAnimation;

// Draws a place-value chart: the column headings, the first number and the result, the comma
// fixed between E and t; arrows from each digit to where it moves (x and :), or the changed
// columns marked (+ and -). Sized by the run's scale factor and drawn at the screen's own
// pixels, so it stays sharp at every factor. Its accessible name and description say in words
// what it shows.
class PlaceValueChartView : public QWidget {
    Q_OBJECT
public:
    explicit PlaceValueChartView(const PlaceValueChart& chart, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The digits of the result slide from where they stood, in well under a second, when the
    // chart is first shown; never while a screen reader runs, nor after finishSlide().
    void setSlideShown(bool shown) { slideShown_ = shown; }
    void finishSlide();
    bool sliding() const;

    // Draws the chart, as it stands at the end of the slide, with its top left at `origin`.
    static void paint(QPainter& painter, const PlaceValueChart& chart, const QPointF& origin,
                      double progress = 1.0);
    static QSize sizeFor(const PlaceValueChart& chart);
    // Where the small carried 1 of column i is drawn, in the chart's own pixels; empty when the
    // column has none.
    static QRect carryArea(const PlaceValueChart& chart, int i);
    // The width of a place's column and the font of its heading, at the run's factor.
    static int columnWidth(int place);
    static QFont headingFont(int place);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PlaceValueChart chart_;
    QVariantAnimation* slide_ = nullptr;
    bool slideShown_ = true;
    bool slid_ = false;
};
