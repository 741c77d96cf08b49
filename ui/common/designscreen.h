#pragma once

#include <QSize>
#include <QWidget>

class QCloseEvent;

// What every screen of the game repeats: the kind of window, its size in design pixels grown by
// the run's factor, the grey background, the accessibility tree, centring, and a close that only
// the screens' registry makes final.
class DesignScreen : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        Window,  // title bar without buttons of its own; resizable, shown maximised
        Tool,    // a small fixed window with a title bar and no taskbar entry
        Splash,  // a fixed window without any frame
    };

    DesignScreen(const QString& name, Kind kind, QWidget* parent = nullptr);

    // Lets the registry close the screen; every other close request goes to closeAsked().
    void closeForGood();

protected:
    // The window's size in design pixels at the current factor: fixed for tools and splashes.
    void setDesignSize(const QSize& design);
    // In the middle of the primary screen's available area.
    void centreOnScreen();
    // Moves the controls into the centred design area (see DesignArea); call once built and
    // before the tab order is set, since a control that moves loses its place in it.
    void gatherDesignArea(const QSize& design);

    bool closingForGood() const { return closingForGood_; }
    // A close that is not for good has been refused; what it means is up to the screen.
    virtual void closeAsked(QCloseEvent* event);
    void closeEvent(QCloseEvent* event) override;

private:
    Kind kind_;
    bool closingForGood_ = false;
};
