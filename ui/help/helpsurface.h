#pragma once

#include <QFrame>
#include <QImage>

// A picture surface of the help screen: a sunken 2-pixel border around a persistent image that
// the roll draws into off screen and the surface shows as it stands. Place and size are design
// pixels; the border and the image grow with the run's scale factor.
class HelpSurface : public QFrame {
    Q_OBJECT
public:
    // `scale` is the number of the surface's own units per pixel.
    HelpSurface(QWidget* parent, const QString& name, int x, int y, int w, int h,
                const QColor& background, int scale = 1);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    int scale() const { return scale_; }
    // The inner area in the surface's own units.
    int scaleWidth() const { return image_.width() * scale_; }
    int scaleHeight() const { return image_.height() * scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int scale_;
};
