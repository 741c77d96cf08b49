#include "ui/help/helpsurface.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "core/screentext/uiscale.h"
#include "ui/help/helpsurfaceaccessible.h"

namespace {

constexpr int Border = 2;
constexpr int FocusMark = 2;  // the same black edge as a focused button
constexpr int PageLines = 10;

}  // namespace

HelpSurface::HelpSurface(QWidget* parent, const QString& name, int x, int y, int w, int h,
                         const QColor& background, int scale)
    : QFrame(parent), scale_(scale) {
    HelpSurfaceAccessible::install();
    setObjectName(name);
    setGeometry(UiScale::rect(x, y, w, h));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(UiScale::px(Border));
    // The field in screen pixels: at a larger factor the roll draws its design into it scaled.
    // On a screen of high pixel density the image holds that many more pixels, so the roll
    // stays as sharp as the rest of the screen; painters on it work in widget pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize field(width() - 2 * lineWidth(), height() - 2 * lineWidth());
    image_ = QImage(field * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(background);
}

void HelpSurface::setReadingLines(const QStringList& lines) {
    readingText_ = lines.join(QLatin1Char('\n'));
    lineStarts_.clear();
    int start = 0;
    for (const QString& line : lines) {
        lineStarts_.append(start);
        start += static_cast<int>(line.size()) + 1;
    }
    readingLine_ = 0;
    // Something to read takes the keyboard; an empty roll leaves it to "Sluiten".
    setFocusPolicy(lines.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

int HelpSurface::readingOffset() const {
    return lineStarts_.isEmpty() ? 0 : lineStarts_[readingLine_];
}

int HelpSurface::lineAt(int offset) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return std::max(0, static_cast<int>(after - lineStarts_.begin()) - 1);
}

void HelpSurface::setReadingLine(int line) {
    if (lineStarts_.isEmpty()) return;
    line = std::clamp(line, 0, readingLineCount() - 1);
    if (line == readingLine_) return;
    readingLine_ = line;
    // The screen reader reads the line the caret moved to.
    QAccessibleTextCursorEvent moved(this, readingOffset());
    QAccessible::updateAccessibility(&moved);
}

void HelpSurface::keyPressEvent(QKeyEvent* event) {
    if (lineStarts_.isEmpty()) {
        QFrame::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            setReadingLine(readingLine_ - 1);
            break;
        case Qt::Key_Down:
            setReadingLine(readingLine_ + 1);
            break;
        case Qt::Key_PageUp:
            setReadingLine(readingLine_ - PageLines);
            break;
        case Qt::Key_PageDown:
            setReadingLine(readingLine_ + PageLines);
            break;
        case Qt::Key_Home:
            setReadingLine(0);
            break;
        case Qt::Key_End:
            setReadingLine(readingLineCount() - 1);
            break;
        default:
            QFrame::keyPressEvent(event);
            return;
    }
    event->accept();
}

void HelpSurface::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void HelpSurface::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

void HelpSurface::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
    if (hasFocus()) {
        // On the sunken border, so the roll itself is not covered.
        const int width = UiScale::px(FocusMark);
        const int inset = width / 2;
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
}
