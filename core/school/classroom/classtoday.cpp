/*
 * Works out from a list of answers how each child is doing at a given moment. build() gathers the
 * answers per child, counts today's, keeps the recent ones and lets stuck() look for a row of
 * mistakes in them. at() takes such a table to a later moment by recomputing only what depends on
 * the clock. Both end in sortByNeed(), so the order always follows the fresh state. The text
 * functions put the outcome into Dutch.
 */
#include "core/school/classroom/classtoday.h"

#include <QHash>
#include <algorithm>
#include <tuple>

#include "core/base/childname.h"
#include "core/base/counted.h"

namespace {

bool earlier(const ClassToday::Answer& a, const ClassToday::Answer& b) {
    return a.answeredAt < b.answeredAt;
}

// 0: stuck, 1: playing, 2: answered today, 3: not today.
int need(const ClassToday::Child& c) {
    // The order of these tests matters: a stuck child ranks as stuck whether or not she is
    // playing.
    if (c.stuck) return 0;
    if (c.playingNow) return 1;
    return c.answersToday > 0 ? 2 : 3;
}

bool playing(const QDateTime& lastAnswer, const QDateTime& now) {
    // An invalid time means no answer today. There is no upper bound, so an answer slightly ahead
    // of `now` counts as playing. At 10:00:00 the oldest answer that still counts is from
    // 09:58:00.
    return lastAnswer.isValid() && lastAnswer >= now.addSecs(-ClassToday::PlayingSeconds);
}

void sortByNeed(QList<ClassToday::Child>& table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const ClassToday::Child& a, const ClassToday::Child& b) {
                         const auto key = [](const ClassToday::Child& c) {
                             // Tuples compare from left to right. The row length is negated so
                             // that 5 wrong (-5) comes before 3 wrong (-3). A child without a
                             // percentage gets 101, which places her after one with 100 percent.
                             return std::make_tuple(need(c), c.stuck ? -c.stuck->wrongInARow : 0,
                                                    c.percentRight().value_or(101));
                         };
                         const auto ka = key(a);
                         const auto kb = key(b);
                         if (ka != kb) return ka < kb;
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
}

}  // namespace

std::optional<int> ClassToday::Child::percentRight() const {
    if (answersToday <= 0) return std::nullopt;
    // Rounds to the nearest whole percent in integers, by adding half the divisor: 2 right of 3
    // gives (400 + 3) / 6 = 67. The check above prevents a division by zero.
    return (rightToday * 200 + answersToday) / (answersToday * 2);
}

std::optional<ClassToday::Stuck> ClassToday::stuck(QList<Answer> answers, const QDateTime& now) {
    // Counting a row needs the answers in time order, and callers may pass them in any order. The
    // list is taken by value, so theirs stays as it was.
    std::stable_sort(answers.begin(), answers.end(), earlier);
    const QDateTime from = now.addSecs(-StuckMinutes * 60);
    const QDateTime until = now.addSecs(ClockSlackSeconds);
    struct Row {
        int wrong = 0;
        QDateTime last;
    };
    QHash<int, Row> rows;
    for (const Answer& a : answers) {
        // Both bounds are inclusive. At 10:00:00 the window runs from 09:50:00 to 10:02:00.
        if (a.answeredAt < from || a.answeredAt > until) continue;
        const std::optional<Skill> skill = Skill::fromKey(a.skill);
        if (!skill) continue;
        Row& row = rows[static_cast<int>(skill->group())];
        // Wrong, wrong, right, wrong in one group leaves 1, since the right answer resets the
        // count. Answers in other groups have a counter of their own and do not touch this one.
        row.wrong = a.right ? 0 : row.wrong + 1;
        row.last = a.answeredAt;
    }
    std::optional<Stuck> found;
    QDateTime foundLast;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->wrong < StuckWrong) continue;
        // A hash has no fixed order, so the choice cannot rest on which group comes first: a
        // longer row wins, and for equal rows the one with the later last answer.
        if (found && (it->wrong < found->wrongInARow ||
                      (it->wrong == found->wrongInARow && it->last <= foundLast)))
            continue;
        found = Stuck{static_cast<SkillGroup>(it.key()), it->wrong};
        foundLast = it->last;
    }
    return found;
}

