#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

class QIODevice;

// One row of the top 10.
struct ScoreEntry {
    QString name;
    double score = 0;
    double level = 0;
};

// The top 10 as three parallel columns, rows 1 to 10 in rank order; slot 0 is never used.
// The table is in descending order only because of the way InsertScore inserts.
//
// File format, one record per line: the name in double quotes, a comma, the score, a comma, the
// level, CR LF. Written as UTF-8; read as UTF-8 when the bytes are valid UTF-8, otherwise as
// Windows-1252, the way older systems wrote it.
class ScoreTable {
public:
    static constexpr int Rows = 10;
    // Names are kept to this many UTF-16 units in the file, read or written, and lose their
    // bidi controls either way; the table in memory keeps a typed name whole.
    static constexpr qsizetype MaxNameLength = 255;
    // Scores and levels read from the file are held within plus or minus this value, the
    // largest whole number that is written with all its digits and reads back as itself.
    static constexpr double MaxNumber = 999999999999999.0;
    // Ten records of the longest names take under 10 KB; a larger file is not a table the game
    // wrote, and is neither read nor replaced.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    std::array<QString, Rows + 1> ScoreNames;
    std::array<double, Rows + 1> ScoreValues{};
    std::array<double, Rows + 1> ScoreLevels{};

    ScoreEntry row(int r) const;
    void setRow(int r, const ScoreEntry& entry);
    void clear();  // ten empty rows

    // Reads records into rows 1 upward; rows the data does not reach keep what they held, and
    // records after the tenth are ignored. Only the first few kilobytes of each line count, so
    // a damaged file costs no more than a sound one. Returns the number of rows filled.
    int read(QIODevice& in);
    // The same from a file; a missing or unreadable file counts as ten empty rows, and so does
    // anything but a regular file of at most MaxFileBytes (a symlink is not followed).
    int readFile(const QString& path);

    // Offers a score: it enters only above row 10's score, below every row with an equal score.
    // Returns the row it went to, or 0 when the table is unchanged.
    int insert(const ScoreEntry& entry);

    // All ten rows as the file holds them. A name's double quotes become single quotes and its
    // control characters blanks, since either would break the record it stands in; its bidi
    // controls go, as they would reorder its row; a name longer than MaxNameLength is cut there.
    QByteArray bytes() const;
    bool write(QIODevice& out) const;
    // Replaces the file as a whole, or leaves the old one as it was when writing fails. Where
    // the folder takes no new file, or the file is a symlink, nothing is written.
    bool writeFile(const QString& path) const;

    // Data/scores1.dat under the program folder.
    static QString filePath(const QString& programFolder);
};

// One line of the score list: rank, name padded to 25 characters as shown (an emoji or an
// accented letter counts as one), two blanks, score, four blanks, level; level 4 reads
// "op maat".
QString FormatScoreLine(int r, const ScoreEntry& entry);

// The same row as a screen reader says it: "1. Noor: 12 punten, niveau 2", a series op maat
// "4. Sem: 20 punten, op maat"; a row nobody has reached yet is "10. nog leeg". The blanks that line the columns up mean nothing when heard.
QString SpokenScoreLine(int r, const ScoreEntry& entry);
