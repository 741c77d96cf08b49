/*
 * Turns answers of the history into CSV text and writes them to a file. Both writeCsv() functions
 * go the same way: a byte-order mark and the header first, then one Lines object turns each
 * HistoryRow into a line in a buffer, which goes to a QSaveFile once it holds FlushBytes, and
 * commit() comes last. One reads its rows from the database while it writes, the other gets them
 * in a list. Free text passes through cell() and then appendField(), in that order, so that the
 * mark cell() adds ends up inside the quotes.
 */
#include "core/history/historyexport.h"

#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/base/childname.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/practice/levels.h"
#include "core/practice/mistake.h"
#include "core/practice/skill.h"

namespace {

// appendField() tests for the semicolon with a literal of its own, so another separator must be
// changed in both places.
constexpr char Separator = ';';
constexpr qsizetype FlushBytes = 1 << 16;
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const QByteArray LineEnd("\r\n");
constexpr qint64 DayMs = 24 * 3600 * 1000;
constexpr qint64 QuarterMs = 15 * 60 * 1000;

// The order is that of the fields Lines::append() writes, so a column added, moved or dropped here
// needs the same change there.
const QStringList Columns = {
    QStringLiteral("kind"),          QStringLiteral("reeks"),
    QStringLiteral("begin reeks"),   QStringLiteral("niveau"),
    QStringLiteral("lengte"),        QStringLiteral("getoond"),
    QStringLiteral("tijd (ms)"),     QStringLiteral("eerste getal"),
    QStringLiteral("bewerking"),     QStringLiteral("getal"),
    QStringLiteral("uitkomst"),      QStringLiteral("gekozen bewerking"),
    QStringLiteral("gekozen getal"), QStringLiteral("goed"),
    QStringLiteral("lezing"),        QStringLiteral("punten"),
    QStringLiteral("vaardigheid"),   QStringLiteral("groep"),
    QStringLiteral("fout"),          QStringLiteral("id"),
};

// Appends a field, quoted when it holds the separator, a quote or a line break.
void appendField(QByteArray& out, QStringView text) {
    bool plain = true;
    for (const QChar c : text) {
        if (c == u';' || c == u'"' || c == u'\n' || c == u'\r') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += text.toUtf8();
        return;
    }
    // Quotes inside the text are doubled: a"b;c becomes "a""b;c".
    out += '"';
    out += text.toString().replace(QStringLiteral("\""), QStringLiteral("\"\"")).toUtf8();
    out += '"';
}

void appendFields(QByteArray& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += Separator;
        appendField(out, fields[i]);
    }
    out += LineEnd;
}

// Rounds down below zero too, for moments before 1970, where plain division rounds towards zero:
// -1 by 1000 has quotient 0 and remainder -1, so the result is -1. It needs b above zero.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

// Fills the digits from right to left and pads with zeros, so 7 in two digits gives 07, then moves
// `at` past them. Leading digits that do not fit are dropped: 123 in two digits gives 23.
void appendDigits(char*& at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) at[i] = char('0' + value % 10);
    at += digits;
}

// Whether a spreadsheet reading the cell can do no more than show it: a plain number (signed
// or not, with a decimal comma or point), or an operation sign alone, which has nothing to
// work on. These stay as they are, so the numbers and signs of the answers read as before.
bool inertCell(QStringView text) {
    if (text == u"+" || text == u"-") return true;
    // The text must not be empty, as front() is read here; cell() sees to that.
    qsizetype i = text.front() == u'+' || text.front() == u'-' ? 1 : 0;
    bool digits = false, separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit() also accepts the digits of other scripts, so the test below 128 keeps to 0 to
        // 9.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if ((c == u',' || c == u'.') && digits && !separator) {
            separator = true;
            // Digits are asked for again after the separator: "-3,5" passes, but "-3," and
            // "-3,5,1" do not.
            digits = false;
        } else {
            return false;
        }
    }
    return digits;
}

// Any text from a child or from the school's server that a spreadsheet would take for a
// formula (it starts with =, +, -, @, a tab or a carriage return) is written as text: a quote
// before it, which spreadsheets show as text and never evaluate.
QString cell(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // So "-3,5" comes back unchanged, while "-3+2" becomes "'-3+2".
    if (text.isEmpty() || !formulaStarts.contains(text[0]) || inertCell(text)) return text;
    return QLatin1Char('\'') + text;
}

