/*
 * Counts the answers of the history per skill group, per day or week and per kind of mistake, and
 * puts the figures into words. The queries run through Read, which yields no rows when the history
 * is closed or the statement fails, so the methods then return empty lists or zeros without a
 * check of their own. SQL counts per skill, day or mistake; the code after it gathers skills into
 * groups and days into periods, and fills in those without answers. What counts as recent comes
 * from recentStart() throughout, so the figures agree on the first day.
 */
#include "core/history/historyqueries.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "core/base/childname.h"
#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/practice/numbertext.h"

namespace {

// Each bound belongs to the better standing: 24 right of 30 is 0.8 and Good, 18 of 30 is 0.6 and
// Almost, 17 of 30 is Practise.
constexpr double GoodShare = 0.8;
constexpr double AlmostShare = 0.6;
// Takes one bound value, the key from ChildName::key(), at the place where it stands in the
// statement. An unknown child gives NULL, which equals no child_id, so the query finds nothing.
const QString ChildById = QStringLiteral("(SELECT id FROM child WHERE name_key = ?)");
// Before every day the history can hold, for "day >= ?" over all time.
const QString FirstDay = QStringLiteral("0000-00-00");

// Year, month and day in fixed width, so that comparing the texts in SQL compares the dates.
QString dayText(const QDate& date) { return date.toString(Qt::ISODate); }

double share(int right, int answers) { return answers > 0 ? double(right) / answers : 0.0; }

// A query run on the history; not active when the history is unavailable or it failed, which
// is reported once.
class Read {
public:
    Read(HistoryDatabase& database, const QString& statement, const QVariantList& values)
        : query_(database.connection()) {
        if (!database.isOpen()) return;
        query_.setForwardOnly(true);
        query_.prepare(statement);
        // Values are bound by position, so their order must be that of the question marks in the
        // finished statement.
        for (const QVariant& value : values) query_.addBindValue(value);
        if (!query_.exec()) database.reportProblem(query_.lastError().text());
    }
    bool next() { return query_.isActive() && query_.next(); }
    QVariant value(int i) const { return query_.value(i); }
    // For HistoryRow::fromQuery(), which reads the row next() last moved to.
    const QSqlQuery& query() const { return query_; }

private:
    QSqlQuery query_;
};

// Adds the counts of one skill to its group.
void addSkill(QList<HistoryQueries::GroupFigures>& groups, const QString& skillKey, int answers,
              int recent, int recentRight) {
    const std::optional<Skill> skill = Skill::fromKey(skillKey);
    // A key that gives no skill counts in no group, so the groups can add up to less than the
    // number of answers.
    if (!skill) return;
    // The index fits only a list in SkillGroups::all() order, as emptyGroups() makes it.
    const qsizetype index = SkillGroups::all().indexOf(skill->group());
    groups[index].answers += answers;
    groups[index].recentAnswers += recent;
    groups[index].recentRight += recentRight;
}

QList<HistoryQueries::GroupFigures> emptyGroups() {
    QList<HistoryQueries::GroupFigures> groups;
    for (const SkillGroup group : SkillGroups::all()) groups.append({group, 0, 0, 0});
    return groups;
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Wednesday goes back two days, Sunday six,
// and Monday stays.
QDate weekStart(const QDate& day) { return day.addDays(1 - day.dayOfWeek()); }

}  // namespace

double HistoryQueries::GroupFigures::recentShare() const {
    return share(recentRight, recentAnswers);
}

HistoryQueries::Standing HistoryQueries::GroupFigures::standing() const {
    // Comes first because recentShare() is 0 without answers, which would otherwise read as
    // Practise.
    if (recentAnswers == 0) return Standing::NotYet;
    const double s = recentShare();
    return s >= GoodShare     ? Standing::Good
           : s >= AlmostShare ? Standing::Almost
                              : Standing::Practise;
}

// Tells the recent figures, not those of all time; without recent answers it says "0 van de 0".
// The caption must not be empty, as its first letter is changed in place.
QString HistoryQueries::GroupFigures::description() const {
    QString caption = SkillGroups::caption(group);
    caption[0] = caption[0].toUpper();
    return GroupThousands(
        QStringLiteral("%1: %2 van de %3 goed").arg(caption).arg(recentRight).arg(recentAnswers));
}

// The :: reaches the function at the top; a bare share would find this member itself.
double HistoryQueries::Period::share() const { return ::share(right, answers); }

// Both texts go in with one arg() call, so a percent sign and digit in the first are not taken for
// a place to fill.
QString HistoryQueries::MistakeFigures::openSum() const {
    return QStringLiteral("%1 ? ? = %2").arg(example.firstNumber, example.result);
}

QString HistoryQueries::MistakeFigures::chosenPair() const {
    return example.chosenOperation + QLatin1Char(' ') + example.chosenNumber;
}

QString HistoryQueries::MistakeFigures::choices(const QString& chooser) const {
    return QStringLiteral("%1: %2 koos %3, goed is %4")
        .arg(openSum(), chooser, chosenPair(), rightPair());
}

QString HistoryQueries::MistakeFigures::rightSum() const {
    return QStringLiteral("%1 %2 %3 = %4")
        .arg(example.firstNumber, example.drawnOperation, example.drawnNumber, example.result);
}

QString HistoryQueries::MistakeFigures::rightPair() const {
    return example.drawnOperation + QLatin1Char(' ') + example.drawnNumber;
}

// Only references are kept, so the database and the clock must outlive this object.
HistoryQueries::HistoryQueries(HistoryDatabase& database, const Clock& clock)
    : database_(database), clock_(clock) {}

// Today is one of the days, so 29 are subtracted: on 30 June this gives 1 June.
QDate HistoryQueries::recentStart() const { return clock_.now().date().addDays(1 - RecentDays); }

QList<HistoryQueries::Child> HistoryQueries::children() const {
    QList<Child> list;
    // The LEFT JOIN keeps a child without answers: count(a.id) passes over the NULL and gives 0,
    // and max(a.day) gives no date, so lastDay is invalid.
    Read read(database_,
              QStringLiteral("SELECT c.name, count(a.id), max(a.day) FROM child c "
                             "LEFT JOIN answer a ON a.child_id = c.id GROUP BY c.id"),
              {});
    while (read.next())
        list.append({read.value(0).toString(), read.value(1).toInt(),
                     QDate::fromString(read.value(2).toString(), Qt::ISODate)});
    std::sort(list.begin(), list.end(), [](const Child& a, const Child& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QList<HistoryQueries::GroupFigures> HistoryQueries::groups(const QString& child) const {
    QList<GroupFigures> groups = emptyGroups();
    const QString since = dayText(recentStart());
    // A comparison counts as 1 or 0, so sum(day >= ?) is the number of recent answers, beside
    // count(*) over all time. The first day is bound twice and before the child, as both sums
    // precede the child's place.
    Read read(database_,
              QStringLiteral("SELECT skill, count(*), sum(day >= ?), sum(correct AND day >= ?) "
                             "FROM answer WHERE child_id = ") +
                  ChildById + QStringLiteral(" GROUP BY skill"),
              {since, since, ChildName::key(child)});
    while (read.next())
        addSkill(groups, read.value(0).toString(), read.value(1).toInt(), read.value(2).toInt(),
                 read.value(3).toInt());
    return groups;
}

QList<HistoryQueries::Period> HistoryQueries::timeline(const QString& child, Span span,
                                                       Step step) const {
    const QDate today = clock_.now().date();
    // For all time this is only a first value, moved back below to the earliest day found. Without
    // answers the result is then one period with zeros, the one that holds today.
    QDate first = span == Span::Recent ? recentStart() : today;
    QHash<QDate, Period> days;
    Read read(database_,
              QStringLiteral("SELECT day, count(*), sum(correct) FROM answer WHERE child_id = ") +
                  ChildById + QStringLiteral(" AND day >= ? GROUP BY day"),
              {ChildName::key(child), span == Span::Recent ? dayText(first) : FirstDay});
    while (read.next()) {
        const QDate day = QDate::fromString(read.value(0).toString(), Qt::ISODate);
        // The loop below ends at today, so a later day, possible after the clock was set back, is
        // left out.
        if (!day.isValid() || day > today) continue;
        days.insert(day, {day, read.value(1).toInt(), read.value(2).toInt()});
        if (span == Span::AllTime) first = std::min(first, day);
    }
    QList<Period> periods;
    const auto startOf = [step](const QDate& day) {
        return step == Step::Week ? weekStart(day) : day;
    };
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        // A new period begins when the start of this day differs from that of the last one. With
        // weeks, the first period can start before `first`: if that is a Wednesday, the period
        // bears Monday's date but counts from Wednesday on.
        if (periods.isEmpty() || periods.last().start != startOf(day))
            periods.append({startOf(day), 0, 0});
        // A day without answers is not in the table and gives zeros, so its period still appears.
        const Period figures = days.value(day);
        periods.last().answers += figures.answers;
        periods.last().right += figures.right;
    }
    return periods;
}

QList<HistoryQueries::MistakeFigures> HistoryQueries::topMistakes(const QString& child, int count,
                                                                  Span span) const {
    const QString key = ChildName::key(child);
    const QString since = span == Span::Recent ? dayText(recentStart()) : FirstDay;
    QList<MistakeFigures> list;
    {
        Read read(database_,
                  QStringLiteral("SELECT mistake, count(*) FROM answer WHERE child_id = ") +
                      ChildById + QStringLiteral(" AND correct = 0 AND day >= ? GROUP BY mistake"),
                  {key, since});
        // Answers whose key gives no known mistake are left out of the list.
        while (read.next())
            if (const std::optional<Mistake> m = Mistakes::fromKey(read.value(0).toString()))
                list.append({*m, read.value(1).toInt(), {}});
    }
    // Most frequent first; equal counts in the order of the kinds.
    std::sort(list.begin(), list.end(), [](const MistakeFigures& a, const MistakeFigures& b) {
        return a.count != b.count ? a.count > b.count : a.mistake < b.mistake;
    });
    // Cut before the examples are read, so the loop below runs one query per kind that is kept. A
    // negative count gives an empty list.
    if (list.size() > count) list.resize(std::max(count, 0));
    for (MistakeFigures& figures : list) {
        // Uses the same child and first day as the count, so the example is one of the answers
        // counted. Of answers shown at the same moment, the highest id is taken.
        Read read(database_,
                  QStringLiteral("SELECT ") + HistoryRow::selectFrom() +
                      QStringLiteral(" WHERE a.child_id = ") + ChildById +
                      QStringLiteral(" AND a.correct = 0 AND a.mistake = ? AND a.day >= ? "
                                     "ORDER BY a.shown_at DESC, a.id DESC LIMIT 1"),
                  {key, Mistakes::key(figures.mistake), since});
        if (read.next()) figures.example = HistoryRow::fromQuery(read.query());
    }
    return list;
}

QList<HistoryQueries::ChildGroups> HistoryQueries::teacherTable() const {
    QList<ChildGroups> table;
    // children() sets the rows and their order, so a child without answers keeps a row of zeros.
    for (const Child& child : children()) table.append({child.name, emptyGroups()});
    const QString since = dayText(recentStart());
    // One query serves all children, where groups() would need one for each; its rows are matched
    // to the table by name.
    Read read(database_,
              QStringLiteral("SELECT c.name, a.skill, count(*), sum(a.day >= ?), "
                             "sum(a.correct AND a.day >= ?) FROM answer a "
                             "JOIN child c ON c.id = a.child_id GROUP BY a.child_id, a.skill"),
              {since, since});
    QHash<QString, qsizetype> rows;
    for (qsizetype i = 0; i < table.size(); ++i) rows.insert(table[i].child, i);
    while (read.next()) {
        const qsizetype row = rows.value(read.value(0).toString(), -1);
        if (row < 0) continue;  // a child added since children() was read
        addSkill(table[row].groups, read.value(1).toString(), read.value(2).toInt(),
                 read.value(3).toInt(), read.value(4).toInt());
    }
    return table;
}

QString HistoryQueries::standingText(Standing standing) {
    switch (standing) {
        case Standing::Good:
            return QStringLiteral("gaat goed");
        case Standing::Almost:
            return QStringLiteral("gaat redelijk");
        case Standing::Practise:
            return QStringLiteral("nog oefenen");
        // Leaves the switch for the return below, which also covers a value outside the enum.
        case Standing::NotYet:
            break;
    }
    return QStringLiteral("nog niet geoefend");
}
