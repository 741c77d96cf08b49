#pragma once

#include <QDate>
#include <QTextStream>
#include <optional>

#include "core/school/server/schoolsettings.h"
#include "core/school/sync/computeridentity.h"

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
    // kwaffels --grant, --revoke and --grants: the owner's login only.
    int grant(const QString& login, const QString& school, const QString& className);
    int revoke(const QString& login);
    int grants();
    // kwaffels --keep-years and --apply-retention: the owner's login only.
    int keepYears(int years);
    int applyRetention();
    // kwaffels --forget-child: the child of the settings' class and all her answers, on the
    // server (a teacher's or the owner's login) and in this computer's history.
    int forgetChild(const QString& name, const QString& historyFolder);
    // kwaffels --focus GROUPS [--until DATE]: what the settings' class practises op maat, with
    // the teacher's login; "alles" clears it. Without a date it holds for a week from `today`.
    int focus(const QString& groups, const QString& until, const QDate& today);
    // kwaffels --export FILE --from-server: the class of the settings, with a teacher's login.
    int exportClass(const QString& file);

private:
    int fail(const QString& message);
    void tellSetAside(int count);
    // Connects as the owner of a server of this version; the exit code on failure.
    std::optional<int> connectAsOwner(class ServerConnection& connection);

    SchoolSettings settings_;
    QTextStream& out_;
    QTextStream& err_;
};
