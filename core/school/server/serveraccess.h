#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Who may do what on the school's server, enforced by PostgreSQL itself: the group roles
// kwaffels_computer (a pupil's computer: only adds, for the school it is granted) and
// kwaffels_teacher (reads the classes she is granted, may erase one child of them), the grants
// table kwaffels.access keyed on the login's name, and row-level security on every table with
// children's data. The database owner alone may do everything.
class ServerAccess {
public:
    static inline const QString ComputerRole = QStringLiteral("kwaffels_computer");
    static inline const QString TeacherRole = QStringLiteral("kwaffels_teacher");

    // The statements that bring a server of schema version 1 to version 2; every row stays.
    static const QStringList& migration();
    // Empty when the two group roles are there, or when the connection's login may make them
    // (it does at migration()); else, in Dutch, the commands that make them on the server.
    static QString missingRoles(QSqlDatabase db);
};
