/*
 * Shows a row of verdicts as marks, a green disc for right and a red cross for wrong, from left to
 * right in the order of the list. The constructor puts the same list into words for the accessible
 * name and the tooltip, so both agree with what is painted. An empty list paints nothing and is
 * only told in words.
 */
#include "ui/progress/verdictmarks.h"

#include <QPainter>
#include <QStringList>

#include "core/school/classroom/classtoday.h"
#include "core/screentext/uiscale.h"

namespace {
constexpr int Mark = 10;  // design pixels
constexpr int Gap = 4;
const QColor Right(0x2E, 0x9E, 0x44);
const QColor Wrong(0xD6, 0x3A, 0x2F);
}  // namespace

VerdictMarks::VerdictMarks(const QList<bool>& verdicts, QWidget* parent)
    : QWidget(parent), verdicts_(verdicts) {
    setObjectName(QStringLiteral("verdictMarks"));
    QStringList words;
    for (const bool right : verdicts_) words << ClassToday::verdictText(right);
    setAccessibleName(verdicts_.isEmpty() ? QStringLiteral("vandaag nog geen antwoorden")
                                          : QStringLiteral("laatste %1: %2")
                                                .arg(verdicts_.size())
                                                .arg(words.join(QStringLiteral(", "))));
    setToolTip(accessibleName());
}

QSize VerdictMarks::sizeHint() const {
    // Room for the full number of marks, however few there are, so the hint does not depend on the
    // list. Three marks would need 3 * 14 + 4 = 46 design pixels: a gap before each and one after
    // the last.
    return QSize(UiScale::px(ClassToday::LastVerdicts * (Mark + Gap) + Gap), UiScale::px(Mark + 8));
}

void VerdictMarks::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int size = UiScale::px(Mark);
    const int gap = UiScale::px(Gap);
    const int y = (height() - size) / 2;
    int x = gap;
    for (const bool right : verdicts_) {
        const QRectF box(x, y, size, size);
        if (right) {
            // The pen is switched off for each disc, since a cross before it leaves a red pen that
            // would outline it.
            p.setPen(Qt::NoPen);
            p.setBrush(Right);
            p.drawEllipse(box);
        } else {
            // A cross, not only a colour, for whoever cannot tell red from green.
            p.setPen(QPen(Wrong, std::max(2, size / 4), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomLeft());
        }
        x += size + gap;
    }
}
