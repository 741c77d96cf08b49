#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <utility>

#include "core/school/server/schoolsettings.h"

// A private PostgreSQL server for one test program, through pgcluster.sh: in a temporary
// folder, on a Unix socket there (and with tls also on 127.0.0.1 at a free port, ssl = on with
// a certificate of a CA of its own), run as an ordinary user, with password authentication.
// It is stopped by its PID when this object goes, and by a watchdog should the test program
// die first.
class PgCluster {
public:
    explicit PgCluster(bool tls = false);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // False where the server programs are not installed: the test is skipped, with skipReason().
    bool available() const { return available_; }
    const QString& skipReason() const { return skipReason_; }
    // Starts (and on first use creates) the cluster. False with error().
    bool start();
    // Stops the server; start() brings it back with what it held.
    bool stop();
    bool running() const { return running_; }
    const QString& error() const { return error_; }

    QString socketFolder() const { return dir_.filePath(QStringLiteral("socket")); }
    QString passwordFile() const { return dir_.filePath(QStringLiteral("password")); }
    QString password() const;
    QString user() const { return QStringLiteral("kwaffels"); }
    QString database() const { return QStringLiteral("kwaffels"); }
    int port() const;
    // With tls: the CA that signed the server's certificate, and one that signed nothing.
    QString caFile() const { return dir_.filePath(QStringLiteral("tls/ca.crt")); }
    QString otherCaFile() const { return dir_.filePath(QStringLiteral("tls/other-ca.crt")); }
    // Turns the server's TLS on or off, as its administrator would (ssl in postgresql.conf).
    // Empty when done.
    QString setSsl(bool on) const;
    QString folder() const { return dir_.path(); }

    // Settings pointing at this server for a school and class, with the login of a pupil's
    // computer granted that school (made on first use; the schema must be installed).
    SchoolSettings settings(const QString& school = QStringLiteral("De Regenboog"),
                            const QString& className = QStringLiteral("groep 6")) const;
    // The same with the login of the class's teacher, granted that class.
    SchoolSettings teacherSettings(const QString& school = QStringLiteral("De Regenboog"),
                                   const QString& className = QStringLiteral("groep 6")) const;
    // The same with the database owner's login (the administrator's).
    SchoolSettings ownerSettings(const QString& school = QStringLiteral("De Regenboog"),
                                 const QString& className = QStringLiteral("groep 6")) const;
    // A login in `group` (kwaffels_computer or kwaffels_teacher) with a password file of its
    // own, made by the owner as the administrator would. Empty when made or there already.
    QString addLogin(const QString& login, const QString& group) const;
    QString passwordFileOf(const QString& login) const;
    // The grant of the administrator's --grant, as the owner. Empty when granted.
    QString grant(const QString& login, const QString& school,
                  const QString& className = QString()) const;
    // A connection of the test's own, as the server's user (for reading back and tampering).
    QSqlDatabase connect(const QString& name) const;
    // The first column of the first row of `sql` with `values` bound, read on the connection
    // named "test"; -1 when it cannot be read.
    qint64 scalar(const QString& sql, const QVariantList& values = {}) const;
    // A PgBouncer of its own in front of the server, in pool mode `mode` (session or
    // transaction), knowing the logins made so far. Empty when it runs; *missing set where
    // pgbouncer is not installed.
    QString startBouncer(const QString& mode, bool* missing = nullptr);
    // The same settings, through the PgBouncer.
    SchoolSettings throughBouncer(SchoolSettings settings) const;
    // The game's tables put on the running server, as the school's administrator would: an
    // empty text when they are there, else what went wrong.
    QString installSchema() const;
    // The answers of a school on the server, and how many distinct ids among them; -1 and -1
    // when they cannot be read.
    std::pair<qint64, qint64> answersOf(const QString& school) const;

private:
    bool run(const QStringList& arguments, QString* output = nullptr) const;
    // Runs one statement as the cluster's superuser; empty when done.
    QString asSuperuser(const QString& sql) const;
    SchoolSettings loginSettings(const QString& login, const QString& school,
                                 const QString& className) const;

    QTemporaryDir dir_;
    bool tls_ = false;
    bool available_ = false;
    bool running_ = false;
    bool bouncer_ = false;
    QString skipReason_;
    QString error_;
};

// In a test function: skips without the server programs, fails when the server is not up.
#define KWAFFELS_REQUIRE_SERVER(cluster)                                       \
    do {                                                                       \
        if (!(cluster).available()) QSKIP(qPrintable((cluster).skipReason())); \
        QVERIFY2((cluster).running(), qPrintable((cluster).error()));          \
    } while (false)
