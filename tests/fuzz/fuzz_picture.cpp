// Any bytes as a picture of Beeld, through the game's own loader: a picture whose header claims
// more pixels than allowed is refused before it is decoded; any other comes out at the size it
// is shown, or not at all, without reading past its bytes.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "ui/common/pictures.h"

namespace {

QGuiApplication* app = nullptr;
QTemporaryDir* folder = nullptr;
const QSize Shown(120, 84);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kwaffels-fuzz-XXXXXX"));
    QDir(folder->path()).mkpath(QStringLiteral("Beeld"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = folder->filePath(QStringLiteral("Beeld/kwaffels1.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QPixmap picture = loadPicture(path, Shown);
    // Turned by its EXIF orientation, a picture may come out on its side.
    if (!picture.isNull() && picture.size() != Shown && picture.size() != Shown.transposed())
        std::abort();
    return 0;
}
