// Any bytes as Data/Help.txt: at most Capacity lines, none longer than MaxLineLength and none
// holding a line end; reading through the file gives the same lines as reading the bytes
// whole, as long as no line needs cutting.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>

#include "core/screentext/helpfile.h"
#include "core/files/limitedlines.h"

namespace {

constexpr qsizetype MaxLineBytes = 4 * HelpFile::MaxLineLength;

bool hasLongLine(const QByteArray& bytes) {
    qsizetype length = 0;
    for (const char c : bytes) {
        length = (c == '\r' || c == '\n') ? 0 : length + 1;
        if (length > MaxLineBytes) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = HelpFile::lines(bytes);
    if (lines.size() > HelpFile::Capacity) std::abort();
    for (const QString& line : lines) {
        if (line.size() > HelpFile::MaxLineLength) std::abort();
        if (line.contains(u'\r') || line.contains(u'\n')) std::abort();
    }
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const QStringList viaFile =
        HelpFile::lines(ReadLimitedLines(file, HelpFile::Capacity, MaxLineBytes));
    if (!hasLongLine(bytes) && viaFile != lines) std::abort();
    if (viaFile.size() != lines.size()) std::abort();
    return 0;
}
