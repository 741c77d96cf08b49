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

        // Rounded percent right today; nothing without answers.
        std::optional<int> percentRight() const;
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

    // "loopt vast: kommagetallen"
    static QString stuckText(const Stuck& stuck);
    // What a screen reader says for the child's row.
    static QString description(const Child& child);
    // For one verdict mark.
    static QString verdictText(bool right);
};
