// Any bytes as a player's name (the first line) and Data/scores1.dat (the rest), through the
// store's read, insert and write: the update succeeds, the file then holds ten whole records
// without bidi controls, and reading it back and writing it again gives the same bytes.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/files/datafolders.h"
#include "core/files/safefolder.h"
#include "core/scores/scorestore.h"

namespace {

QTemporaryDir* folder = nullptr;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kwaffels-fuzz-XXXXXX"));
    QDir(folder->path()).mkpath(QStringLiteral("Data"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QString name = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray table = newline < 0 ? QByteArray() : input.mid(newline + 1);
    const QString path = folder->filePath(QStringLiteral("Data/scores1.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(table) != table.size())
            std::abort();
    }
    ScoreStore store{DataFolders(folder->path())};
    store.setFolderSync([](const SafeFolder&) {});  // the disk is not what is fuzzed
    ScoreTable scores;
    if (!store.update(scores, {name, 500, 3})) std::abort();
    const QByteArray written = fileBytes(path);
    if (written.count("\r\n") != ScoreTable::Rows || !written.endsWith("\r\n")) std::abort();
    for (const char16_t control : {u'\u202E', u'\u2066', u'\u200F'})
        if (QString::fromUtf8(written).contains(QChar(control))) std::abort();
    ScoreTable back;
    QBuffer in;
    in.setData(written);
    in.open(QIODevice::ReadOnly);
    if (back.read(in) != ScoreTable::Rows || back.bytes() != written) std::abort();
    // The entry is in the table unless ten rows score above it.
    bool found = false;
    for (int r = 1; r <= ScoreTable::Rows; ++r) found = found || back.ScoreValues[r] == 500;
    if (!found && !(back.ScoreValues[ScoreTable::Rows] >= 500)) std::abort();
    return 0;
}
