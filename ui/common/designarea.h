#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// The design area of a maximised screen. At factor 1 the screen keeps its controls where the
// design puts them, in the top-left corner. At a larger factor they move into one area of the
// scaled design size that stays centred on the window's background, so the screens' own code
// places them in design terms and never needs to know where the middle is.
class DesignArea : public QObject {
    Q_OBJECT
public:
    // Call at the end of building `window`; `design` is the size of its drawn area in design
    // pixels. Returns the area that holds the controls (the window itself at factor 1).
    static QWidget* gather(QWidget* window, const QSize& design);
    // The control under `pos` of the window, nothing where only background lies; the area
    // itself counts as background.
    static QWidget* controlAt(QWidget* window, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignArea(QWidget* window, QWidget* area);
    void centre();

    QWidget* window_;
    QWidget* area_;
};
