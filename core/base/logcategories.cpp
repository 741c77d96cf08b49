/*
 * Defines the category objects that the header declares; the dotted names are what patterns in
 * QT_LOGGING_RULES match.
 */
#include "core/base/logcategories.h"

Q_LOGGING_CATEGORY(lcServer, "kwaffels.school.server")
Q_LOGGING_CATEGORY(lcSync, "kwaffels.school.sync")
Q_LOGGING_CATEGORY(lcClassroom, "kwaffels.school.classroom")
Q_LOGGING_CATEGORY(lcHistory, "kwaffels.history")
Q_LOGGING_CATEGORY(lcScores, "kwaffels.scores")
Q_LOGGING_CATEGORY(lcGame, "kwaffels.game")
