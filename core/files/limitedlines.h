#pragma once

#include <QByteArray>

class QIODevice;

// Reads the first `maxLines` lines of a text file with at most `maxLineBytes` bytes kept of
// each, so a damaged or hostile file costs bounded memory and bounded work downstream. CR LF,
// CR alone and LF alone each end a line; every line comes back ended by LF. A line is cut before a
// UTF-8 sequence that would not fit whole, so valid UTF-8 stays valid. At most
// maxLines * (maxLineBytes + 2) bytes are read in all: a line that runs on past that (an endless
// line) is cut there and ends the reading.
QByteArray ReadLimitedLines(QIODevice& in, int maxLines, qsizetype maxLineBytes);
