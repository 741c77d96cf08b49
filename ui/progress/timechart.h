#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QImage;
class QPainter;

// Answers over time, per day or per week: right and wrong answers as stacked bars with the
// share right as a line over them, or both as lines. One paint function serves the screen, an
// image and a page.
class TimeChart : public QWidget {
    Q_OBJECT
public:
    enum class Style { Bars, Lines };

    struct Period {
        QDate start;  // the day, or the Monday of the week
        int answers = 0;
        int right = 0;
    };

    explicit TimeChart(QWidget* parent = nullptr);

    // `what` opens the description: "Per dag, de laatste 30 dagen".
    void setPeriods(const QList<Period>& periods, const QString& what, bool weeks);
    void setStyle(Style style);
    Style style() const { return style_; }
    const QList<Period>& periods() const { return periods_; }

    void paint(QPainter& painter, const QRectF& area) const {
        paint(painter, area, periods_, style_);
    }
    QImage image(const QSize& size) const;

    // "Per dag, de laatste 30 dagen: 11 maart: 8 van de 10 goed. ... 27 dagen zonder
    // antwoorden."
    QString describe() const { return describe(periods_, what_, weeks_); }

    // The same without a widget, for a report drawn without a display.
    static void paint(QPainter& painter, const QRectF& area, const QList<Period>& periods,
                      Style style);
    static QString describe(const QList<Period>& periods, const QString& what, bool weeks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Period> periods_;
    QString what_;
    bool weeks_ = false;
    Style style_ = Style::Bars;
};
