/*
 * Adapts the base style in two ways: chosen pixel metrics are multiplied by one factor, set at
 * construction, and box and panel frames are painted as filled rectangles. A metric is asked of
 * the base style first and scaled on its way out. For a shaped frame, fillFrame makes all its
 * checks before it paints, so when it returns false the base style can still draw the whole frame.
 */
#include "ui/common/scaledstyle.h"

#include <QFrame>
#include <QStyleOptionFrame>
#include <cmath>

#include "ui/common/framepainter.h"

namespace {

// A box or panel frame drawn as filled rectangles, as Qt's common style would draw it with
// lines; false where it is some other frame or the painter does not allow it.
bool fillFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter) return false;
    const QFrame::Shape shape = frame->frameShape;
    if (shape != QFrame::Box && shape != QFrame::Panel) return false;
    // The middle line's width counts here for a panel too, though only shadeRect is given it.
    if (!FramePainter::canFill(*painter, frame->palette) ||
        !FramePainter::fits(frame->rect, frame->lineWidth, frame->midLineWidth))
        return false;
    const bool sunken = frame->state & QStyle::State_Sunken;
    const bool raised = frame->state & QStyle::State_Raised;
    if (!sunken && !raised) {
        const QPalette::ColorRole role = widget ? widget->foregroundRole() : QPalette::WindowText;
        const QBrush& brush = frame->palette.brush(role);
        // Which brush is used depends on the widget, which canFill is not given, so its opacity is
        // checked here.
        if (!FramePainter::opaqueSolid(brush)) return false;
        FramePainter::plainRect(*painter, frame->rect, brush.color(), frame->lineWidth);
    } else if (shape == QFrame::Box) {
        FramePainter::shadeRect(*painter, frame->rect, frame->palette, sunken, frame->lineWidth,
                                frame->midLineWidth);
    } else {
        FramePainter::shadePanel(*painter, frame->rect, frame->palette, sunken, frame->lineWidth);
    }
    return true;
}

}  // namespace

ScaledStyle::ScaledStyle(double factor) : factor_(factor) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_ButtonMargin:
        case PM_DefaultFrameWidth:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_MessageBoxIconSize:
        case PM_SmallIconSize:
        case PM_ButtonIconSize:
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            // Rounds to the nearest pixel, halves away from zero: a base of 3 at factor 1.5 gives
            // 4.5, so 5, where a bare cast would give 4.
            return static_cast<int>(std::lround(base * factor_));
        default:
            return base;
    }
}

void ScaledStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // Returning here keeps the base style from drawing its lines over a finished frame.
    if (element == CE_ShapedFrame && fillFrame(option, painter, widget)) return;
    QProxyStyle::drawControl(element, option, painter, widget);
}
