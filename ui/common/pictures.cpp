#include "ui/common/pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <memory>

#include "core/files/safefile.h"

namespace {

// Large art lies beside the ordinary picture under these suffixes, smallest first.
const QString LargeSuffixes[] = {QStringLiteral("-x2"), QStringLiteral("-x4")};

bool isResource(const QString& path) { return path.startsWith(QLatin1Char(':')); }

QString largeArt(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    const QString name = info.completeBaseName() + suffix + QLatin1Char('.') + info.suffix();
    return info.path() + QLatin1Char('/') + name;
}

bool exists(const QString& path) {
    return isResource(path) ? QFileInfo::exists(path)
                            : SafeFile::inspect(path) == SafeFile::Status::Ok;
}

bool covers(const QSize& art, const QSize& pixels) {
    return art.width() >= pixels.width() && art.height() >= pixels.height();
}

// A picture being read: one of the program's own resources as it is; one from disk only when
// it is a regular file within MaxPictureBytes (see SafeFile) whose header states a size within
// MaxPicturePixels, known before a single pixel is decoded.
class PictureReader {
public:
    explicit PictureReader(const QString& path) {
        if (isResource(path)) {
            reader_ = std::make_unique<QImageReader>(path);
            size_ = reader_->size();
            return;
        }
        file_ = SafeFile::open(path, MaxPictureBytes);
        if (!file_.isOpen()) return;
        reader_ = std::make_unique<QImageReader>(&file_.device());
        size_ = reader_->size();
        if (!size_.isValid() || qint64(size_.width()) * size_.height() > MaxPicturePixels)
            reader_.reset();
    }

    // Invalid where the picture is refused, or its resource does not say.
    QSize size() const { return reader_ ? size_ : QSize(); }

    QImage read(const QSize& scaled = {}) {
        if (!reader_) return {};
        reader_->setAutoTransform(true);
        if (scaled.isValid() && size_ != scaled) reader_->setScaledSize(scaled);
        return reader_->read();
    }

private:
    SafeFile file_;
    std::unique_ptr<QImageReader> reader_;
    QSize size_;
};

}  // namespace

QPixmap loadPicture(const QString& path) {
    const QImage image = PictureReader(path).read();
    if (image.isNull()) return QPixmap();
    return QPixmap::fromImage(image);
}

QString pictureSource(const QString& path, const QSize& pixels) {
    QString source = path;
    for (const QString& suffix : LargeSuffixes) {
        const QString large = largeArt(path, suffix);
        if (!exists(large)) continue;
        const QSize size = PictureReader(source).size();
        if (size.isValid() && covers(size, pixels)) return source;
        source = large;
    }
    return source;
}

QImage loadImage(const QString& path, const QSize& pixels, qreal ratio) {
    QImage image = PictureReader(pictureSource(path, pixels)).read(pixels);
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
