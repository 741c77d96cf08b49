#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// The one scale factor of a run. The screens are laid out in design pixels; every place, size,
// border and font goes through here, so that at factor 1 they are the design exactly and at a
// larger factor the whole game grows alike with the screen.
class UiScale {
public:
    // The drawn area of the main screen, the icon bar included, which decides the factor.
    static constexpr QSize MainDesign{801, 561};
    // The largest factor a run takes, whatever it is asked for: as large as --scale allows.
    static constexpr double MaxFactor = 4.0;

    static double factor() { return factor_; }
    // Set once at start, before any screen is built; tests set it around a screen.
    static void setFactor(double factor);

    // The inner area that maximised windows get, in the screen's own pixels; empty when
    // unknown, and then every screen takes the run's factor.
    static QSize available() { return available_; }
    static void setAvailable(const QSize& area) { available_ = area; }

    // Design pixels to screen pixels. Edges are rounded, not lengths, so that controls that
    // meet in the design still meet at any factor.
    static int px(int design);
    static QPoint point(int x, int y);
    static QSize size(int w, int h);
    static QRect rect(int x, int y, int w, int h);
    static QRect rect(const QRect& design) {
        return rect(design.x(), design.y(), design.width(), design.height());
    }
    // A font's pixel size at factor 1 to its size now: exactly a multiple at whole factors.
    static int fontPixels(int designPixels);

    // The factors a run can take, smallest first: 1, 1.25, 1.5, 1.75, 2, 2.5, 3 ... MaxFactor.
    static double step(int index);
    // The largest step not above `limit` at which `design` fits into `area`; 1 when none does.
    // An empty area holds anything.
    static double fitting(const QSize& design, const QSize& area, double limit = MaxFactor);
    // The run's factor: the pinned one when given, else the largest at which the main screen
    // fits the available inner area.
    static double choose(const QSize& area, std::optional<double> pinned);

    // The step a screen of `design` size takes: the run's factor, or a smaller step when the
    // screen would not fit the available area at it.
    static double forScreen(const QSize& design);

    // Builds a screen at another factor, and puts the run's factor back when it goes.
    class Override {
    public:
        explicit Override(double factor) : saved_(factor_) { setFactor(factor); }
        ~Override() { factor_ = saved_; }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        double saved_;
    };

private:
    static inline double factor_ = 1.0;
    static inline QSize available_;
};
