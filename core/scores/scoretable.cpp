#include "core/scores/scoretable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>

#include "core/base/childname.h"
#include "core/base/graphemes.h"
#include "core/files/limitedlines.h"
#include "core/files/safefile.h"
#include "core/files/safefolder.h"
#include "core/practice/levels.h"
#include "core/practice/numbertext.h"

namespace {

constexpr int NameWidth = 25;
// A record of a full-length name in the widest encoding, with room for long numbers.
constexpr qsizetype MaxLineBytes = 4096;

// Windows-1252 where it differs from Latin-1; the five unassigned codes keep their value.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decode(const QByteArray& bytes) {
    // Stateless: a sequence cut short at the end is an error too, not a byte silently lost.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// A name holding a control that reorders text could turn its whole row of the list around
// ("3 35 live").
QString withoutBidiControls(QString name) {
    name.removeIf(ChildName::isBidiControl);
    return name;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

void skipBlanks(const QString& line, qsizetype& pos) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
}

// A number field: its leading decimal number with "." as decimal point; anything else is 0.
// Values are held within the range that writes and reads back whole.
double readNumber(const QString& field) {
    qsizetype pos = 0;
    skipBlanks(field, pos);
    bool negative = false;
    if (pos < field.size() && (field[pos] == QLatin1Char('-') || field[pos] == QLatin1Char('+')))
        negative = field[pos++] == QLatin1Char('-');
    QByteArray number;
    bool point = false;
    bool wholePartAboveZero = false;
    for (; pos < field.size(); ++pos) {
        const QChar c = field[pos];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (!point && c != QLatin1Char('0')) wholePartAboveZero = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        number += c.toLatin1();
    }
    if (number.isEmpty() || number == ".") return 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        value = wholePartAboveZero ? ScoreTable::MaxNumber : 0;  // too large or too small
    else if (error != std::errc())
        return 0;
    value = std::min(value, ScoreTable::MaxNumber);
    return negative ? -value : value;
}

// A name as read from the file.
QString fileName(const QString& field) {
    return Graphemes::cut(withoutBidiControls(field), ScoreTable::MaxNameLength);
}

// One record: name, score and level; fields a short line lacks stay empty or 0.
ScoreEntry readRecord(const QString& line) {
    ScoreEntry entry;
    qsizetype pos = 0;
    skipBlanks(line, pos);
    if (pos < line.size() && line[pos] == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0) {
            entry.name = fileName(line.mid(pos + 1));
            return entry;
        }
        entry.name = fileName(line.mid(pos + 1, close - pos - 1));
        pos = line.indexOf(QLatin1Char(','),
                           close + 1);  // what stands between quote and comma is lost
        if (pos < 0) return entry;
    } else {
        const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
        entry.name = fileName(line.mid(pos, comma < 0 ? -1 : comma - pos));
        if (comma < 0) return entry;
        pos = comma;
    }
    ++pos;  // past the comma after the name
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    entry.score = readNumber(line.mid(pos, comma < 0 ? -1 : comma - pos));
    if (comma < 0) return entry;
    entry.level = readNumber(line.mid(comma + 1));  // the last field runs to the line end
    return entry;
}

