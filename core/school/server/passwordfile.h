#pragma once

#include <QString>

// The school server's password, from the file the administrator named. The file must be a
// plain file (no symbolic link, device or pipe) that others than its owner and group cannot
// read: a password anyone on the computer can read is refused, not used. The password is
// never logged or shown; errors name the file only.
class PasswordFile {
public:
    // A password file is a line of text; anything bigger is not one.
    static constexpr qint64 MaximumSize = 1024;

    struct Result {
        QString password;  // empty on error
        QString error;     // in Dutch, for the administrator; empty when read
        bool ok() const { return error.isEmpty(); }
    };

    // The first line of the file, without its line end.
    static Result read(const QString& path);
};
