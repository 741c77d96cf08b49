#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/practice/skill.h"

// The teacher's class during the lesson, from today's answers: who is playing, how each child
// does today, and who is stuck. Pure: the answers come from the server or a test.
class ClassToday {
public:
    struct Answer {
        QString child;
        QDateTime answeredAt;
        bool right = false;
        QString skill;  // Skill::key(); a key this game does not know belongs to no group
        friend bool operator==(const Answer&, const Answer&) = default;
    };
    // Three or more wrong in a row in one group, the last of them within StuckMinutes.
    struct Stuck {
        SkillGroup group = SkillGroup::MulDivSmall;
        int wrongInARow = 0;
        friend bool operator==(const Stuck&, const Stuck&) = default;
    };
    struct Child {
        QString name;
        bool playingNow = false;  // an answer within PlayingSeconds
        int answersToday = 0;
        int rightToday = 0;
        QList<bool> lastVerdicts;  // today's last LastVerdicts, oldest first; true: right
        std::optional<Stuck> stuck;
        QDateTime lastAnswer;  // invalid: none today
        // Her answers of the last StuckMinutes when the table was read: all that can still
        // make her stuck as the clock runs on without new answers.
        QList<Answer> recent;

        // Rounded percent right today; nothing without answers.
        std::optional<int> percentRight() const;
        friend bool operator==(const Child&, const Child&) = default;
    };

    static constexpr int PlayingSeconds = 120;
    static constexpr int StuckMinutes = 10;
    static constexpr int StuckWrong = 3;
    static constexpr int LastVerdicts = 10;
    // Computers' clocks differ a little from the teacher's: an answer this far ahead still
    // counts as now.
    static constexpr int ClockSlackSeconds = 120;

    // "Loopt vast": within the child's answers of the last StuckMinutes before `now`, in each
    // skill group the wrong answers since her last right one in that group. Other groups in
    // between do not break the row (op maat mixes groups); a right answer in the group does.
    // The group with the longest row, the latest on a tie; nothing below StuckWrong.
    static std::optional<Stuck> stuck(QList<Answer> answersOfOneChild, const QDateTime& now);

    // One row per child: those named (the class's children) and any other child with answers,
    // names merged regardless of case and spacing. Sorted so that who needs the teacher comes
    // first: stuck (the longest row first); then playing now; then the rest who answered today;
    // then who did not. Within each, the lowest share right today first, then by name.
    static QList<Child> build(const QStringList& children, const QList<Answer>& answers,
                              const QDateTime& now);
    // The same table later, at `now`, with no answer since it was read: who played stops
    // playing PlayingSeconds after her last answer, a row of wrong answers ages out of the last
    // StuckMinutes, and the order follows: who plays and who is stuck, and the order, are
    // then what build() finds at `now` from the same answers.
    static QList<Child> at(QList<Child> table, const QDateTime& now);

    // "loopt vast: kommagetallen"
    static QString stuckText(const Stuck& stuck);
    // What a screen reader says for the child's row.
    static QString description(const Child& child);
    // For one verdict mark.
    static QString verdictText(bool right);
};
