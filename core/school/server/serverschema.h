#pragma once

#include <QSqlDatabase>
#include <QString>

// The tables on the school's server, in their own PostgreSQL schema "kwaffels": computers,
// children (per school and class), series and answers, one row per answer id. Its version is
// kept in kwaffels.schema_version; the game only sends to a server of its own version, and
// `kwaffels --init-server` creates or migrates it. Version 2 adds who may do what (see
// ServerAccess), version 4 the class during the lesson: announced answers and the teacher's
// focus (ServerLive), version 5 what a board's server needs: teachers' reads that stay small,
// answers by school year and their retention (ServerBoard).
class ServerSchema {
public:
    static constexpr int Version = 5;

    struct State {
        int version = 0;  // 0: not set up for Kwaffels
        QString error;    // in Dutch, for the administrator; empty when ready for this game
        bool ok() const { return error.isEmpty(); }
    };

    // Whether the server is ready for this game: UTF-8 text and the schema of Version.
    static State check(QSqlDatabase db);
    // Creates the schema or brings it to `target` (Version but in tests of the migrations), in
    // one transaction; a server of a newer version is left alone. Returns the version it holds
    // afterwards and any error.
    static State install(QSqlDatabase db, int target = Version);
};
