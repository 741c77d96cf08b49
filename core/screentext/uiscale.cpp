/*
 * Turns design pixels into screen pixels with one shared factor and picks that factor from a
 * ladder of steps. The factor is kept between 1 and MaxFactor when set, and the conversions read
 * it at each call, so a screen must be laid out after it is set.
 */
#include "core/screentext/uiscale.h"

#include <algorithm>
#include <cmath>

namespace {

// Quarter steps up to 2, then half steps: small screens gain the most from fine steps.
constexpr double FineSteps[] = {1.0, 1.25, 1.5, 1.75, 2.0};
constexpr int FineCount = sizeof(FineSteps) / sizeof(FineSteps[0]);
constexpr double CoarseStep = 0.5;

int edge(double design, double factor) { return static_cast<int>(std::lround(design * factor)); }

}  // namespace

void UiScale::setFactor(double factor) { factor_ = std::clamp(factor, 1.0, MaxFactor); }

int UiScale::px(int design) { return edge(design, factor_); }

QPoint UiScale::point(int x, int y) { return {px(x), px(y)}; }

QSize UiScale::size(int w, int h) { return {px(w), px(h)}; }

QRect UiScale::rect(int x, int y, int w, int h) {
    // The size is the distance between two rounded edges. At 1.25, x 2 and width 3 give edges 3
    // and 6, so width 3, where px(3) would give 4 and overlap a neighbour starting at x 5.
    const int left = px(x);
    const int top = px(y);
    return {left, top, px(x + w) - left, px(y + h) - top};
}

int UiScale::fontPixels(int designPixels) { return std::max(1, edge(designPixels, factor_)); }

double UiScale::step(int index) {
    if (index < FineCount) return FineSteps[std::max(index, 0)];
    // Index 5 gives 2.0 + 0.5 * 1 = 2.5.
    return FineSteps[FineCount - 1] + CoarseStep * (index - FineCount + 1);
}

double UiScale::fitting(const QSize& design, const QSize& area, double limit) {
    double best = 1.0;
    // Steps only grow, so the first one that does not fit ends the search. For 801 by 561 in 1920
    // by 1080, 1.75 needs 1401.75 by 981.75 and fits; 2 needs a height of 1122, so 1.75 is the
    // answer.
    for (int i = 1; step(i) <= std::min(limit, MaxFactor); ++i) {
        const double f = step(i);
        if (!area.isEmpty() &&
            (design.width() * f > area.width() || design.height() * f > area.height()))
            break;
        best = f;
    }
    return best;
}

double UiScale::choose(const QSize& area, std::optional<double> pinned) {
    // A pinned factor skips the fit but not the limits.
    if (pinned) return std::clamp(*pinned, 1.0, MaxFactor);
    if (area.isEmpty()) return 1.0;
    return fitting(MainDesign, area);
}

double UiScale::forScreen(const QSize& design) {
    // A factor that fits is kept even when it is not one of the steps, as a pinned one may be.
    const bool fits = available_.isEmpty() || (design.width() * factor_ <= available_.width() &&
                                               design.height() * factor_ <= available_.height());
    return fits ? factor_ : fitting(design, available_, factor_);
}
