#include "ui/common/pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Large art lies beside the ordinary picture under this suffix.
const QString LargeSuffix = QStringLiteral("-x4");

QString largeArt(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.completeBaseName() + LargeSuffix + QLatin1Char('.') + info.suffix();
    return info.path() + QLatin1Char('/') + name;
}

bool covers(const QSize& art, const QSize& pixels) {
    return art.width() >= pixels.width() && art.height() >= pixels.height();
}

}  // namespace

QPixmap loadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return QPixmap();
    return QPixmap::fromImage(image);
}

QString pictureSource(const QString& path, const QSize& pixels) {
    const QString large = largeArt(path);
    if (!QFileInfo::exists(large)) return path;
    const QSize own = QImageReader(path).size();
    if (own.isValid() && covers(own, pixels)) return path;
    return large;
}

QImage loadImage(const QString& path, const QSize& pixels, qreal ratio) {
    QImageReader reader(pictureSource(path, pixels));
    reader.setAutoTransform(true);
    if (reader.size() != pixels) reader.setScaledSize(pixels);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap loadPicture(const QString& path, const QSize& shown) {
    if (shown.isEmpty()) return loadPicture(path);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image = loadImage(path, (QSizeF(shown) * ratio).toSize(), ratio);
    if (image.isNull()) return QPixmap();
    return QPixmap::fromImage(std::move(image));
}
