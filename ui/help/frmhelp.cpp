#include "ui/help/frmhelp.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/base/appglobals.h"
#include "core/screentext/helpfile.h"
#include "core/screentext/helproll.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"
#include "ui/help/helpsurface.h"

namespace {

constexpr int InnerWidth = 561;
constexpr int InnerHeight = 328;
constexpr QPoint HomePosition(200, 160);
constexpr int SurfaceWidth = 561;
constexpr int SurfaceHeight = 281;

QString helpTitle() {
    return QStringLiteral("  UITLEG  bij  ") + ApplicationTitle + QStringLiteral(".");
}

}  // namespace

frmHelp::frmHelp(const Services& services, QWidget* parent)
    : DesignScreen(QStringLiteral("frmHelp"), Kind::Tool, parent), services_(services) {
    // A fixed tool window: small title bar, no taskbar entry, and no buttons of its own asked
    // for; a close from the window manager all the same ends it as "Sluiten" does.
    setDesignSize(QSize(InnerWidth, InnerHeight));

    // Stacked in the same place: only the visible box is ever shown.
    picBackBuffer = new HelpSurface(this, QStringLiteral("picBackBuffer"), 0, 0, SurfaceWidth,
                                    SurfaceHeight, Palette::SurfaceGrey, HelpRoll::BackBufferScale);
    picBackBuffer->hide();
    picBuffer = new HelpSurface(this, QStringLiteral("picBuffer"), 0, 0, SurfaceWidth,
                                SurfaceHeight, Palette::SurfaceGrey);
    // The roll is worked out in design pixels and drawn scaled as a whole, so its text comes
    // from the font at the screen's size while lines, pitch and speed keep the design's ratios.
    picBuffer->setFont(designFont(QStringLiteral("Arial"), HelpRoll::FontPoints, true));
    rollScale_ = UiScale::factor();
    picBuffer->hide();
    picEinde = new HelpSurface(this, QStringLiteral("picEinde"), 0, 0, SurfaceWidth, SurfaceHeight,
                               Palette::Black);

    cmdEinde = ScreenStyle::button(this, QStringLiteral("cmdEinde"), QStringLiteral("Sluiten"), 248,
                                   288, 81, 33, ScreenStyle::arial(15.75), Palette::CyanFace);
    connect(cmdEinde, &QPushButton::clicked, this, &frmHelp::cmdEinde_Click);

    setAccessibleName(QStringLiteral("Uitleg bij Kwaffels"));
    picEinde->setAccessibleName(QStringLiteral("Uitleg"));
    picEinde->setAccessibleDescription(
        QStringLiteral("Lees regel per regel met de pijltjes. Escape sluit de uitleg."));

    tmrVeld = new QTimer(this);
    tmrVeld->setObjectName(QStringLiteral("tmrVeld"));
    connect(tmrVeld, &QTimer::timeout, this, &frmHelp::tmrVeld_Timer);

    Load(true);
    // The text takes the keyboard from the start, so it is read as soon as the screen opens.
    if (picEinde->focusPolicy() != Qt::NoFocus) picEinde->setFocus();
}

frmHelp::~frmHelp() = default;

const QImage& frmHelp::frame() const { return picEinde->image(); }

void frmHelp::Load(bool opening) {
    setWindowTitle(helpTitle());
    move(UiScale::point(HomePosition.x(), HomePosition.y()));
    // Black until the first tick. At a wrap-around the work buffer keeps the frame the tick is
    // composing, so the roll never flashes black between two passes.
    if (opening) picBuffer->image().fill(Palette::Black);

    std::optional<QStringList> read = HelpFile::read(services_.folders().helpFile());
    if (!read) {
        // At a wrap-around the roll halts on its last frame; the screen still closes normally.
        if (!opening) return;
        read = QStringList();
    }
    HelpLines = std::move(*read);
    HelpLineCount = static_cast<int>(HelpLines.size());
    // The rolling picture cannot be read out; its text can, and a new pass keeps the reading
    // where it is. Blank lines space the roll out and say nothing read aloud: a screen reader
    // would announce each as "blank", and Orca's Say All may stop at one.
    QStringList spoken;
    for (const QString& line : HelpLines)
        if (!line.trimmed().isEmpty()) spoken.append(line);
    if (opening || picEinde->readingText() != spoken.join(QLatin1Char('\n')))
        picEinde->setReadingLines(spoken);
    layOutLines();

    ScrollOffset = HelpRoll::StartOffset;
    DrawGradient(*picBackBuffer);
    tmrVeld->setInterval(HelpRoll::TickInterval);
    tmrVeld->start();
    cmdEinde->hide();
}

