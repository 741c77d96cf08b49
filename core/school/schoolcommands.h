#pragma once

#include <QTextStream>

#include "core/school/computeridentity.h"
#include "core/school/schoolsettings.h"

class SyncSource;

// The school administrator's commands, without a display: each says in Dutch what it did or
// what is wrong, and returns the process's exit code (0 done, 1 not done).
class SchoolCommands {
public:
    static constexpr int Done = 0;
    static constexpr int Failed = 1;

    SchoolCommands(SchoolSettings settings, QTextStream& out, QTextStream& err);

    // kwaffels --check-server: settings, password file, connection, schema; and the answers of
    // this computer's history (when given) that the server refused.
    int checkServer(SyncSource* source = nullptr);
    // kwaffels --init-server: creates the schema or brings it to this game's version.
    int initServer();
    // kwaffels --sync: sends everything the history holds that the server does not.
    int sync(SyncSource& source, const ComputerIdentity& computer);

private:
    int fail(const QString& message);
    void tellSetAside(int count);

    SchoolSettings settings_;
    QTextStream& out_;
    QTextStream& err_;
};
