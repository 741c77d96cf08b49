#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QImage;
class QPainter;

// Horizontal bars, one per row: a caption, a bar of a share from 0 to 1 in its own colour, and
// the figures in words beside it. One paint function serves the screen, an image and a page,
// so all three look alike at any size.
class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString caption;   // "kommagetallen"
        double share = 0;  // 0 to 1: the filled part
        QColor colour;
        QString figures;  // "18 van de 24 goed"
        QString note;     // "gaat goed", drawn after the figures
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return bars_; }

    // Draws the chart into `area` of any paint device.
    void paint(QPainter& painter, const QRectF& area) const { paint(painter, area, bars_); }
    QImage image(const QSize& size) const;

    // The figures in words: "Kommagetallen: 18 van de 24 goed, gaat goed. ..."
    QString describe() const { return describe(bars_); }

    // The same without a widget, for a report drawn without a display.
    static void paint(QPainter& painter, const QRectF& area, const QList<Bar>& bars);
    static QString describe(const QList<Bar>& bars);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Bar> bars_;
};
