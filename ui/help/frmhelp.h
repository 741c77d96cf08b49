#pragma once

#include <QStaticText>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ui/common/designscreen.h"
#include "ui/common/services.h"

class HelpSurface;
class QPainter;
class QPushButton;
class QTimer;

// The help screen: a small floating window that rolls the lines of Data/Help.txt upwards over a
// blue-to-black gradient, like the credits of a film. It runs beside the main screen; closed, it
// tells so and is done: every opening is a new screen that starts afresh.
class frmHelp : public DesignScreen {
    Q_OBJECT
public:
    explicit frmHelp(const Services& services, QWidget* parent = nullptr);
    ~frmHelp() override;

    // One step of the roll: the work of every timer tick, callable directly.
    void tmrVeld_Timer();
    // "Sluiten": stop the roll and close the screen.
    void cmdEinde_Click();

    // Paints the blue-to-black ramp over the whole inner area of a surface.
    static void DrawGradient(HelpSurface& surface);

    // The frame on show in the visible box.
    const QImage& frame() const;

    // State of the roll.
    const QStringList& helpLines() const { return HelpLines; }
    int helpLineCount() const { return HelpLineCount; }
    qint32 scrollOffset() const { return ScrollOffset; }
    // Where the next tick draws the roll from.
    void setScrollOffset(qint32 offset) { ScrollOffset = offset; }

signals:
    // However the screen was closed, also by the window manager; hadKeyboard tells whether it
    // was the active window then.
    void closed(bool hadKeyboard);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The loading step: read the help file and set a pass up from below. When the screen opens,
    // a file that cannot be read gives an empty roll; at a wrap-around the step stops there
    // and leaves the timer stopped.
    void Load(bool opening);
    void layOutLines();
    void drawLine(QPainter& painter, int line, int top) const;

    // What stays the same from tick to tick for one help line.
    struct LaidOutLine {
        QStaticText text;
        int left = 0;       // centred in the field
        int inkTop = 0;     // the rows its glyphs may touch, from the line's top,
        int inkBottom = 0;  // end exclusive
    };

    QStringList HelpLines;
    int HelpLineCount = 0;
    qint32 ScrollOffset = 0;

    // Controls, named as the screen's design names them.
    HelpSurface* picEinde = nullptr;
    HelpSurface* picBuffer = nullptr;
    HelpSurface* picBackBuffer = nullptr;
    QPushButton* cmdEinde = nullptr;
    QTimer* tmrVeld = nullptr;

    Services services_;
    std::vector<LaidOutLine> lines_;
    // The extremes of inkTop and inkBottom over all lines.
    int inkTop_ = 0;
    int inkBottom_ = 0;
    double rollScale_ = 1.0;  // screen pixels per design pixel of the roll
};