// A key that gives neither of these two readings leaves the field empty.
QString readingText(const QString& key) {
    const std::optional<Reading> reading = Mistakes::readingFromKey(key);
    if (reading == Reading::Drawn) return QStringLiteral("getrokken");
    if (reading == Reading::Other) return QStringLiteral("andere");
    return QString();
}

// Writes the lines of the answers. What repeats from line to line is worked out once: the
// time zone's offset (looked up per quarter of an hour, when zones change it; the look-up
// costs more than the rest of a line), and the words for the skills and mistakes.
class Lines {
public:
    void append(QByteArray& out, const HistoryRow& row) {
        appendField(out, cell(ChildName::clean(row.child)));
        out += Separator;
        appendField(out, cell(row.seriesUuid));
        out += Separator;
        appendTime(out, row.seriesStartedAt);
        out += Separator;
        appendField(out, HistoryExport::modeText(row.mode, row.skill));
        out += Separator;
        // A number written this way holds no character that needs quoting, so it bypasses
        // appendField().
        out += QByteArray::number(row.length);
        out += Separator;
        appendTime(out, row.shownAt);
        out += Separator;
        out += QByteArray::number(row.takenMs);
        // These six stand in the order of Columns, which differs from their order in
        // HistoryRow::selectFrom().
        for (const QString* text : {&row.firstNumber, &row.drawnOperation, &row.drawnNumber,
                                    &row.result, &row.chosenOperation, &row.chosenNumber}) {
            out += Separator;
            appendField(out, cell(*text));
        }
        out += Separator;
        out += row.right ? "ja" : "nee";
        out += Separator;
        appendField(out, readingText(row.reading));
        out += Separator;
        out += QByteArray::number(row.points);
        out += Separator;
        appendField(out, cell(row.skill));
        out += Separator;
        appendField(out, groupText(row.skill));
        out += Separator;
        appendField(out, mistakeText(row.mistake));
        out += Separator;
        appendField(out, cell(row.answerUuid));
        out += LineEnd;
    }

private:
    // "yyyy-MM-dd HH:mm:ss" in local time.
    void appendTime(QByteArray& out, const QDateTime& moment) {
        const qint64 ms = moment.toMSecsSinceEpoch();
        // The key counts quarters since 1970: 1,000,000 ms falls in slot 1, which starts at
        // 900,000 ms, and the offset found for that start serves the whole slot.
        const qint64 slot = floorDiv(ms, QuarterMs);
        auto offset = offsets_.constFind(slot);
        if (offset == offsets_.constEnd())
            offset = offsets_.insert(
                slot, QDateTime::fromMSecsSinceEpoch(slot * QuarterMs).offsetFromUtc());
        // With the offset added, date and time follow by arithmetic alone: 0 ms with an offset of
        // 3600 s gives 3,600,000 ms, so day 0 and second 3600, written as 1970-01-01 01:00:00.
        const qint64 local = ms + qint64(*offset) * 1000;
        const qint64 days = floorDiv(local, DayMs);
        const QDate date = QDate(1970, 1, 1).addDays(days);
        const int seconds = int((local - days * DayMs) / 1000);
        // The text takes 19 characters and gets no closing zero, so append() below must be told
        // its length.
        char text[20];
        char* at = text;
        appendDigits(at, date.year(), 4);
        *at++ = '-';
        appendDigits(at, date.month(), 2);
        *at++ = '-';
        appendDigits(at, date.day(), 2);
        *at++ = ' ';
        appendDigits(at, seconds / 3600, 2);
        *at++ = ':';
        appendDigits(at, seconds / 60 % 60, 2);
        *at++ = ':';
        appendDigits(at, seconds % 60, 2);
        out.append(text, at - text);
    }

    QString groupText(const QString& skillKey) {
        auto caption = groups_.constFind(skillKey);
        // A key that gives no skill is kept as well, with an empty caption, so it too is looked up
        // only once.
        if (caption == groups_.constEnd()) {
            const std::optional<Skill> skill = Skill::fromKey(skillKey);
            caption =
                groups_.insert(skillKey, skill ? SkillGroups::caption(skill->group()) : QString());
        }
        return *caption;
    }