QList<ClassToday::Child> ClassToday::build(const QStringList& children,
                                           const QList<Answer>& answers, const QDateTime& now) {
    QList<Child> table;
    QList<QList<Answer>> ofChild;
    QHash<QString, qsizetype> byKey;
    // Finds the child's row or adds one, and gives its index. `table` and `ofChild` grow together,
    // so one index serves both.
    const auto rowOf = [&](const QString& name) {
        const QString key = ChildName::key(name);
        auto at = byKey.constFind(key);
        if (at == byKey.constEnd()) {
            table.append(Child{name.trimmed()});
            ofChild.append(QList<Answer>());
            at = byKey.insert(key, table.size() - 1);
        }
        return *at;
    };
    // The named children go first, so their spelling is the one shown and a child without answers
    // still gets a row.
    for (const QString& name : children) rowOf(name);
    for (const Answer& a : answers) ofChild[rowOf(a.child)].append(a);

    const QDate today = now.date();
    const QDateTime until = now.addSecs(ClockSlackSeconds);
    const QDateTime recentFrom = now.addSecs(-StuckMinutes * 60);
    for (qsizetype i = 0; i < table.size(); ++i) {
        QList<Answer>& own = ofChild[i];
        std::stable_sort(own.begin(), own.end(), earlier);
        Child& c = table[i];
        for (const Answer& a : own) {
            // Counts today's answers up to the clock slack. With the answers sorted, the last one
            // to pass also sets lastAnswer.
            if (a.answeredAt.date() != today || a.answeredAt > until) continue;
            ++c.answersToday;
            c.rightToday += a.right;
            c.lastVerdicts.append(a.right);
            c.lastAnswer = a.answeredAt;
        }
        c.playingNow = playing(c.lastAnswer, now);
        // This window is not tied to the date: at 00:05 it still holds answers from 23:56, which
        // can make a child stuck while answersToday is 0.
        for (const Answer& a : own)
            if (a.answeredAt >= recentFrom) c.recent.append(a);
        // Keeps the newest verdicts: of 14, the first 4 are dropped. The day's counts are not
        // affected.
        if (c.lastVerdicts.size() > LastVerdicts)
            c.lastVerdicts = c.lastVerdicts.mid(c.lastVerdicts.size() - LastVerdicts);
        c.stuck = stuck(c.recent, now);
    }
    sortByNeed(table);
    return table;
}

QList<ClassToday::Child> ClassToday::at(QList<Child> table, const QDateTime& now) {
    const QDateTime recentFrom = now.addSecs(-StuckMinutes * 60);
    for (Child& c : table) {
        c.playingNow = playing(c.lastAnswer, now);
        // Answers dropped here cannot return, so `now` should only move forward between calls on
        // the same table. Today's counts and verdicts are left as build() made them.
        c.recent.removeIf([&](const Answer& a) { return a.answeredAt < recentFrom; });
        c.stuck = stuck(c.recent, now);
    }
    sortByNeed(table);
    return table;
}

QString ClassToday::stuckText(const Stuck& stuck) {
    return QStringLiteral("loopt vast: %1").arg(SkillGroups::caption(stuck.group));
}

QString ClassToday::verdictText(bool right) {
    return right ? QStringLiteral("goed") : QStringLiteral("fout");
}

QString ClassToday::description(const Child& c) {
    QStringList parts{ChildName::shown(c.name)};
    if (c.stuck)
        parts << QStringLiteral("loopt vast bij %1: %2 keer achter elkaar fout")
                     .arg(SkillGroups::caption(c.stuck->group))
                     .arg(c.stuck->wrongInARow);
    parts << (c.playingNow ? QStringLiteral("speelt nu") : QStringLiteral("speelt nu niet"));
    if (c.answersToday == 0) {
        parts << QStringLiteral("vandaag nog geen antwoorden");
    } else {
        // Reached only with answers today, so percentRight() holds a value and may be
        // dereferenced.
        parts << QStringLiteral("vandaag %1, %2 procent goed")
                     .arg(Counted::of(c.answersToday, QStringLiteral("antwoord"),
                                      QStringLiteral("antwoorden")))
                     .arg(*c.percentRight());
        QStringList verdicts;
        for (const bool right : c.lastVerdicts) verdicts << verdictText(right);
        parts << QStringLiteral("laatste %1: %2")
                     .arg(c.lastVerdicts.size())
                     .arg(verdicts.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}
