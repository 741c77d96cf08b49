/*
 * Runs a private PostgreSQL server for tests by calling a script with subcommands, and hands out
 * logins, settings and connections for it. The script and this class meet in the temporary folder,
 * where the port, passwords, log and sockets are found by file name. The constructor checks for
 * the server programs and starts the server; the schema must then be installed before settings()
 * or teacherSettings() can grant anything. Helpers that return an error text use an empty string
 * for success, so a sequence of steps goes on only while the text is empty.
 */
#include "support/pgcluster.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include "core/school/server/serverconnection.h"
#include "core/school/server/servergrants.h"
#include "core/school/server/serverschema.h"

namespace {
const QString Script = QStringLiteral(KWAFFELS_PGCLUSTER_SCRIPT);
constexpr int StartTimeoutMs = 120000;
// The script's exit code for "not installed here", kept apart from a real failure so that a test
// can skip instead of fail.
constexpr int SkipExitCode = 77;
}  // namespace

PgCluster::PgCluster(bool tls) : tls_(tls) {
    QProcess check;
    check.start(Script, {QStringLiteral("check")});
    check.waitForFinished();
    // A crash or the skip code makes the cluster unavailable. Another non-zero code does not:
    // start() is still tried, and its failure ends up in error().
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() == SkipExitCode) {
        skipReason_ = QString::fromLocal8Bit(check.readAllStandardError()).trimmed();
        if (skipReason_.isEmpty()) skipReason_ = QStringLiteral("PostgreSQL is not installed");
        return;
    }
    available_ = true;
    start();
}

// Runs before dir_ is destroyed, so the script still finds the folder of the server it has to
// stop.
PgCluster::~PgCluster() { stop(); }

bool PgCluster::run(const QStringList& arguments, QString* output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Script, arguments);
    // After two minutes the script is killed and waited for again, so that no process is left
    // behind when the QProcess goes. The timeout text then replaces whatever the script had
    // printed.
    if (!process.waitForFinished(StartTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        if (output) *output = QStringLiteral("pgcluster.sh did not finish");
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgCluster::start() {
    // Returns true when already running and false when unavailable, so a repeated call never
    // starts a second server.
    if (!available_ || running_) return running_;
    QString output;
    // The folder is the same on each call, which is how a restart finds the earlier data. The PID
    // is that of the test program.
    QStringList arguments{QStringLiteral("start"), dir_.path(), QString::number(::getpid())};
    if (tls_) arguments << QStringLiteral("tls");
    if (!run(arguments, &output)) {
        error_ = QStringLiteral("the test server did not start: ") + output;
        return false;
    }
    running_ = true;
    return true;
}

QString PgCluster::startBouncer(const QString& mode, bool* missing) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Script,
                  {QStringLiteral("bouncer"), dir_.path(), mode, QString::number(::getpid())});
    process.waitForFinished(StartTimeoutMs);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // When pgbouncer is not installed, *missing is true and the returned text is not empty either,
    // so callers should look at *missing first.
    if (missing) *missing = process.exitCode() == SkipExitCode;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("pgbouncer did not start") : output;
    bouncer_ = true;
    return {};
}

SchoolSettings PgCluster::throughBouncer(SchoolSettings settings) const {
    // A host that is a folder path makes libpq use the Unix socket there. The port still matters,
    // as it is part of the socket's file name. The settings came by value, so the caller's own
    // keep pointing straight at the server.
    settings.host = dir_.filePath(QStringLiteral("bouncer/socket"));
    settings.port = 6432;
    return settings;
}

bool PgCluster::stop() {
    // The bouncer goes first because it stands in front of the server. Its result is not looked
    // at, so it cannot keep the server from being stopped.
    if (bouncer_) {
        run({QStringLiteral("bouncer-stop"), dir_.path()});
        bouncer_ = false;
    }
    if (!running_) return true;
    QString output;
    // On failure running_ stays true, so a later call, if only the destructor's, tries again.
    if (!run({QStringLiteral("stop"), dir_.path()}, &output)) {
        error_ = QStringLiteral("the test server did not stop: ") + output;
        return false;
    }
    running_ = false;
    return true;
}

