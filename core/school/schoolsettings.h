#pragma once

#include <QString>
#include <QStringList>

// Where a school's server is, set by the school's administrator for the whole computer in
// /etc/xdg/Kwaffels/Kwaffels.conf (group [school]); XDG_CONFIG_DIRS moves the folder. A child
// never sees or changes these. The password itself is never here, only the file holding it.
struct SchoolSettings {
    QString host;   // a name, an address, or a folder holding the server's Unix socket
    int port = -1;  // -1: the server's default
    QString database;
    QString user;
    QString passwordFile;
    QString school;
    QString className;  // "class" in the file

    // The settings of this computer; empty when there is no file or no [school] group.
    static SchoolSettings load();
    // The file load() reads (for messages to the administrator).
    static QString filePath();

    // A server is set when the group names a host; the game then sends its answers.
    bool serverSet() const { return !host.isEmpty(); }
    // The keys that must be filled in but are empty, as named in the file.
    QStringList missingKeys() const;
    // In Dutch, for the administrator: which keys are missing and in which file; empty if none.
    QString missingMessage() const;
};
