#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The administrator's grants on the school's server (kwaffels.access): which computer login
// may add answers for which school, which teacher login may read which class. Only the
// database owner changes them; login names go to the server as bound values only. Every
// outcome is told in Dutch.
class ServerGrants {
public:
    struct Grant {
        QString login;
        QString school;
        QString className;  // empty for a computer's grant
        QDateTime grantedAt;
    };
    struct Outcome {
        QString done;   // what was changed, for the administrator
        QString error;  // what is wrong; empty when done
        bool ok() const { return error.isEmpty(); }
    };

    // What the connection's own login may do.
    struct Access {
        QString login;
        bool owner = false;
        bool teacher = false;   // member of kwaffels_teacher
        bool computer = false;  // member of kwaffels_computer
        QList<Grant> grants;    // its own
        QString error;          // when it could not be read
        bool mayAdd(const QString& school) const;
        bool mayRead(const QString& school, const QString& className) const;
        QStringList schools() const;  // of its computer grants
        // The classes of its teacher grants: "groep 6" van school "De Regenboog", ...
        QString classesText() const;
        // Whether a grant matches the school and class but for capitals or blanks (a typo in
        // the settings that the server takes literally).
        bool nearlyMayRead(const QString& school, const QString& className) const;
        bool nearlyMayAdd(const QString& school) const;
    };
    static Access accessOf(QSqlDatabase db);

    // Without a class: a computer login (member of kwaffels_computer) adds for that school
    // only, instead of any school granted before. With one: a teacher login (member of
    // kwaffels_teacher) may also read that class.
    static Outcome grant(QSqlDatabase db, const QString& login, const QString& school,
                         const QString& className);
    static Outcome revoke(QSqlDatabase db, const QString& login);
    static QList<Grant> list(QSqlDatabase db, QString* error);

    // A login in one of the two group roles (or both), granted or not.
    struct Member {
        QString login;
        bool computer = false;
        bool teacher = false;
    };
    static QList<Member> members(QSqlDatabase db, QString* error);
    // What --grants tells: every member of the two group roles with its grants ("nog geen
    // toegang" without), then any grant of a login that is no member (any more), by login.
    static QString listing(const QList<Member>& members, const QList<Grant>& grants);

    // Empty when the connection's login owns the game's tables, else why it may not grant.
    static QString ownerProblem(QSqlDatabase db);
};