int PgCluster::port() const {
    QFile file(dir_.filePath(QStringLiteral("port")));
    bool ok = false;
    const int port = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt(&ok) : 0;
    // Falls back to PostgreSQL's default port when the file is missing or holds no number.
    return ok ? port : 5432;
}

QString PgCluster::asSuperuser(const QString& sql) const {
    QFile adminPassword(dir_.filePath(QStringLiteral("admin-password")));
    if (!adminPassword.open(QIODevice::ReadOnly)) return QStringLiteral("no admin password");
    QString error;
    {
        // The inner scope ends the query and the handle before removeDatabase(), which otherwise
        // warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                    QStringLiteral("pgcluster-superuser"));
        db.setHostName(socketFolder());
        db.setPort(port());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        db.setPassword(QString::fromUtf8(adminPassword.readAll()).trimmed());
        QSqlQuery query(db);
        if (!db.open())
            error = db.lastError().text();
        else if (!query.exec(sql))
            error = query.lastError().text();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pgcluster-superuser"));
    return error;
}

QString PgCluster::setSsl(bool on) const {
    const QString wanted = on ? QStringLiteral("on") : QStringLiteral("off");
    // ALTER SYSTEM cannot run in a transaction block, and several statements sent as one text form
    // one, hence a separate call for the reload.
    QString error = asSuperuser(QStringLiteral("ALTER SYSTEM SET ssl = %1").arg(wanted));
    if (error.isEmpty()) error = asSuperuser(QStringLiteral("SELECT pg_reload_conf()"));
    // The server reads its configuration again in the background: a new connection sees it
    // once its ssl setting says so (each asSuperuser() call is a new connection).
    const QString check = QStringLiteral(
                              "DO $$BEGIN IF current_setting('ssl') <> '%1' THEN "
                              "RAISE 'not yet'; END IF; END$$")
                              .arg(wanted);
    // Checks up to 50 times with 100 ms between, about five seconds plus the time to connect.
    // RAISE without a level is an exception, so asSuperuser() returns a text until the setting has
    // changed.
    for (int i = 0; error.isEmpty() && i < 50 && !asSuperuser(check).isEmpty(); ++i)
        QThread::msleep(100);
    return error;
}

QString PgCluster::logStatementsOf(const QString& login) const {
    // A role's setting applies to sessions opened afterwards, so this has to come before the login
    // connects. Changing log_statement takes a superuser.
    return asSuperuser(QStringLiteral("ALTER ROLE \"%1\" SET log_statement = 'all'").arg(login));
}

QString PgCluster::serverLog() const {
    QFile log(dir_.filePath(QStringLiteral("log/server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString PgCluster::password() const {
    QFile file(passwordFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

SchoolSettings PgCluster::ownerSettings(const QString& school, const QString& className) const {
    SchoolSettings settings;
    settings.host = socketFolder();
    settings.port = port();
    settings.database = database();
    settings.user = user();
    settings.passwordFile = passwordFile();
    settings.school = school;
    settings.className = className;
    return settings;
}

namespace {
// A login name of the tests' own for what it is granted: letters and digits only.
QString loginFor(const char* kind, const QString& what) {
    // The same input gives the same name, so a second request for a school finds the login already
    // made. Hashing also keeps spaces and accents out and the length fixed: "computer_" plus 12
    // hex digits is 21 characters, well within PostgreSQL's limit of 63 bytes.
    return QString::fromLatin1(kind) +
           QString::fromLatin1(
               QCryptographicHash::hash(what.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}
}  // namespace

SchoolSettings PgCluster::loginSettings(const QString& login, const QString& school,
                                        const QString& className) const {
    SchoolSettings settings = ownerSettings(school, className);
    settings.user = login;
    settings.passwordFile = passwordFileOf(login);
    return settings;
}

SchoolSettings PgCluster::settings(const QString& school, const QString& className) const {
    const QString login = loginFor("computer_", school);
    QString problem = addLogin(login, QStringLiteral("kwaffels_computer"));
    // Repeated on each call, also for a login that exists. A problem is only logged and the
    // settings are returned all the same, so a test notices it when it uses them.
    if (problem.isEmpty()) problem = grant(login, school);
    if (!problem.isEmpty())
        qWarning("computer login for %s: %s", qPrintable(school), qPrintable(problem));
    return loginSettings(login, school, className);
}

SchoolSettings PgCluster::teacherSettings(const QString& school, const QString& className) const {
    // The line break keeps school and class apart: without it "ab" with "c" and "a" with "bc"
    // would share one login, and so each other's grants.
    const QString login = loginFor("teacher_", school + u'\n' + className);
    QString problem = addLogin(login, QStringLiteral("kwaffels_teacher"));
    if (problem.isEmpty()) problem = grant(login, school, className);
    if (!problem.isEmpty())
        qWarning("teacher login for %s: %s", qPrintable(school), qPrintable(problem));
    return loginSettings(login, school, className);
}

QString PgCluster::passwordFileOf(const QString& login) const {
    return dir_.filePath(QStringLiteral("logins/") + login);
}

QString PgCluster::addLogin(const QString& login, const QString& group) const {
    // The password file is the sign that the login exists, which is why it is written only after
    // CREATE ROLE has succeeded.
    if (QFile::exists(passwordFileOf(login))) return {};
    QDir(dir_.path()).mkpath(QStringLiteral("logins"));
    // 32 hex digits, so it holds no quote that could end the literal below. CREATE ROLE takes no
    // bound parameters, so the password has to be in the text.
    const QString password = QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = connect(QStringLiteral("pgcluster-logins"));
    QSqlQuery query(db);
    const QSqlDriver* driver = db.driver();
    // The names are the tests' own; quoted all the same, as any identifier should be.
    if (!query.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                        .arg(driver->escapeIdentifier(login, QSqlDriver::TableName), password,
                             driver->escapeIdentifier(group, QSqlDriver::TableName))))
        return query.lastError().text();
    QFile file(passwordFileOf(login));
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + file.fileName();
    file.write(password.toLatin1() + '\n');
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

QString PgCluster::grant(const QString& login, const QString& school,
                         const QString& className) const {
    return ServerGrants::grant(connect(QStringLiteral("pgcluster-logins")), login, school,
                               className)
        .error;
}

QSqlDatabase PgCluster::connect(const QString& name) const {
    // Reuses a connection of this name. The false keeps database() from opening it before the
    // details below are set again, so it follows a restarted server.
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(socketFolder());
    db.setPort(port());
    db.setDatabaseName(database());
    db.setUserName(user());
    db.setPassword(password());
    // A failure is not reported here; it shows when the caller runs a query. Qt allows the
    // connection only in the thread that made it.
    db.open();
    return db;
}

QString PgCluster::installSchema() const {
    ServerConnection connection(ownerSettings());
    if (!connection.open()) return connection.message();
    // Installed as the owner, while the checkpoint goes through asSuperuser(), since PostgreSQL
    // refuses CHECKPOINT to ordinary roles.
    const QString error = ServerSchema::install(connection.database()).error;
    // The new cluster's and the schema's pages on the disk now: a test that stops the server
    // then waits for its own writes only, not for everything since initdb (seconds on a busy
    // disk).
    return error.isEmpty() ? asSuperuser(QStringLiteral("CHECKPOINT")) : error;
}

qint64 PgCluster::scalar(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(connect(QStringLiteral("test")));
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    // No row counts as unreadable too, whereas an SQL NULL in the first column becomes 0.
    if (!query.exec() || !query.next()) {
        qWarning() << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

std::pair<qint64, qint64> PgCluster::answersOf(const QString& school) const {
    QSqlQuery query(connect(QStringLiteral("answers-of")));
    query.prepare(
        QStringLiteral("SELECT count(*), count(DISTINCT a.id) FROM kwaffels.answer a"
                       " JOIN kwaffels.child c ON c.id = a.child_id WHERE c.school = ?"));
    query.addBindValue(school);
    // An aggregate gives one row even without matches, so an unknown school yields 0 and 0, not
    // -1. Counts of 50 and 49 would mean that one id is stored twice.
    if (!query.exec() || !query.next()) return {-1, -1};
    return {query.value(0).toLongLong(), query.value(1).toLongLong()};
}
