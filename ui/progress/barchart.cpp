/*
 * Draws captioned bars and puts the same content into words. Setting the bars stores them, renews
 * the accessible description and schedules a repaint. Both the paint event and the image export
 * end in the static paint function, which works from its arguments alone and needs no widget. All
 * sizes follow from the area and the number of bars, so nothing has to be laid out beforehand.
 */
#include "ui/progress/barchart.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// On a width of 1000 the captions get 300 and the bars 380, which leaves 320 for the figures, less
// the gap.
constexpr double CaptionPart = 0.30;  // of the width, for the captions
constexpr double BarPart = 0.38;      // of the width, for the bars; the figures take the rest
constexpr double BarHeight = 0.55;    // of a row
constexpr double TextHeight = 0.34;   // of a row, capped by the width below
const QColor Track(0xE4, 0xE4, 0xE4);

QString capitalised(const QString& text) {
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    // The rows leave background showing between the bars, so Qt has to clear the widget before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
}

void BarChart::setBars(const QList<Bar>& bars) {
    bars_ = bars;
    setAccessibleDescription(describe());
    update();
}

void BarChart::paint(QPainter& painter, const QRectF& area, const QList<Bar>& bars) {
    if (bars.isEmpty() || area.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With 4 bars in an area of 840 x 400 a row is 100 high, the font min(34, 20) = 20 pixels, the
    // gap 12 and a bar 55 high.
    const double row = area.height() / bars.size();
    QFont font = painter.font();
    // At least 1, because a pixel size of zero is not accepted and a very small area would round
    // down to it.
    font.setPixelSize(std::max(1, int(std::min(row * TextHeight, area.width() / 42.0))));
    painter.setFont(font);
    const double captionWidth = area.width() * CaptionPart;
    const double barWidth = area.width() * BarPart;
    const double gap = font.pixelSize() * 0.6;
    for (int i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const QRectF line(area.left(), area.top() + i * row, area.width(), row);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(line.left(), line.top(), captionWidth - gap, row),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         capitalised(bar.caption));
        const QRectF track(line.left() + captionWidth, line.center().y() - row * BarHeight / 2,
                           barWidth, row * BarHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Track);
        painter.drawRect(track);
        QRectF filled = track;
        // Clamped so that a share outside the range cannot run out of the track: 1.2 fills it
        // completely, -0.1 leaves it empty.
        filled.setWidth(track.width() * std::clamp(bar.share, 0.0, 1.0));
        painter.setBrush(bar.colour);
        painter.drawRect(filled);
        // The outline comes last so that the fill does not cover it. Width 0 is a cosmetic pen,
        // one device pixel wide at any scale of the painter.
        painter.setPen(QPen(Qt::darkGray, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(track);
        painter.setPen(Qt::black);
        QStringList shown;
        if (!bar.figures.isEmpty()) shown << bar.figures;
        if (!bar.note.isEmpty()) shown << bar.note;
        const QRectF beside(track.right() + gap, line.top(), line.right() - track.right() - gap,
                            row);
        // On one line when they fit; else the figures above the standing, so that neither
        // "gaat redelijk" nor a figure is split over two lines.
        QString words = shown.join(QStringLiteral(" · "));
        // Measured with the font set above. When only one of the two texts is present both joins
        // give the same string, and word wrap does the rest.
        if (painter.fontMetrics().horizontalAdvance(words) > beside.width())
            words = shown.join(u'\n');
        painter.drawText(beside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, words);
    }
    painter.restore();
}

QImage BarChart::image(const QSize& size) const {
    // A new QImage holds undefined pixels, hence the fill before any drawing.
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    QPainter painter(&result);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}

// Empty parts are skipped, so "delen" with "3 van de 4 goed" and no note reads "Delen: 3 van de 4
// goed."
QString BarChart::describe(const QList<Bar>& bars) {
    QStringList parts;
    for (const Bar& bar : bars) {
        QStringList words;
        if (!bar.figures.isEmpty()) words << bar.figures;
        if (!bar.note.isEmpty()) words << bar.note;
        const QString part =
            capitalised(bar.caption) + QStringLiteral(": ") + words.join(QStringLiteral(", "));
        parts << part + u'.';
    }
    return parts.join(u' ');
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}