    // Works as groupText() does, with a table of its own for the keys of mistakes.
    QString mistakeText(const QString& key) {
        auto caption = mistakes_.constFind(key);
        if (caption == mistakes_.constEnd()) {
            const std::optional<Mistake> mistake = Mistakes::fromKey(key);
            caption = mistakes_.insert(key, mistake ? Mistakes::caption(*mistake) : QString());
        }
        return *caption;
    }

    QHash<qint64, int> offsets_;
    QHash<QString, QString> groups_;
    QHash<QString, QString> mistakes_;
};

}  // namespace

QString HistoryExport::modeText(int mode, const QString& skillKey) {
    if (mode == HistoryStore::AdaptiveMode) return QStringLiteral("op maat");
    const std::optional<Skill> skill = Skill::fromKey(skillKey);
    // The stored number alone does not tell a measuring series from another one kept under it, so
    // the skill decides. A key that gives no skill leaves the number as text.
    if (mode == HistoryStore::storedMode(Levels::Meten) && skill &&
        skill->family == Skill::Family::Measure)
        return QString::fromLatin1(Levels::MetenCaption);
    return QString::number(mode);
}

// Holds no byte-order mark; writeCsv() puts that before it, once per file.
QByteArray HistoryExport::header() {
    QByteArray line;
    appendFields(line, Columns);
    return line;
}

// Each call starts with empty look-up tables, so for many rows the single Lines object of
// writeCsv() does less work.
QByteArray HistoryExport::line(const HistoryRow& row) {
    QByteArray line;
    Lines().append(line, row);
    return line;
}

bool HistoryExport::writeCsv(HistoryDatabase& database, const QString& file, QString* error,
                             const QString& child) {
    const auto failed = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!database.isOpen())
        return failed(QStringLiteral("De geschiedenis kon niet geopend worden."));
    // QSaveFile writes to a temporary file until commit(), so a return before that leaves a file
    // already at this path as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("%1 kan niet geschreven worden.").arg(file));

    QSqlQuery query(database.connection());
    // The rows are read once and in order, so earlier ones need not be kept in memory.
    query.setForwardOnly(true);
    // Null, not empty, stands for all children: an empty name that is not null still filters by
    // its key. The id in the order settles answers shown at the same moment.
    query.prepare(QStringLiteral("SELECT ") + HistoryRow::selectFrom() +
                  (child.isNull() ? QString() : QStringLiteral(" WHERE c.name_key = ?")) +
                  QStringLiteral(" ORDER BY a.shown_at, a.id"));
    if (!child.isNull()) query.addBindValue(ChildName::key(child));
    if (!query.exec()) {
        database.reportProblem(query.lastError().text());
        return failed(QStringLiteral("De geschiedenis kon niet gelezen worden."));
    }
    QByteArray buffer = ByteOrderMark + header();
    Lines lines;
    // next() gives false at the end and on an error alike, which is why lastError() is asked after
    // the loop.
    while (query.next()) {
        lines.append(buffer, HistoryRow::fromQuery(query));
        if (buffer.size() >= FlushBytes) {
            // The result is not needed here: QSaveFile remembers a failed write, and commit() then
            // returns false.
            out.write(buffer);
            buffer.clear();
        }
    }
    // A read that breaks off halfway (a damaged page) leaves no file that looks complete.
    if (query.lastError().isValid()) {
        database.reportProblem(query.lastError().text());
        out.cancelWriting();
        return failed(
            QStringLiteral("De geschiedenis kon niet helemaal gelezen worden; er is "
                           "niets geschreven."));
    }
    // Writes what came after the last flush, or just the mark and the header when there are no
    // answers.
    out.write(buffer);
    if (!out.commit()) return failed(QStringLiteral("%1 kan niet geschreven worden.").arg(file));
    return true;
}

bool HistoryExport::writeCsv(const QList<HistoryRow>& rows, const QString& file, QString* error) {
    QSaveFile out(file);
    QByteArray buffer = ByteOrderMark + header();
    Lines lines;
    // A failed open or write ends the loop and skips commit(), so `out` is dropped and the file is
    // not replaced.
    bool written = out.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; written && i < rows.size(); ++i) {
        lines.append(buffer, rows[i]);
        if (buffer.size() >= FlushBytes) {
            written = out.write(buffer) == buffer.size();
            buffer.clear();
        }
    }
    if (written && out.write(buffer) == buffer.size() && out.commit()) return true;
    if (error) *error = QStringLiteral("%1 kan niet geschreven worden.").arg(file);
    return false;
}
