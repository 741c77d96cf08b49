#pragma once

#include <QLoggingCategory>

// The program's log, by part, so an administrator can choose what to see with QT_LOGGING_RULES
// (for example "kwaffels.school.*.debug=true"). Lines an administrator is pointed to are Dutch.
Q_DECLARE_LOGGING_CATEGORY(lcServer)     // kwaffels.school.server: the link, the schema, roles
Q_DECLARE_LOGGING_CATEGORY(lcSync)       // kwaffels.school.sync: a pupil's computer sending
Q_DECLARE_LOGGING_CATEGORY(lcClassroom)  // kwaffels.school.classroom: the teacher's class
Q_DECLARE_LOGGING_CATEGORY(lcHistory)    // kwaffels.history: the answers kept on this computer
Q_DECLARE_LOGGING_CATEGORY(lcScores)     // kwaffels.scores: the top 10
Q_DECLARE_LOGGING_CATEGORY(lcGame)       // kwaffels.game: start-up and the rest
