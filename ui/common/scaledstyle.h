#pragma once

#include <QProxyStyle>

// The application's style with the parts it draws at a fixed size (option and check box marks,
// scroll bars, message box icons, frame and button margins) grown by the run's scale factor,
// so that they match the scaled fonts; and frames of boxes and panels, whose lines grow with the
// factor, drawn as filled rectangles (FramePainter), the same pixels sooner. Installed only at
// factors above 1.
class ScaledStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ScaledStyle(double factor);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    double factor_;
};
