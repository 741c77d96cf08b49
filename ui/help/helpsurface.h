#pragma once

#include <QFrame>
#include <QImage>
#include <QStringList>

// A picture surface of the help screen: a sunken 2-pixel border around a persistent image that
// the roll draws into off screen and the surface shows as it stands. Place and size are design
// pixels; the border and the image grow with the run's scale factor.
//
// The visible box also holds the help text for reading: given lines, it takes the keyboard and
// offers them to assistive technology as a text, one line at a time with the arrow keys, or
// whole. The rolling picture itself cannot be read out.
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

    // The text to read: the lines joined by line feeds; reading starts at the first line.
    void setReadingLines(const QStringList& lines);
    const QString& readingText() const { return readingText_; }
    int readingLineCount() const { return static_cast<int>(lineStarts_.size()); }
    // The line being read, from 0, and where it starts in readingText().
    int readingLine() const { return readingLine_; }
    int readingOffset() const;
    // Moves the reading to a line (kept within the text) and tells assistive technology.
    void setReadingLine(int line);
    // The line holding a place in readingText().
    int lineAt(int offset) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage image_;
    int scale_;
    QString readingText_;
    QList<int> lineStarts_;
    int readingLine_ = 0;
};
