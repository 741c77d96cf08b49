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
    // libpq's sslmode and sslrootcert. Over the network (a host name or address) an empty mode
    // means verify-full; a Unix socket folder needs none. A weaker mode counts only when
    // written out.
    QString sslMode;      // "sslmode" in the file
    QString sslRootCert;  // "sslRootCert": the CA that signed the server's certificate
    // "channelBinding": with an encrypted connection "require" unless written otherwise, so a
    // password is only given to the server holding the certificate's key (needs the server's
    // password_encryption = scram-sha-256).
    QString channelBinding;
    // "keepConnectionSeconds": how long a pupil's computer keeps its connection after its last
    // answer; -1 (not written): the game's own minute. 0 closes it after every round, as a
    // pooler in session mode (PgBouncer's pool_mode = session) needs.
    int keepConnectionSeconds = -1;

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

    bool overSocket() const { return host.startsWith(u'/'); }
    // The mode libpq gets: as written, or verify-full over the network; empty over a socket
    // when nothing is written.
    QString effectiveSslMode() const;
    // libpq's channel_binding for this mode; empty to leave libpq's default.
    QString effectiveChannelBinding() const;
    // A value of sslmode, sslRootCert or channelBinding libpq would not take, in Dutch; empty
    // when all are usable.
    QString tlsProblem() const;
    // Whether the settings let names and answers go unencrypted, or to a server whose
    // certificate is not checked against its name: the warning, or empty.
    QString tlsWarning() const;
};
