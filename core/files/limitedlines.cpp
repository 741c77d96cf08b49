#include "core/files/limitedlines.h"

#include <QIODevice>
#include <algorithm>

namespace {

constexpr qint64 BlockBytes = 64 * 1024;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops the bytes of a line past `maxLineBytes`, backing off over a UTF-8 sequence that the
// cut would split.
void cutLine(QByteArray& line, qsizetype maxLineBytes) {
    if (line.size() <= maxLineBytes) return;
    qsizetype cut = maxLineBytes;
    // A UTF-8 sequence holds at most three continuation bytes after its lead byte.
    for (int back = 0; back < 3 && cut > 0 && isContinuationByte(line[cut]); ++back) --cut;
    line.truncate(cut);
}

}  // namespace

QByteArray ReadLimitedLines(QIODevice& in, int maxLines, qsizetype maxLineBytes) {
    QByteArray result;
    QByteArray line;
    int lines = 0;
    bool afterCr = false;  // the previous byte ended a line with CR; an LF now belongs to it
    bool lineOpen = false;
    // One spare byte beyond the limit shows whether the cut splits a UTF-8 sequence.
    const qsizetype keep = maxLineBytes + 1;
    // Every line within its cap, with its CR LF, fits in this; past it the rest is not read, so
    // an endless line (a device, a huge file) costs no more than a full sound file.
    const qint64 budget = qint64(maxLines) * (maxLineBytes + 2);
    qint64 consumed = 0;
    char block[BlockBytes];
    auto endLine = [&] {
        cutLine(line, maxLineBytes);
        result += line;
        result += '\n';
        line.clear();
        ++lines;
        lineOpen = false;
    };
    while (lines < maxLines && consumed < budget) {
        const qint64 count = in.read(block, std::min(BlockBytes, budget - consumed));
        if (count <= 0) break;
        consumed += count;
        for (qint64 i = 0; i < count && lines < maxLines; ++i) {
            const char c = block[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                endLine();
                continue;
            }
            lineOpen = true;
            if (line.size() < keep) line += c;
        }
    }
    if (lineOpen && lines < maxLines) endLine();
    return result;
}
