#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reading the help text Data/Help.txt: one help line per text line.
namespace HelpFile {

// The roll holds at most this many lines; the rest of a longer file is dropped.
constexpr int Capacity = 3000;
// A line longer than this many UTF-16 units is cut there: no line that fits the field comes
// near it, and a runaway line would otherwise be measured and drawn on every tick.
constexpr qsizetype MaxLineLength = 300;

// A larger file is no help text: the roll's lines in the widest encoding take less.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// The help file under a program folder.
QString path(const QString& programFolder);

// The lines of the file at `filePath`; nothing when it cannot be opened or read, or is no
// regular file of at most MaxFileBytes (a symlink is not followed). Only the first Capacity
// lines are read, and only the first few kilobytes of each.
std::optional<QStringList> read(const QString& filePath);

// The lines of a help text. CR LF, CR alone and LF alone each end a line; a last line without a
// line end still counts, a final line end adds no empty line.
QStringList lines(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252, the code page the help text
// was first written in.
QString decode(const QByteArray& bytes);

}  // namespace HelpFile