QString safeName(const QString& name) {
    QString safe = Graphemes::cut(withoutBidiControls(name), ScoreTable::MaxNameLength);
    for (QChar& c : safe) {
        if (c == QLatin1Char('"'))
            c = QLatin1Char('\'');
        else if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return safe;
}

// Plain decimal text with "." whatever the locale; whole values have no point.
QString fileNumber(double value) {
    QString text = NumberToText(value);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

}  // namespace

ScoreEntry ScoreTable::row(int r) const { return {ScoreNames[r], ScoreValues[r], ScoreLevels[r]}; }

void ScoreTable::setRow(int r, const ScoreEntry& entry) {
    ScoreNames[r] = entry.name;
    ScoreValues[r] = entry.score;
    ScoreLevels[r] = entry.level;
}

void ScoreTable::clear() {
    for (int r = 1; r <= Rows; ++r) setRow(r, ScoreEntry());
}

int ScoreTable::read(QIODevice& in) {
    const QString text = decode(ReadLimitedLines(in, Rows, MaxLineBytes));
    int r = 0;
    qsizetype start = 0;
    while (start < text.size() && r < Rows) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') &&
               text[end] != QLatin1Char('\n'))
            ++end;
        setRow(++r, readRecord(text.mid(start, end - start)));
        // CR LF, LF or CR ends a line.
        if (end < text.size() && text[end] == QLatin1Char('\r')) {
            ++end;
            if (end < text.size() && text[end] == QLatin1Char('\n')) ++end;
        } else if (end < text.size()) {
            ++end;
        }
        start = end;
    }
    return r;
}

int ScoreTable::readFile(const QString& path) {
    SafeFile file = SafeFile::open(path, MaxFileBytes);
    if (!file.isOpen()) {
        clear();
        return 0;
    }
    return read(file.device());
}

int ScoreTable::insert(const ScoreEntry& entry) {
    if (!(entry.score > ScoreValues[Rows])) return 0;
    int p = 1;
    while (!(ScoreValues[p] < entry.score)) ++p;
    for (int r = Rows; r > p; --r) setRow(r, row(r - 1));
    setRow(p, entry);
    return p;
}

QByteArray ScoreTable::bytes() const {
    QString text;
    for (int r = 1; r <= Rows; ++r) {
        text += QLatin1Char('"') + safeName(ScoreNames[r]) + QStringLiteral("\",") +
                fileNumber(ScoreValues[r]) + QLatin1Char(',') + fileNumber(ScoreLevels[r]) +
                QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool ScoreTable::write(QIODevice& out) const {
    const QByteArray text = bytes();
    return out.write(text) == text.size();
}

bool ScoreTable::writeFile(const QString& path) const {
    // Written aside and renamed over the old table, so a crash or a full disk halfway never
    // leaves a cut-off table behind; never written in place, never through a symlink.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString name;
    const SafeFolder folder = SafeFolder::openParent(path, &name);
    return folder.replace(name, bytes()) == SafeFile::Status::Ok;
}

QString ScoreTable::filePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Data/scores1.dat"));
}

namespace {

// The levels that are no step of difficulty go by their name, in the list and when heard.
QString namedLevel(double level) {
    if (level == Levels::OpMaat) return QString::fromLatin1(Levels::OpMaatCaption);
    if (level == Levels::Meten) return QString::fromLatin1(Levels::MetenCaption);
    return QString();
}

}  // namespace

QString FormatScoreLine(int r, const ScoreEntry& entry) {
    QString line = QString::number(r) + (r < 10 ? QStringLiteral(". ") : QStringLiteral("."));
    line += entry.name;
    const qsizetype shown = Graphemes::count(entry.name);
    if (shown < NameWidth) line += QString(NameWidth - shown, QLatin1Char(' '));
    const QString named = namedLevel(entry.level);
    const QString level = named.isEmpty() ? NumberToText(entry.level) : named;
    return line + QStringLiteral("  ") + NumberToText(entry.score) + QStringLiteral("    ") + level;
}

QString SpokenScoreLine(int r, const ScoreEntry& entry) {
    const QString rank = QString::number(r) + QStringLiteral(". ");
    if (entry.name.isEmpty() && entry.score == 0) return rank + QStringLiteral("nog leeg");
    const QString points = entry.score == 1 ? QStringLiteral(" punt") : QStringLiteral(" punten");
    // A series op maat or meten is heard as the list shows it, not as a fourth or fifth level.
    const QString named = namedLevel(entry.level);
    const QString level =
        named.isEmpty() ? QStringLiteral("niveau ") + NumberToText(entry.level) : named;
    return rank + entry.name + QStringLiteral(": ") + NumberToText(entry.score) + points +
           QStringLiteral(", ") + level;
}
