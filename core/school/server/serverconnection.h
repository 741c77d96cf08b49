#pragma once

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "core/school/server/schoolsettings.h"
#include "core/school/server/serverwatchdog.h"

// One connection to the school's PostgreSQL server, for the thread that makes it (a Qt SQL
// connection belongs to one thread). Every failure is told in Dutch for the administrator; the
// password is read from its file at each opening and never appears in a message.
class ServerConnection {
public:
    enum class Problem {
        None,
        Settings,       // the [school] group is missing or incomplete
        PasswordFile,   // missing, unreadable, a link, or readable by anyone
        Driver,         // the PostgreSQL driver for Qt is not installed
        UnknownHost,    // the host name is not found
        NoAnswer,       // nothing answers at host and port
        Full,           // the server (or its pooler) takes no more connections now
        WrongPassword,  // the server refuses user and password
        Refused,        // the server refuses this computer, database or user otherwise
        Certificate,    // the server's certificate or the CA to check it does not hold
        NotEncrypted,   // the settings ask for TLS and the server offers none
        Lost,           // the connection broke while in use
        TimedOut,       // a call got no answer in time and was broken off
        Other,
    };

    // How long a connection attempt may take; libpq takes no less than 2 s.
    static constexpr int ConnectTimeoutSeconds = 3;
    // Nothing the game asks of the server takes longer; the server breaks off a statement then.
    static constexpr int StatementTimeoutMs = 20000;
    // How long a call may wait for the server before this side breaks it off (see
    // ServerWatchdog): for a server that stopped, or a link that passes nothing any more.
    static constexpr int CallTimeoutMs = 30000;

    // Around every call to the server, on the calling thread: the call is broken off when the
    // server leaves it unanswered for the connection's call timeout, or when its deadline
    // passes first. A call broken off fails as on a broken connection.
    class Call {
    public:
        explicit Call(ServerConnection& connection);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        ServerConnection& connection_;
    };

    explicit ServerConnection(SchoolSettings settings);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects when not yet connected. False with problem() and message() set.
    bool open();
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;

    // For tests: a shorter wait than CallTimeoutMs.
    void setCallTimeoutMs(int ms) { callTimeoutMs_ = ms; }
    // No call lasts past this moment (the sending thread's last round at the end of a run).
    void setDeadline(QDeadlineTimer deadline) { deadline_ = deadline; }
    const SchoolSettings& settings() const { return settings_; }

    Problem problem() const { return problem_; }
    // Whether the last call was broken off for want of an answer.
    bool brokenOff() const { return watchdog_ && watchdog_->fired(); }
    const QString& message() const { return message_; }

    // Whether the open connection is encrypted, and how, in a Dutch sentence; over a socket
    // that it stays on this computer.
    QString encryptionText();

    // Records a failed statement: a broken connection is closed, so the next open() connects
    // afresh. Returns the message.
    QString failed(const QString& what, const QString& serverText);

private:
    void fail(Problem problem, const QString& message);
    void classifyOpenError(const QString& serverText);
    int socket() const;

    SchoolSettings settings_;
    QString name_;
    Problem problem_ = Problem::None;
    QString message_;
    int callTimeoutMs_ = CallTimeoutMs;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
    std::unique_ptr<ServerWatchdog> watchdog_;  // made with the first call
};
