#include "core/school/classroom/classtable.h"

#include <QHash>
#include <algorithm>
#include <numeric>

#include "core/base/childname.h"
#include "core/practice/skill.h"

ClassTable::Table ClassTable::read(const SchoolSettings& settings, const QDateTime& now) {
    const ServerQueries::Result<ServerQueries::ClassCell> cells =
        ServerQueries::classTable(settings, now);
    return {cells.ok() ? groups(cells.rows) : QList<HistoryQueries::ChildGroups>{}, cells.error,
            cells.notTeacher};
}

ClassTable::Rows ClassTable::readRows(const SchoolSettings& settings) {
    const ServerQueries::Result<ServerQueries::ClassAnswer> answers =
        ServerQueries::classAnswers(settings);
    Rows result{{}, {}, answers.error, answers.notTeacher};
    QList<qsizetype> order(answers.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return answers.rows[a].answer.shownAt < answers.rows[b].answer.shownAt;
    });
    result.rows.reserve(order.size());
    result.senders.reserve(order.size());
    for (const qsizetype i : order) {
        result.rows << answers.rows[i].answer;
        result.senders << QStringList{answers.rows[i].computer, answers.rows[i].sentBy};
    }
    return result;
}

QStringList ClassTable::senderColumns() {
    return {QStringLiteral("computer"), QStringLiteral("verstuurd door")};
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
            HistoryQueries::ChildGroups child{cell.child.trimmed(), {}};
            for (const SkillGroup g : all) child.groups.append({g, 0, 0, 0});
            table << child;
            at = byKey.insert(key, table.size() - 1);
        }
        const std::optional<Skill> skill = Skill::fromKey(cell.skill);
        if (!skill) continue;  // a skill of a newer game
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
