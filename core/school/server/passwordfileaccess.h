#pragma once

#include <QString>
#include <optional>

// Who may read a password file, from its owner, group and mode, and how this process (its
// effective user) reads it: for messages that name the fault and the command that mends it.
class PasswordFileAccess {
public:
    enum class ReadsAs {
        Root,   // reads any file: says nothing about anyone else
        Owner,  // the file's owner
        Group,  // a member of the file's group, as the children of a computer are
        Other,  // none of these
    };

    QString path;
    QString owner;      // user name, or its number when it has none
    QString group;      // group name, or its number
    unsigned mode = 0;  // the permission bits
    ReadsAs readsAs = ReadsAs::Other;

    // The file itself (a link is not followed); nothing when it cannot be looked at.
    static std::optional<PasswordFileAccess> of(const QString& path);

    bool groupMayRead() const { return mode & 040; }
    // "0640"
    QString modeText() const;
    // "van gebruiker root en groep root, modus 0640"
    QString describe() const;

    // Empty when this process reads the file as a member of its group, as the children of a
    // computer do; else, in Dutch, that a check run now says nothing about the children and
    // how to check as one of them.
    QString childrenNote() const;

    // The name of this process's effective user.
    static QString currentUser();
    // A group of this process's user that a computer's children may share: her primary group
    // unless it is her own private group, else a supplementary group of an account (from 1000)
    // or "users"; empty when she has none of these.
    static QString sharedGroupOfCurrentUser();
};
