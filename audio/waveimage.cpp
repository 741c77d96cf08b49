#include "audio/waveimage.h"

#include <QtEndian>

namespace WaveImage {

namespace {

constexpr qsizetype RiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr qsizetype ChunkHeaderBytes = 8;  // identifier, size
constexpr quint32 MinFormatBytes = 16;     // the PCM format record
// An effect lasts a second or two. A header that stretches it past this (a rate of a few hertz)
// is damaged, and the mixer would convert it into hundreds of megabytes of samples.
constexpr quint64 MaxSeconds = 60;

quint32 readLE32(const char* at) { return qFromLittleEndian<quint32>(at); }
quint16 readLE16(const char* at) { return qFromLittleEndian<quint16>(at); }

}  // namespace

bool fitsItsBytes(const QByteArray& image) {
    const qsizetype size = image.size();
    const char* bytes = image.constData();
    if (size < RiffHeaderBytes || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return false;
    bool formatSeen = false;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    qsizetype pos = RiffHeaderBytes;
    while (size - pos >= ChunkHeaderBytes) {
        const QByteArray id = image.mid(pos, 4);
        const quint32 length = readLE32(bytes + pos + 4);
        pos += ChunkHeaderBytes;
        if (length > static_cast<quint64>(size - pos)) return false;  // runs past the end
        if (id == "fmt ") {
            if (length < MinFormatBytes) return false;
            const quint16 channels = readLE16(bytes + pos + 2);
            rate = readLE32(bytes + pos + 4);
            blockAlign = readLE16(bytes + pos + 12);
            if (channels == 0 || rate == 0 || blockAlign == 0) return false;
            formatSeen = true;
        } else if (id == "data") {
            return formatSeen && length > 0 && length / blockAlign <= MaxSeconds * rate;
        }
        // A chunk of odd length is followed by one pad byte.
        pos += static_cast<qsizetype>(length) + (length & 1);
    }
    return false;  // no sample data
}

}  // namespace WaveImage
