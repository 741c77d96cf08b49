#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/practice/practicefocus.h"

// What the school's server does for a class during the lesson: it keeps the focus a teacher set
// for op maat. (Version 4 also announced every new answer on a channel of the class; version 5
// takes that out again, see ServerSafeguards, and the teacher's table asks instead.)
//
// The focus of a class (kwaffels.class_focus): a teacher may set and clear it for the classes
// she is granted only; a computer reads its school's focus through kwaffels.focus_of, and
// nothing else of it.
class ServerLive {
public:
    // The schema's steps from version 3: announcing (taken out again by version 5), then the
    // focus, which needs the logins' grants.
    static const QStringList& migration();
    static const QStringList& announcing();
    static const QStringList& focusTable();

    struct Focus {
        std::optional<PracticeFocus> focus;  // an empty one when the class has none
        QString error;                       // in Dutch; empty when read or written
        bool ok() const { return error.isEmpty(); }
    };
    // The class's focus as the login may see it (a computer of the school, a teacher of the
    // class). A focus of groups this game does not know reads as none.
    static Focus read(QSqlDatabase db, const QString& school, const QString& className);
    // The same over libpq (a ServerConnection of Link::Libpq).
    static Focus read(class ServerConnection& connection, const QString& school,
                      const QString& className);
    // Sets the focus (no groups: clears it). The server refuses a login not granted the class.
    static Focus write(QSqlDatabase db, const QString& school, const QString& className,
                       const PracticeFocus& focus);
};
