/*
 * Decodes a picture with its stored orientation applied, so a rotated photo comes out upright.
 */
#include "platform/pictures.h"

#include <QImageReader>

QPixmap loadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return QPixmap();
    return QPixmap::fromImage(image);
}
