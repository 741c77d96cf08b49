/*
 * Turns the answers of the history into CSV text: one heading line, then one line per answer.
 * writeCsv runs the query, lets HistoryRow::fromQuery read each result row, hands it to line, and
 * gathers the bytes in a buffer that goes to the file in pieces. Both header and line go through
 * join, and join through field, so headings and values are separated and quoted alike. The target
 * file is replaced only by the commit at the end; a return before it leaves an existing file as it
 * was.
 */
#include "core/historyexport.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/historydatabase.h"
#include "core/historyschema.h"
#include "core/historystore.h"
#include "core/mistake.h"
#include "core/skill.h"

namespace {

constexpr char Separator = ';';
constexpr qsizetype FlushBytes = 1 << 16;
// Tells a spreadsheet that the bytes after it are UTF-8, so it has to come first in the file,
// before the header.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const QByteArray LineEnd("\r\n");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// These headings pair by position with the values in line: a column added, moved or dropped here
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

QByteArray field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Quotes are doubled before the outer pair goes on: a"b;c becomes "a""b;c". Text without a
    // separator, quote or line break is written bare.
    if (bytes.contains(Separator) || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QByteArray join(const QStringList& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += Separator;
        line += field(fields[i]);
    }
    return line + LineEnd;
}

// A typed name is the one free text in the file: one that a spreadsheet would take for a
// formula is kept as text.
QString nameField(const QString& name) {
    // Only the first character counts: =1+1 becomes '=1+1, while a=b stays as typed.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !name.isEmpty() && formulaStarts.contains(name[0]) ? QLatin1Char('\'') + name : name;
}

// An empty optional equals neither value, so a key that gives no reading leaves the column empty.
QString readingText(const QString& key) {
    const std::optional<Reading> reading = Mistakes::readingFromKey(key);
    if (reading == Reading::Drawn) return QStringLiteral("getrokken");
    if (reading == Reading::Other) return QStringLiteral("andere");
    return QString();
}

// The group is not read from the history but worked out from the skill key at export.
QString groupText(const QString& skillKey) {
    const std::optional<Skill> skill = Skill::fromKey(skillKey);
    return skill ? SkillGroups::caption(skill->group()) : QString();
}

QString mistakeText(const QString& key) {
    const std::optional<Mistake> mistake = Mistakes::fromKey(key);
    return mistake ? Mistakes::caption(*mistake) : QString();
}

}  // namespace

QString HistoryExport::modeText(int mode) {
    return mode == HistoryStore::AdaptiveMode ? QStringLiteral("op maat") : QString::number(mode);
}

QByteArray HistoryExport::header() { return join(Columns); }

// Both times are shown in the time zone of the computer that exports, so the same answer can read
// differently on another one.
QByteArray HistoryExport::line(const HistoryRow& row) {
    const QStringList fields = {
        nameField(row.child),
        row.seriesUuid,
        row.seriesStartedAt.toLocalTime().toString(TimeFormat),
        modeText(row.mode),
        QString::number(row.length),
        row.shownAt.toLocalTime().toString(TimeFormat),
        QString::number(row.takenMs),
        row.firstNumber,
        row.drawnOperation,
        row.drawnNumber,
        row.result,
        row.chosenOperation,
        row.chosenNumber,
        row.right ? QStringLiteral("ja") : QStringLiteral("nee"),
        readingText(row.reading),
        QString::number(row.points),
        row.skill,
        groupText(row.skill),
        mistakeText(row.mistake),
        row.answerUuid,
    };
    return join(fields);
}

// A null child exports everyone; an empty name that is not null still filters. The error text is
// set only on failure.
bool HistoryExport::writeCsv(HistoryDatabase& database, const QString& file, QString* error,
                             const QString& child) {
    const auto failed = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!database.isOpen())
        return failed(QStringLiteral("De geschiedenis kon niet geopend worden."));
    // QSaveFile writes to a temporary file beside the target and drops it when it is destroyed
    // without a commit.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("%1 kan niet geschreven worden.").arg(file));

    QSqlQuery query(database.connection());
    // Rows are read once, front to back, so the driver need not keep the ones already passed.
    query.setForwardOnly(true);
    // The id settles the order of answers shown in the same millisecond.
    query.prepare(QStringLiteral("SELECT ") + HistoryRow::selectFrom() +
                  (child.isNull() ? QString() : QStringLiteral(" WHERE c.name_key = ?")) +
                  QStringLiteral(" ORDER BY a.shown_at, a.id"));
    // The name is turned into its key first, because the query compares with name_key and not with
    // the name as typed.
    if (!child.isNull()) query.addBindValue(HistorySchema::childKey(child));
    if (!query.exec()) {
        database.reportProblem(query.lastError().text());
        return failed(QStringLiteral("De geschiedenis kon niet gelezen worden."));
    }
    QByteArray buffer = ByteOrderMark + header();
    while (query.next()) {
        buffer += line(HistoryRow::fromQuery(query));
        // Keeps memory bounded for a long history: the buffer is written out once it holds 65536
        // bytes or more.
        if (buffer.size() >= FlushBytes) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
    // The writes above need no check of their own: QSaveFile remembers a failed write, and commit
    // then returns false.
    if (!out.commit()) return failed(QStringLiteral("%1 kan niet geschreven worden.").arg(file));
    return true;
}
