#pragma once

#include <QSqlDatabase>
#include <QString>

// The tables of the history and the way from older versions to this one. Both run inside the
// caller's write transaction; PRAGMA user_version holds the version.
//
// Version 3:
//   child(id, name, name_key UNIQUE)
//   series(id, uuid UNIQUE, child_id -> child, started_at, mode 1..4, length)
//   answer(id, uuid UNIQUE, series_id -> series, child_id -> child, shown_at, day, taken_ms,
//          first_number, result, drawn_operation, drawn_number, chosen_operation,
//          chosen_number, correct, reading, points, skill, mistake)
//   child_rating(child_id -> child, theta, answers)
//   skill_rating(skill, beta, answers)
//   sync_mark(target, answer_id)
//   sync_refused(target, answer_id -> answer, reason, refused_at)
// Times are milliseconds since 1970 (UTC); day is the local date the exercise was shown
// (yyyy-MM-dd); numbers are their exact text as shown ("4,56"). Deleting a child deletes all
// of its rows.
namespace HistorySchema {

constexpr int Version = 3;

// The tables of this version, in an empty database.
bool create(QSqlDatabase& db, QString* error);

// From version `from` (1 up) to this one. Needs foreign keys off: tables are rebuilt.
bool migrate(QSqlDatabase& db, int from, QString* error);

}  // namespace HistorySchema
