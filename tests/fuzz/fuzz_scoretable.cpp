// Any bytes as Data/scores1.dat: reading gives at most ten rows within the limits, and what is
// written reads back as the same table.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>

#include "core/scores/scoretable.h"

namespace {

QByteArray written(const ScoreTable& table) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!table.write(out)) std::abort();
    return out.data();
}

ScoreTable readBack(const QByteArray& bytes) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    ScoreTable table;
    if (table.read(in) > ScoreTable::Rows) std::abort();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScoreTable table =
        readBack(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int r = 1; r <= ScoreTable::Rows; ++r) {
        if (table.ScoreNames[r].size() > ScoreTable::MaxNameLength) std::abort();
        for (double value : {table.ScoreValues[r], table.ScoreLevels[r]})
            if (!(value >= -ScoreTable::MaxNumber && value <= ScoreTable::MaxNumber)) std::abort();
        (void)FormatScoreLine(r, table.row(r));
    }
    const QByteArray first = written(table);
    if (first.count("\r\n") != ScoreTable::Rows) std::abort();
    const QByteArray second = written(readBack(first));
    if (second != first) std::abort();  // the file reads back as the table it was written from
    return 0;
}
