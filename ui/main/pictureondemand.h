#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTimer>

// A large picture that is seldom drawn again once on the screen, such as the welcome picture
// that fills most of the main screen: it is decoded at the size shown when it is drawn, and let
// go a moment later. The window keeps what was drawn, so only a new exposure (a panel closed
// over it, the picture shown again) decodes it once more. At a large scale factor the picture
// at its shown size is tens of megabytes that would otherwise stay for the whole run.
class PictureOnDemand : public QLabel {
    Q_OBJECT
public:
    explicit PictureOnDemand(QWidget* parent = nullptr);

    // The file to show; an empty path, or a file that can't be read, shows nothing.
    void setFile(const QString& path);
    QString file() const { return path_; }

    // The picture as it is drawn: decoded now at the shown size (empty where it can't be read).
    QImage shownImage() const;

    // Whether the decoded picture is held at the moment.
    bool holdsPicture() const { return !held_.isNull(); }

    // Reads this picture out as a picture, whether or not it is decoded at the moment.
    static void installAccessible();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
    QPixmap held_;
    QTimer letGo_;
};