void frmHelp::layOutLines() {
    // Measured once per pass, so that a tick only draws what reaches the field.
    const QFontMetrics metrics(picBuffer->font());
    const int fieldWidth = HelpRoll::FieldWidth;
    lines_.clear();
    lines_.reserve(HelpLines.size());
    inkTop_ = 0;
    inkBottom_ = 0;
    for (const QString& text : HelpLines) {
        LaidOutLine line;
        line.text.setTextFormat(Qt::PlainText);
        line.text.setText(text);
        line.left = qRound(HelpRoll::lineLeft(fieldWidth, metrics.horizontalAdvance(text)));
        if (text.isEmpty()) {
            line.inkTop = line.inkBottom = 0;
        } else {
            // Glyph bounds, a pixel wider for antialiasing, against the cell's top.
            const QRect ink = metrics.boundingRect(text);
            line.inkTop = metrics.ascent() + ink.top() - 1;
            line.inkBottom = metrics.ascent() + ink.bottom() + 2;
            inkTop_ = std::min(inkTop_, line.inkTop);
            inkBottom_ = std::max(inkBottom_, line.inkBottom);
        }
        lines_.push_back(std::move(line));
    }
}

void frmHelp::tmrVeld_Timer() {
    // The work buffer starts from the gradient, which also wipes out the previous frame.
    picBuffer->image() = picBackBuffer->image();
    {
        QPainter painter(&picBuffer->image());
        if (rollScale_ != 1.0) painter.scale(rollScale_, rollScale_);
        painter.setFont(picBuffer->font());
        const int count = HelpLineCount;
        // Lines far above or below the field would be cut off completely: only those near it
        // are drawn, so a long help text costs no more per tick than a short one.
        const HelpRoll::LineRange near =
            HelpRoll::linesNearField(count, ScrollOffset, inkTop_, inkBottom_);
        for (int i = near.first; i <= near.last && i < count; ++i)
            drawLine(painter, i, HelpRoll::lineTop(i, ScrollOffset));
        // The last line decides the wrap-around, wherever it stands.
        if (count > 0) {
            const int top = HelpRoll::lineTop(count, ScrollOffset);
            if (count == HelpLineCount && HelpRoll::wrapsAround(top)) {
                tmrVeld->stop();
                Load(false);
                cmdEinde->show();
            }
            drawLine(painter, count, top);
        }
    }
    // The finished frame goes onto the visible box whole.
    picEinde->image() = picBuffer->image();
    picEinde->update();
    ScrollOffset -= 1;
}

void frmHelp::drawLine(QPainter& painter, int i, int top) const {
    if (i < 1 || i > static_cast<int>(lines_.size())) return;
    const LaidOutLine& line = lines_[i - 1];
    if (top + line.inkBottom <= 0 || top + line.inkTop >= HelpRoll::FieldHeight) return;
    const HelpRoll::RollColour colour = HelpRoll::lineColour(top);
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.drawStaticText(QPoint(line.left, top), line.text);
}

void frmHelp::DrawGradient(HelpSurface& surface) {
    QImage& image = surface.image();
    const std::vector<int> rows = HelpRoll::gradientRows(image.height(), surface.scale());
    // Row by row in the image's own pixels, whatever its pixel density.
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::fill_n(line, image.width(), qRgb(0, 0, rows[row]));
    }
}

void frmHelp::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Escape closes the screen at any time; Enter presses "Sluiten" once it is there.
    if (key == Qt::Key_Escape ||
        ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdEinde->hasFocus())) {
        cmdEinde_Click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmHelp::cmdEinde_Click() {
    tmrVeld->stop();
    close();
}

void frmHelp::closeEvent(QCloseEvent* event) {
    // However the screen is closed, also by the window manager, the roll ends with it.
    tmrVeld->stop();
    event->accept();
    emit closed(isActiveWindow());
}
