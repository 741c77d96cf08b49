/*
 * Draws periods of answers on two scales at once: counts against the left axis and the share right
 * against the right one. The static paint works from its arguments alone, so the widget, an image
 * and a report page get the same drawing; the widget only keeps the periods, the wording and the
 * style between paints. Setting the periods also renews the accessible description, which puts the
 * same figures in words. The static paint lays down no background; the widget and the image fill
 * theirs with white first.
 */
#include "ui/progress/timechart.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/base/counted.h"
#include "core/practice/numbertext.h"

namespace {

const QColor RightColour(0x2E, 0x9E, 0x44);
const QColor WrongColour(0xF2, 0xB8, 0xB0);
const QColor ShareColour(0x1F, 0x4E, 0xC8);
constexpr double TextPart = 1.0 / 16;  // of the height: the size of the text
constexpr int DateLabels = 5;

QString dutchDate(const QDate& date) {
    return QLocale(QLocale::Dutch, QLocale::Belgium).toString(date, QStringLiteral("d MMM"));
}

QString periodName(const QDate& start, bool weeks) {
    return (weeks ? QStringLiteral("Week van ") : QString()) + dutchDate(start);
}

}  // namespace

TimeChart::TimeChart(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// The description depends on these three values only, so it is rebuilt here and not in setStyle,
// where a repaint is enough.
void TimeChart::setPeriods(const QList<Period>& periods, const QString& what, bool weeks) {
    periods_ = periods;
    what_ = what;
    weeks_ = weeks;
    setAccessibleDescription(describe());
    update();
}

void TimeChart::setStyle(Style style) {
    style_ = style;
    update();
}

void TimeChart::paint(QPainter& painter, const QRectF& area, const QList<Period>& periods,
                      Style style) {
    if (area.isEmpty()) return;
    // Paired with the restore at the end: the caller gets its pen, brush, font and render hints
    // back. The early return for an empty area comes before it, so the pair stays balanced.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // At least 1, because a font's pixel size must be above zero. The margins are multiples of
    // this size: an area 320 high gives text of 20, with 60 left, 70 right, 12 above and 36 below
    // the plot.
    const int text = std::max(1, int(area.height() * TextPart));
    font.setPixelSize(text);
    painter.setFont(font);
    // Starts at 1 so that yCount never divides by zero when there are no answers; the left axis
    // then runs from 0 to 1.
    int most = 1;
    for (const Period& p : periods) most = std::max(most, p.answers);
    // Left: the number of answers; right: the share right; below: the dates.
    const QRectF plot = area.adjusted(text * 3, text * 0.6, -text * 3.5, -text * 1.8);
    // y grows downwards, so values are subtracted from the bottom: with `most` at 40, a count of
    // 10 lies a quarter of the way up and 40 touches the top.
    const auto yCount = [&](double n) { return plot.bottom() - plot.height() * n / most; };
    const auto yShare = [&](double s) { return plot.bottom() - plot.height() * s; };

    painter.setPen(QPen(Qt::gray, 0));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.topRight(), plot.bottomRight());
    painter.setPen(Qt::black);
    // Two text heights tall and centred on the plot's top edge; moved down by the plot's height,
    // the same box centres the zero on the baseline.
    const QRectF leftAxis(area.left(), plot.top() - text, text * 2.7, text * 2);
    painter.drawText(leftAxis.translated(0, 0), Qt::AlignRight | Qt::AlignVCenter,
                     GroupThousands(QString::number(most)));
    painter.drawText(leftAxis.translated(0, plot.height()), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    painter.setPen(ShareColour);
    const QRectF rightAxis(plot.right() + text * 0.3, plot.top() - text, text * 3.2, text * 2);
    painter.drawText(rightAxis, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("100 %"));
    painter.drawText(rightAxis.translated(0, plot.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("0 %"));

    const int n = int(periods.size());
    if (n > 0) {
        const double slot = plot.width() / n;
        // The middle of slot i: 30 periods over a width of 600 give slots of 20, with the first
        // point at 10 and the last at 590 from the left edge.
        const auto x = [&](int i) { return plot.left() + slot * (i + 0.5); };
        QPainterPath share;
        QPainterPath rights;
        bool started = false;
        for (int i = 0; i < n; ++i) {
            const Period& p = periods[i];
            if (style == Style::Bars && p.answers > 0) {
                const double w = std::max(1.0, slot * 0.7);
                // Both bars stand on the baseline and the right answers are painted over the
                // total, so the wrong ones are what stays visible on top: with 8 right out of 10,
                // 8 parts green under 2 parts pink.
                const QRectF all(x(i) - w / 2, yCount(p.answers), w,
                                 plot.bottom() - yCount(p.answers));
                const QRectF good(all.left(), yCount(p.right), w, plot.bottom() - yCount(p.right));
                painter.fillRect(all, WrongColour);
                painter.fillRect(good, RightColour);
            }
            // The line of right answers takes in empty periods too and drops to zero there, unlike
            // the share below.
            if (style == Style::Lines) {
                const QPointF point(x(i), yCount(p.right));
                i == 0 ? rights.moveTo(point) : rights.lineTo(point);
            }
            // Without answers there is no share, and the division below would be by zero. The
            // share line runs straight from the last period with answers to the next.
            if (p.answers == 0) continue;
            const QPointF point(x(i), yShare(double(p.right) / p.answers));
            // The first period with answers need not be the first of the list, so a flag and not
            // the index decides where the path begins.
            started ? share.lineTo(point) : share.moveTo(point);
            started = true;
        }
        painter.setBrush(Qt::NoBrush);
        if (style == Style::Lines) {
            painter.setPen(QPen(RightColour, std::max(1.0, text * 0.18)));
            painter.drawPath(rights);
        }
        painter.setPen(QPen(ShareColour, std::max(1.0, text * 0.15)));
        painter.drawPath(share);
        // Dots mark the periods with answers, so a single one still shows on the line.
        painter.setBrush(ShareColour);
        const double dot = std::max(1.5, text * 0.2);
        for (int i = 0; i < n; ++i)
            if (periods[i].answers > 0)
                painter.drawEllipse(
                    QPointF(x(i), yShare(double(periods[i].right) / periods[i].answers)), dot, dot);

        painter.setPen(Qt::black);
        const int labels = std::min(n, DateLabels);
        for (int k = 0; k < labels; ++k) {
            // Spreads the dates evenly and includes the first and last period: 30 periods and 5
            // labels give 0, 7, 14, 21 and 29. A single label is handled apart, as labels - 1
            // would be zero.
            const int i = labels == 1 ? 0 : k * (n - 1) / (labels - 1);
            const QRectF box(x(i) - text * 4, plot.bottom() + text * 0.2, text * 8, text * 1.5);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, dutchDate(periods[i].start));
        }
    }
    painter.restore();
}

QImage TimeChart::image(const QSize& size) const {
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    result.fill(Qt::white);
    QPainter painter(&result);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}

// Names only the periods with answers and counts the others. For 8 of 10, nothing and 5 of 5 it
// gives two parts and one empty day at the end. When every period is empty, the count is left out
// and the text says only that there are no answers yet.
QString TimeChart::describe(const QList<Period>& periods, const QString& what, bool weeks) {
    QStringList parts;
    int empty = 0;
    for (const Period& p : periods) {
        if (p.answers == 0) {
            ++empty;
            continue;
        }
        parts << QStringLiteral("%1: %2 van de %3 goed")
                     .arg(periodName(p.start, weeks))
                     .arg(p.right)
                     .arg(p.answers);
    }
    QString text = what + QStringLiteral(": ");
    text +=
        parts.isEmpty() ? QStringLiteral("nog geen antwoorden") : parts.join(QStringLiteral(". "));
    text += u'.';
    if (empty > 0 && !parts.isEmpty())
        text += u' ' +
                (weeks ? Counted::of(empty, QStringLiteral("week"), QStringLiteral("weken"))
                       : Counted::of(empty, QStringLiteral("dag"), QStringLiteral("dagen"))) +
                QStringLiteral(" zonder antwoorden.");
    // Applied to the finished sentence, so the figures of the periods and the count of empty ones
    // pass through it together.
    return GroupThousands(text);
}

void TimeChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, QRectF(rect()));
}
