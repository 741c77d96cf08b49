#include "core/screentext/helpfile.h"

#include <QFile>
#include <QStringDecoder>

#include "core/base/graphemes.h"
#include "core/files/limitedlines.h"
#include "core/files/safefile.h"

namespace HelpFile {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned bytes keep
// their own code points, as Windows itself maps them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Enough bytes for a line of MaxLineLength units in any encoding.
constexpr qsizetype MaxLineBytes = 4 * MaxLineLength;

QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

}  // namespace

QString path(const QString& programFolder) {
    return programFolder + QStringLiteral("/Data/Help.txt");
}

std::optional<QStringList> read(const QString& filePath) {
    SafeFile file = SafeFile::open(filePath, MaxFileBytes);
    if (!file.isOpen()) return std::nullopt;
    QIODevice& device = file.device();
    const QByteArray bytes = ReadLimitedLines(device, Capacity, MaxLineBytes);
    if (static_cast<QFile&>(device).error() != QFileDevice::NoError) return std::nullopt;
    return lines(bytes);
}

QString decode(const QByteArray& bytes) {
    // Stateless: a sequence cut short at the end is an error too, not a byte silently lost.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return fromWindows1252(bytes);
}

QStringList lines(const QByteArray& bytes) {
    const QString text = decode(bytes);
    QStringList result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && result.size() < Capacity; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        result.append(Graphemes::cut(text.mid(start, i - start), MaxLineLength));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < size && result.size() < Capacity)
        result.append(Graphemes::cut(text.mid(start), MaxLineLength));
    return result;
}

}  // namespace HelpFile
