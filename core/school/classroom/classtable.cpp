/*
 * Turns what ServerQueries reads for the class into the shapes the local history uses, and
 * supplies the Dutch line that goes with each outcome. The table path sends aggregated cells
 * through groups(), which folds them into one row per child; the export path keeps single answers
 * and puts them in time order. Both carry the query's error and notTeacher along, and
 * fallbackText() picks its line from these two.
 */
#include "core/school/classroom/classtable.h"

#include <QHash>
#include <algorithm>

#include "core/base/childname.h"
#include "core/practice/skill.h"

ClassTable::Table ClassTable::read(const SchoolSettings& settings, const QDateTime& now) {
    const ServerQueries::Result<ServerQueries::ClassCell> cells =
        ServerQueries::classTable(settings, now);
    // After a failed query the cells are not grouped: rows stays empty and error holds the reason.
    return {cells.ok() ? groups(cells.rows) : QList<HistoryQueries::ChildGroups>{}, cells.error,
            cells.notTeacher};
}

ClassTable::Rows ClassTable::readRows(const SchoolSettings& settings) {
    const ServerQueries::Result<ServerQueries::ClassAnswer> answers =
        ServerQueries::classAnswers(settings);
    Rows result{{}, answers.error, answers.notTeacher};
    result.rows.reserve(answers.rows.size());
    for (const ServerQueries::ClassAnswer& a : answers.rows) result.rows << a.answer;
    // The query orders by child first, so the answers of different children must be merged into
    // one time line here. Being stable, the sort keeps the query's order for equal times.
    std::stable_sort(
        result.rows.begin(), result.rows.end(),
        [](const HistoryRow& a, const HistoryRow& b) { return a.shownAt < b.shownAt; });
    return result;
}

QList<HistoryQueries::ChildGroups> ClassTable::groups(
    const QList<ServerQueries::ClassCell>& cells) {
    const QList<SkillGroup> all = SkillGroups::all();
    QList<HistoryQueries::ChildGroups> table;
    QHash<QString, qsizetype> byKey;
    for (const ServerQueries::ClassCell& cell : cells) {
        const QString key = ChildName::key(cell.child);
        auto at = byKey.constFind(key);
        if (at == byKey.constEnd()) {
            // The first spelling met becomes the name shown. Every group starts at zero, so a
            // child has a full row even where she never practised.
            HistoryQueries::ChildGroups child{cell.child.trimmed(), {}};
            for (const SkillGroup g : all) child.groups.append({g, 0, 0, 0});
            table << child;
            // The hash keeps an index, not a pointer, because the list may move its rows as it
            // grows. Sorting has to wait until all cells are added, since it makes these indexes
            // stale.
            at = byKey.insert(key, table.size() - 1);
        }
        const std::optional<Skill> skill = Skill::fromKey(cell.skill);
        if (!skill) continue;  // a skill of a newer game
        // The child's groups were appended in the order of `all`, so an index in one fits the
        // other. Skills of one group add up: cells with 4 and 6 answers give 10.
        HistoryQueries::GroupFigures& g = table[*at].groups[all.indexOf(skill->group())];
        g.answers += cell.answers;
        g.recentAnswers += cell.recentAnswers;
        g.recentRight += cell.recentCorrect;
    }
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return a.child.compare(b.child, Qt::CaseInsensitive) < 0;
    });
    return table;
}

QString ClassTable::fallbackText(const QString& error) {
    return QStringLiteral(
               "De schoolserver is niet bereikbaar: hier staan alleen de kinderen van deze "
               "computer. (%1)")
        .arg(error);
}

QString ClassTable::thisComputerText() {
    return QStringLiteral(
        "Alleen de kinderen van deze computer: de hele klas staat op de schoolserver en is "
        "alleen met de login van de leerkracht te zien.");
}

QString ClassTable::fallbackText(const Table& table) {
    return table.notTeacher ? thisComputerText() : fallbackText(table.error);
}

QString ClassTable::serverText(const SchoolSettings& settings) {
    return QStringLiteral("Alle kinderen van %1, van alle computers (schoolserver).")
        .arg(settings.className);
}
