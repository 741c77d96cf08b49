#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// A picture from disk or from the resources; a missing or unreadable file gives an empty picture.
QPixmap loadPicture(const QString& path);

// The picture decoded once at the size it is shown (`shown`, in the screen's pixels; the
// device's pixel ratio is added here), so that no copy at another size is kept. A picture that
// also comes as large art ("icon.png" beside "icon-x4.png") is made from the smallest of the two
// that is at least that size.
QPixmap loadPicture(const QString& path, const QSize& shown);

// The file that loadPicture reads for a picture shown at `pixels` device pixels.
QString pictureSource(const QString& path, const QSize& pixels);
