#pragma once

#include <QSqlDatabase>
#include <QString>

// The children on the school's server matched as the local history matches them: by
// ChildName::key, so "Noor" and "noor" of one class are one child on both sides. A
// step of bringing the server to a new version, inside its transaction: every child gets its
// key, and children of one class whose names differ only so are merged into the oldest, with
// every row that points at them.
namespace ServerChildKeys {

bool fill(QSqlDatabase db, QString* error);

}  // namespace ServerChildKeys
