#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A picture that works as a button, like the icons of the main screen: a left click, Space or
// Enter presses it, and assistive technology sees a button with a press action. It looks like
// its picture alone; only keyboard focus adds a mark. A disabled one ignores every press but
// still shows its picture.
class ClickableImage : public QAbstractButton {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& picture);
    QPixmap pixmap() const { return picture_; }

    QSize sizeHint() const override { return picture_.size(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
