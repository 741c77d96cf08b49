#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/history/historyrow.h"
#include "core/practice/mistake.h"
#include "core/practice/skill.h"

class Clock;
class HistoryDatabase;

// The figures of the progress screen and the report, read from the history. Children are
// named as typed (case and spacing do not matter). "Recent" is the last 30 days by the clock,
// today included. An unavailable history reads as an empty one.
class HistoryQueries {
public:
    static constexpr int RecentDays = 30;

    enum class Span { Recent, AllTime };
    enum class Step { Day, Week };  // a week starts on Monday
    // How a skill group goes: the colour of its bar.
    enum class Standing { NotYet, Practise, Almost, Good };

    struct Child {
        QString name;  // as first typed
        int answers = 0;
        QDate lastDay;  // invalid without answers
    };

    struct GroupFigures {
        SkillGroup group = SkillGroup::MulDivSmall;
        int answers = 0;  // all time
        int recentAnswers = 0;
        int recentRight = 0;
        double recentShare() const;  // 0 to 1; 0 without recent answers
        Standing standing() const;
        // For screen readers and the report: "Kommagetallen: 18 van de 24 goed".
        QString description() const;
    };

    struct Period {
        QDate start;  // the day, or the Monday of the week
        int answers = 0;
        int right = 0;
        double share() const;  // 0 to 1; 0 without answers
    };

    struct MistakeFigures {
        Mistake mistake = Mistake::Other;
        int count = 0;
        HistoryRow example;  // the latest wrong answer of this kind
        // What the child chose never makes a sum with the numbers, so it is never written as
        // one: the exercise with its question marks and both choices beside it.
        QString openSum() const;     // "45,6 ? ? = 4,56"
        QString chosenPair() const;  // "x 10"
        QString rightSum() const;    // "45,6 x 0,1 = 4,56"
        QString rightPair() const;   // "x 0,1"
        // "45,6 ? ? = 4,56: jij koos x 10, goed is x 0,1", said to the child; for a report
        // that her teacher or parents read, `chooser` is her name ("Noor koos").
        QString choices(const QString& chooser = QStringLiteral("jij")) const;
    };

    struct ChildGroups {
        QString child;
        QList<GroupFigures> groups;  // in SkillGroups::all() order
    };

    HistoryQueries(HistoryDatabase& database, const Clock& clock);

    // Every child in the history, by name.
    QList<Child> children() const;
    // Every skill group, in SkillGroups::all() order, also those not practised yet.
    QList<GroupFigures> groups(const QString& child) const;
    // Every day or week of the span, oldest first, empty ones included; all time starts at the
    // child's first answer.
    QList<Period> timeline(const QString& child, Span span, Step step) const;
    // The most frequent kinds of wrong answers, most frequent first.
    QList<MistakeFigures> topMistakes(const QString& child, int count = 3,
                                      Span span = Span::Recent) const;
    // The teacher's table: every child with every group.
    QList<ChildGroups> teacherTable() const;

    static QString standingText(Standing standing);  // "gaat goed", "gaat redelijk", ...
    // The first day that counts as recent.
    QDate recentStart() const;

private:
    HistoryDatabase& database_;
    const Clock& clock_;
};
