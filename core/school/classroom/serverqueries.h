#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/history/historyrow.h"
#include "core/school/server/schoolsettings.h"

// What the teacher reads from the school's server: the whole class, from every computer, and
// only the rows of this school. The server itself lets a teacher's login read her granted
// classes only. The functions block on the network: call them from a thread
// of their own (runAside), never from the screen's thread.
class ServerQueries {
public:
    // One child's answers in one skill (the game groups the skills for the table).
    struct ClassCell {
        QString child;
        QString skill;
        int answers = 0;
        int correct = 0;
        int recentAnswers = 0;  // in the RecentDays before `now`
        int recentCorrect = 0;
        QDateTime lastAnswer;
    };
    // One answer with the computer it was given on.
    struct ClassAnswer {
        HistoryRow answer;
        QString computer;
    };
    template <typename T>
    struct Result {
        QList<T> rows;
        QString error;  // in Dutch; empty when read
        // The login of the settings is no teacher's of this class (a pupil's computer).
        bool notTeacher = false;
        bool ok() const { return error.isEmpty(); }
    };

    static constexpr int RecentDays = 30;

    // Per child and skill, ordered by child and skill.
    static Result<ClassCell> classTable(QSqlDatabase db, const QString& school,
                                        const QString& className, const QDateTime& now);
    // Every answer of the class, by child and time: the rows of the CSV export.
    static Result<ClassAnswer> classAnswers(QSqlDatabase db, const QString& school,
                                            const QString& className);

    // The same on a connection of their own, for this computer's school and class: only with
    // the login of a teacher granted the class, or the owner's.
    static Result<ClassCell> classTable(const SchoolSettings& settings, const QDateTime& now);
    static Result<ClassAnswer> classAnswers(const SchoolSettings& settings);
};
