#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/practice/practicefocus.h"

// What the school's server does for a class during the lesson: it announces every new answer
// to whoever listens for the class, and keeps the focus a teacher set for op maat.
//
// An answer is announced on the class's channel (channel()), a hash of school and class, with
// an empty payload: LISTEN is open to every login on the server, so a channel tells neither
// names nor answers, and the listening teacher reads the answers with her own rights.
//
// The focus of a class (kwaffels.class_focus): a teacher may set and clear it for the classes
// she is granted only; a computer reads its school's focus through kwaffels.focus_of, and
// nothing else of it.
class ServerLive {
public:
    // The schema's steps from the version before: announcing, then the focus, which needs the
    // logins' grants.
    static const QStringList& migration();
    static const QStringList& announcing();
    static const QStringList& focusTable();

    static QString channel(const QString& school, const QString& className);

    struct Focus {
        std::optional<PracticeFocus> focus;  // an empty one when the class has none
        QString error;                       // in Dutch; empty when read or written
        bool ok() const { return error.isEmpty(); }
    };
    // The class's focus as the login may see it (a computer of the school, a teacher of the
    // class). A focus of groups this game does not know reads as none.
    static Focus read(QSqlDatabase db, const QString& school, const QString& className);
    // Sets the focus (no groups: clears it). The server refuses a login not granted the class.
    static Focus write(QSqlDatabase db, const QString& school, const QString& className,
                       const PracticeFocus& focus);
};
