#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures from disk are regular files of at most this size (a symlink is not followed, a FIFO
// or a device never opened), whose header states at most this many pixels: the largest art
// takes a few million, and a picture that claims far more would take seconds to decode.
constexpr qint64 MaxPictureBytes = 32 * 1024 * 1024;
constexpr qint64 MaxPicturePixels = 25'000'000;

// A picture from disk or from the resources; a missing, unreadable or refused file gives an
// empty picture.
QPixmap loadPicture(const QString& path);

// The picture decoded once at the size it is shown (`shown`, in the screen's pixels; the
// device's pixel ratio is added here), so that no copy at another size is kept. A picture that
// also comes as large art ("logo.gif" beside "logo-x2.gif" and "logo-x4.gif") is made from the
// smallest of them that is at least that size, else from the largest.
QPixmap loadPicture(const QString& path, const QSize& shown);

// The same, decoded at `pixels` device pixels for a screen of pixel ratio `ratio`, as an image:
// safe on any thread, so that a picture can be decoded while the main thread does other work.
QImage loadImage(const QString& path, const QSize& pixels, qreal ratio);

// The file that loadPicture reads for a picture shown at `pixels` device pixels.
QString pictureSource(const QString& path, const QSize& pixels);
