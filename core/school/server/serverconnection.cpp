/*
 * Opens, watches and closes one PostgreSQL connection, either through Qt's QPSQL driver or through
 * a libpq session, as link_ says. open() checks settings, driver, host name and password file in
 * that order before it logs in, and both links then set the same statement and lock timeouts. Qt
 * calls are bounded by a Call that arms the watchdog on the socket; libpq calls get a deadline
 * from callDeadline(). Every failure ends in fail(), which keeps problem_ and message_:
 * classifyOpenError() sorts those of logging in, failed() those of a statement, closing the
 * connection when it is of no more use.
 */
#include "core/school/server/serverconnection.h"

#include <libpq-fe.h>
#include <netdb.h>
#include <sys/socket.h>

#include <QAtomicInteger>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "core/school/server/passwordfile.h"
#include "core/school/server/portprobe.h"
#include "core/school/server/servererror.h"

namespace {
const QString Driver = QStringLiteral("QPSQL");
// Numbers the connections, as Qt keeps them by name for the whole process and a second one of the
// same name would replace the first. Atomic, because connections may be made on several threads.
QAtomicInteger<quint64> connectionCount;

// libpq takes a host that begins with a slash as the folder of a Unix socket, not as a name to
// look up.
bool isSocketFolder(const QString& host) { return host.startsWith(u'/'); }

// The name is looked up first, so an unknown host is told as such in any language.
bool hostKnown(const QString& host) {
    if (isSocketFolder(host)) return true;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only success counts here: the addresses are thrown away, and the connection attempt looks
    // the name up again.
    const int result = ::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (found) ::freeaddrinfo(found);
    return result == 0;
}

// The part of a message that follows "De schoolserver". Host "school" with port 0 gives "op
// school, poort 5432", the port PostgreSQL uses by default; host "/run/postgresql" gives "in de
// map /run/postgresql".
QString where(const SchoolSettings& settings) {
    if (isSocketFolder(settings.host)) return QStringLiteral("in de map %1").arg(settings.host);
    return QStringLiteral("op %1, poort %2")
        .arg(settings.host,
             settings.port > 0 ? QString::number(settings.port) : QStringLiteral("5432"));
}

// A value in libpq's option text: quoted, so a blank in a path stays in the path.
QString optionValue(const QString& value) {
    QString quoted = value;
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled as well and the quote would end the value. The path it's becomes 'it\'s'.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

// The TLS part of libpq's options for these settings.
QList<std::pair<QByteArray, QByteArray>> tlsKeywords(const SchoolSettings& settings) {
    // Both links take their TLS options from here, so they ask for the same protection. An empty
    // setting leaves its keyword out, and libpq then falls back on its own environment variables
    // and defaults.
    QList<std::pair<QByteArray, QByteArray>> options;
    if (const QString mode = settings.effectiveSslMode(); !mode.isEmpty())
        options.append({"sslmode", mode.toUtf8()});
    if (!settings.sslRootCert.isEmpty())
        options.append({"sslrootcert", settings.sslRootCert.toUtf8()});
    if (const QString binding = settings.effectiveChannelBinding(); !binding.isEmpty())
        options.append({"channel_binding", binding.toUtf8()});
    return options;
}

// The same as Qt's driver takes it: one text.
QString tlsOptions(const SchoolSettings& settings) {
    // Each option begins with a semicolon, since the text is put behind the other connect options.
    // Mode require with certificate "/etc/my ca.pem" gives ;sslmode=require;sslrootcert='/etc/my
    // ca.pem'. Only the path is quoted, as only it can well hold a blank.
    QString options;
    for (const auto& [keyword, value] : tlsKeywords(settings))
        options += u';' + QString::fromUtf8(keyword) + u'=' +
                   (keyword == "sslrootcert" ? optionValue(QString::fromUtf8(value))
                                             : QString::fromUtf8(value));
    return options;
}

// Finds a phrase anywhere in the text, whatever its case, because libpq puts host, port and
// severity around the server's own words.
bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.contains(QLatin1StringView(part), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

// Nothing is connected yet. The counter gives its old value, so the first name ends in 0; relaxed
// order is enough, since the numbers need only differ.
ServerConnection::ServerConnection(SchoolSettings settings, Link link)
    : settings_(std::move(settings)),
      link_(link),
      name_(QStringLiteral("kwaffels-school-%1").arg(connectionCount.fetchAndAddRelaxed(1))) {}

// The name is registered only when open() got as far as the Qt driver, hence the check. Queries
// and QSqlDatabase copies made from database() must be gone by now, as removeDatabase() expects
// the connection to be out of use.
ServerConnection::~ServerConnection() {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

bool ServerConnection::open() {
    // A connection that is already open is left as it is, and so are problem_ and message_ of an
    // earlier failure; only a new attempt clears them.
    if (isOpen()) return true;
    problem_ = Problem::None;
    message_.clear();
    if (!settings_.missingKeys().isEmpty()) {
        fail(Problem::Settings, settings_.missingMessage());
        return false;
    }
    // Stops here before the password is read and before anything goes to the server.
    if (const QString problem = settings_.tlsProblem(); !problem.isEmpty()) {
        fail(Problem::Settings, problem);
        return false;
    }
    // Only the Qt link needs the driver plugin; the libpq link goes on without it.
    if (link_ == Link::QtSql && !QSqlDatabase::isDriverAvailable(Driver)) {
        fail(Problem::Driver, QStringLiteral("Het stuurprogramma voor PostgreSQL ontbreekt: "
                                             "installeer het pakket libqt6sql6-psql."));
        return false;
    }
    if (!hostKnown(settings_.host)) {
        fail(Problem::UnknownHost,
             QStringLiteral("De schoolserver \"%1\" is niet te vinden: de naam is onbekend of "
                            "het netwerk is er niet. Controleer host in %2.")
                 .arg(settings_.host, SchoolSettings::filePath()));
        return false;
    }
    // Read at each attempt, so a changed password file counts from the next open() on, without a
    // restart.
    const PasswordFile::Result password = PasswordFile::read(settings_.passwordFile);
    if (!password.ok()) {
        fail(Problem::PasswordFile, password.error);
        return false;
    }
    if (link_ == Link::Libpq) return openSession(password.password);
    // close() leaves the name registered, so a later open() finds it and fills it in again. The
    // false keeps Qt from connecting with the old settings while it is only being fetched.
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(Driver, name_);
    db.setHostName(settings_.host);
    db.setPort(settings_.port);
    db.setDatabaseName(settings_.database);
    db.setUserName(settings_.user);
    db.setPassword(password.password);
    // The keepalives count in seconds, tcp_user_timeout in milliseconds. On a silent link the
    // first probe goes after 10 s and three more waits of 5 s follow, so a dead peer shows after
    // about 25 s, within the 30 s of CallTimeoutMs.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=kwaffels;"
                                        "keepalives_idle=10;keepalives_interval=5;"
                                        "keepalives_count=3;tcp_user_timeout=%2")
                             .arg(ConnectTimeoutSeconds)
                             .arg(StatementTimeoutMs) +
                         tlsOptions(settings_));
    const bool opened = db.open();
    // The password stays with the open connection only.
    db.setPassword(QString());
    if (!opened) {
        // Both texts are joined, because the telling phrase may be in either one; the
        // classification only looks for phrases, so their order does not matter.
        classifyOpenError(db.lastError().databaseText() + u' ' + db.lastError().driverText());
        db.close();
        return false;
    }
    // Named, so that it lives until the end of the function and covers both statements below under
    // one deadline; a nameless temporary would disarm the watchdog at once.
    const Call call(*this);
    QSqlQuery setup(db);
    // The server's notices ("already exists, skipping") are no news for anyone: libpq would
    // print them, in the server's language, on standard error.
    if (!setup.exec(QStringLiteral("SET statement_timeout = %1; SET lock_timeout = %2")
                        .arg(StatementTimeoutMs)
                        .arg(LockTimeoutMs)) ||
        !setup.exec(QStringLiteral("SET client_min_messages = warning"))) {
        failed(QStringLiteral("instellen"), setup.lastError().text());
        return false;
    }
    return true;
}

// The libpq counterpart of the second half of open(), which must have passed its checks first:
// this one looks at neither the settings nor the host name.
bool ServerConnection::openSession(const QString& password) {
    timedOut_ = false;
    // The password must stay the fourth entry, since it is blanked by its position after
    // connecting. Add new options behind it.
    QList<std::pair<QByteArray, QByteArray>> options = {
        {"host", settings_.host.toUtf8()},
        {"dbname", settings_.database.toUtf8()},
        {"user", settings_.user.toUtf8()},
        {"password", password.toUtf8()},
        {"connect_timeout", QByteArray::number(ConnectTimeoutSeconds)},
        {"application_name", "kwaffels"},
        {"client_encoding", "UTF8"},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", QByteArray::number(StatementTimeoutMs)},
    };
    // Without a port of its own the connection uses libpq's default.
    if (settings_.port > 0) options.append({"port", QByteArray::number(settings_.port)});
    options += tlsKeywords(settings_);
    // libpq's connect_timeout holds for its own blocking loop only; this one is ours, and it
    // covers the whole handshake, however the link behaves.
    QDeadlineTimer deadline(2 * ConnectTimeoutSeconds * 1000);
    // 2 * 3 * 1000 gives 6000 ms, which holds as long as deadline_ is Forever; an earlier moment
    // from setDeadline() wins. The setup statement further on gets the same deadline, so
    // connecting and setting up share this time.
    if (deadline_ < deadline) deadline = deadline_;
    bool opened = session_.connect(options, deadline);
    // The password stays with libpq's connection only.
    options[3].second.fill('\0');
    if (!opened) {
        classifyOpenError(session_.error());
        return false;
    }
    // Set by a statement, not by the startup packet's "options", which PgBouncer refuses.
    const PgResult setup = session_.exec(
        "SELECT set_config('statement_timeout', $1, false), set_config('lock_timeout', $2, false),"
        " set_config('DateStyle', 'ISO, YMD', false), set_config('TimeZone', 'UTC', false)",
        {QByteArray::number(StatementTimeoutMs), QByteArray::number(LockTimeoutMs)}, deadline);
    timedOut_ = setup.timedOut();
    if (!setup.ok()) {
        failed(QStringLiteral("instellen"), setup.error(), setup.sqlState());
        // A session left open without its timeouts would pass for ready at the next open(), which
        // returns at once when isOpen() is true.
        session_.close();
        return false;
    }
    return opened;
}

// The earlier of two moments: the call timeout, counted from now, and the fixed end set by
// setDeadline(). With 30 s per call and 8 s left of the run, the call gets 8 s.
QDeadlineTimer ServerConnection::callDeadline() const {
    QDeadlineTimer deadline(callTimeoutMs_);
    return deadline_ < deadline ? deadline_ : deadline;
}

// For the libpq link, where the deadline does what a Call does for Qt. A failure is only returned,
// not recorded: problem_ and message_ change when the caller hands the error to failed().
PgResult ServerConnection::exec(const QByteArray& sql, const QList<QByteArray>& values) {
    timedOut_ = false;
    PgResult result = session_.exec(sql, values, callDeadline());
    timedOut_ = result.timedOut();
    return result;
}

// Serves both links and may be called when nothing is open. The Qt connection keeps its name for a
// later open(); only the destructor removes it.
void ServerConnection::close() {
    session_.close();
    if (!QSqlDatabase::contains(name_)) return;
    // Without the false, Qt would open a closed connection here just to have it closed again.
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
}

// For Qt this tells what the driver knows, and nothing is sent: a link that broke in silence
// counts as open until a statement fails on it.
bool ServerConnection::isOpen() const {
    if (link_ == Link::Libpq) return session_.isOpen();
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

// Of use only after a successful open() over the Qt link. Before that, or over libpq, the name is
// not registered and the result is an invalid QSqlDatabase.
QSqlDatabase ServerConnection::database() const { return QSqlDatabase::database(name_, false); }

// The order of the tests matters: a lock not obtained leaves the connection good, and a call
// broken off must be seen before the test for a lost connection, which it would also pass.
QString ServerConnection::failed(const QString& what, const QString& serverText,
                                 const QString& sqlState) {
    // PostgreSQL's code for a lock that was not available, as when lock_timeout runs out. The
    // session is still sound, so it is not closed; a transaction around the statement must still
    // be rolled back.
    if (sqlState == QLatin1String("55P03")) {
        fail(Problem::Busy,
             QStringLiteral("De schoolserver kon %1 niet doen: een andere verbinding houdt "
                            "dezelfde rijen vast (al %2 seconden). Er is niets veranderd; "
                            "probeer het straks nog eens.")
                 .arg(what)
                 .arg(LockTimeoutMs / 1000));
        return message_;
    }
    if (brokenOff()) {
        close();
        // The wait is rounded up to whole seconds: 30000 ms gives 30, and a short wait of 200 ms
        // gives 1 instead of 0.
        fail(Problem::TimedOut,
             QStringLiteral("De schoolserver %1 gaf %2 seconden geen antwoord (%3); de "
                            "verbinding is verbroken.")
                 .arg(where(settings_))
                 .arg((callTimeoutMs_ + 999) / 1000)
                 .arg(what));
        return message_;
    }
    // A statement on a connection that is gone fails at once; a new connection is needed.
    const bool lost =
        !isOpen() ||
        containsAny(serverText, {"server closed the connection", "terminating connection",
                                 "no connection to the server", "could not send data",
                                 "could not receive data"});
    if (lost) {
        // Also when Qt still takes the connection for open and only the text gives it away;
        // otherwise the next open() would keep the dead one.
        close();
        fail(Problem::Lost,
             QStringLiteral("De verbinding met de schoolserver %1 is verbroken (%2).")
                 .arg(where(settings_), what));
    } else {
        // Only this statement was refused, so the connection stays open for the next one.
        fail(Problem::Other, QStringLiteral("De schoolserver weigert %1: %2.")
                                 .arg(what, ServerError::dutch(serverText)));
    }
    return message_;
}

// Only records, and overwrites what was there; closing is up to the caller.
void ServerConnection::fail(Problem problem, const QString& message) {
    problem_ = problem;
    message_ = message;
}

// Asks the server how it sees this session, instead of repeating the settings, so the connection
// must be open.
QString ServerConnection::encryptionText() {
    if (settings_.overSocket())
        return QStringLiteral(
            "De verbinding loopt over een Unix-socket op deze computer, niet over het netwerk.");
    if (link_ == Link::Libpq) {
        const PgResult ssl = exec(
            "SELECT ssl, version, cipher FROM pg_catalog.pg_stat_ssl"
            " WHERE pid = pg_catalog.pg_backend_pid()");
        // No row means unknown, and is not told as "not encrypted".
        if (!ssl.ok() || ssl.rows() == 0)
            return QStringLiteral("Of de verbinding versleuteld is, is niet te lezen: %1")
                .arg(ssl.error());
        // Version and cipher are empty for a session without TLS, so they are read only after this
        // test.
        if (!ssl.flag(0, 0)) return QStringLiteral("De verbinding is NIET versleuteld.");
        return QStringLiteral("De verbinding is versleuteld (%1, %2).")
            .arg(ssl.text(0, 1), ssl.text(0, 2));
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT ssl, version, cipher FROM pg_catalog.pg_stat_ssl"
                                   " WHERE pid = pg_catalog.pg_backend_pid()")) ||
        !query.next())
        return QStringLiteral("Of de verbinding versleuteld is, is niet te lezen: %1.")
            .arg(ServerError::dutch(query.lastError()));
    if (!query.value(0).toBool()) return QStringLiteral("De verbinding is NIET versleuteld.");
    return QStringLiteral("De verbinding is versleuteld (%1, %2).")
        .arg(query.value(1).toString(), query.value(2).toString());
}

// Goes from the narrow phrases to the broad ones, and the first match decides. The phrases are
// mostly the English of libpq, OpenSSL and the server; a text that matches none of them ends as
// Problem::Other with the server's words in it.
void ServerConnection::classifyOpenError(const QString& serverText) {
    const QString rootCert = settings_.sslRootCert.isEmpty()
                                 ? QStringLiteral("(geen sslRootCert ingesteld)")
                                 : settings_.sslRootCert;
    // Must come before the test for "does not exist": libpq says 'root certificate file "x" does
    // not exist', which would otherwise be told as a missing database or user.
    if (containsAny(serverText, {"root certificate file"})) {
        fail(Problem::Certificate,
             QStringLiteral("Het CA-certificaat om de schoolserver te controleren ontbreekt of is "
                            "niet te lezen: %1. Zet sslRootCert onder het kopje [school] van %2 op "
                            "het bestand met het CA-certificaat van de server.")
                 .arg(rootCert, SchoolSettings::filePath()));
        return;
    }
    if (containsAny(serverText, {"does not match host name"})) {
        // libpq names the certificate's own name: 'server certificate for "x" does not match'.
        static const QRegularExpression named(QStringLiteral("certificate for \"([^\"]+)\""));
        // Empty when the text names no certificate, which picks the message without a name. Only
        // the part between the first quotes is taken, so a remark about further names behind it
        // does no harm.
        const QString certified = named.match(serverText).captured(1);
        fail(Problem::Certificate,
             (certified.isEmpty()
                  ? QStringLiteral("Het certificaat van de schoolserver hoort niet bij de naam "
                                   "\"%1\": gebruik als host de naam die in het certificaat "
                                   "staat.")
                        .arg(settings_.host)
                  : QStringLiteral("Het certificaat van de schoolserver is voor \"%1\", niet "
                                   "voor \"%2\": zet host=%1 onder het kopje [school] van %3.")
                        .arg(certified, settings_.host, SchoolSettings::filePath())) +
                 QStringLiteral(" Is het de goede server?"));
        return;
    }
    // An unknown signer and an expired certificate share one message, as the administrator starts
    // looking at the same place for both.
    if (containsAny(serverText, {"certificate verify failed", "certificate has expired",
                                 "self-signed certificate", "unable to get local issuer",
                                 "bad certificate", "unknown ca"})) {
        fail(Problem::Certificate,
             QStringLiteral("Het certificaat van de schoolserver %1 is niet te vertrouwen: het is "
                            "niet ondertekend door het CA-certificaat %2, of het is verlopen. "
                            "Controleer sslRootCert; is het de goede server?")
                 .arg(where(settings_), rootCert));
        return;
    }
    // libpq reports this only when the mode demands TLS; a mode that merely prefers it goes on
    // without.
    if (containsAny(serverText, {"server does not support SSL"})) {
        fail(Problem::NotEncrypted,
             QStringLiteral("De schoolserver %1 biedt geen versleutelde verbinding (TLS), en "
                            "zonder versleuteling stuurt Kwaffels geen namen over het netwerk. "
                            "Zet ssl = on op de server (zie de README), of schrijf sslmode=disable "
                            "onder het kopje [school] als het netwerk dat toelaat.")
                 .arg(where(settings_)));
        return;
    }
    if (containsAny(serverText, {"channel binding"})) {
        // Never advice to do without it: a go-between with a certificate of its own is exactly
        // what channel binding keeps out.
        fail(Problem::Refused,
             QStringLiteral("De schoolserver %1 kon niet bewijzen dat hij het wachtwoord kent "
                            "(channel binding mislukt). Misschien zit er iets tussen deze "
                            "computer en de server dat zich als de server voordoet; er is niets "
                            "verstuurd. Vraag de beheerder van de server het na (het wachtwoord "
                            "van de login hoort met scram-sha-256 bewaard te zijn).")
                 .arg(where(settings_)));
        return;
    }
    // With peer the server compares the name of the system user with the login and never asks for
    // a password, so pointing at the password file would mislead. The new line must go above the
    // old one, because the first matching line of pg_hba.conf counts.
    if (containsAny(serverText, {"peer authentication failed", "ident authentication failed"})) {
        fail(Problem::Refused,
             QStringLiteral("De schoolserver %1 vraagt gebruiker \"%2\" geen wachtwoord maar wil "
                            "dat de gebruiker van deze computer zo heet (peer): zet in pg_hba.conf "
                            "op de server boven de regel \"local all all peer\" de regel \"local "
                            "%3 all scram-sha-256\" (zie de README).")
                 .arg(where(settings_), settings_.user, settings_.database));
        return;
    }
    // Covers a refused password as well as one that was never given; the last phrase catches a
    // text in Dutch.
    if (containsAny(serverText,
                    {"password authentication failed", "no password supplied", "wachtwoord"})) {
        fail(Problem::WrongPassword,
             QStringLiteral("De schoolserver weigert gebruiker \"%1\": het wachtwoord klopt niet. "
                            "Controleer het wachtwoordbestand %2.")
                 .arg(settings_.user, settings_.passwordFile));
    } else if (containsAny(serverText, {"no pg_hba.conf entry"})) {
        fail(Problem::Refused,
             QStringLiteral("De schoolserver laat gebruiker \"%1\" niet toe tot database \"%2\" "
                            "vanaf deze computer (pg_hba.conf op de server).")
                 .arg(settings_.user, settings_.database));
    } else if (containsAny(serverText, {"does not exist"})) {
        // 'database "x" does not exist' or 'role "x" does not exist'.
        const bool database = containsAny(serverText, {"database \""});
        const bool role = containsAny(serverText, {"role \""});
        // One of the two named gives a pointed message: 'role "x" does not exist' sets only role.
        // With neither or both, they are equal and the message names database and user together.
        if (database != role)
            fail(Problem::Refused,
                 database
                     ? QStringLiteral("De database \"%1\" bestaat niet op de schoolserver %2. "
                                      "Controleer database onder het kopje [school] van %3.")
                           .arg(settings_.database, where(settings_), SchoolSettings::filePath())
                     : QStringLiteral("Gebruiker \"%1\" bestaat niet op de schoolserver %2. "
                                      "Controleer user onder het kopje [school] van %3.")
                           .arg(settings_.user, where(settings_), SchoolSettings::filePath()));
        else
            fail(
                Problem::Refused,
                QStringLiteral("De database \"%1\" of gebruiker \"%2\" bestaat niet op de "
                               "schoolserver. Controleer database en user onder het kopje [school] "
                               "van %3.")
                    .arg(settings_.database, settings_.user, SchoolSettings::filePath()));
    } else if (containsAny(serverText, {"too many clients", "remaining connection slots",
                                        "no more connections allowed", "query_wait_timeout",
                                        "pgbouncer cannot connect to server"}) ||
               (containsAny(serverText, {"timeout expired"}) &&
                PortProbe::answers(settings_.host, settings_.port, 1000))) {
        // The port answers but no login comes through: a server at its max_connections, or
        // too busy to log in within the connect timeout.
        fail(Problem::Full,
             QStringLiteral("De schoolserver %1 is vol of te druk: hij neemt nu geen verbinding "
                            "meer aan. De antwoorden blijven op deze computer en gaan later "
                            "vanzelf. Beheerder: zet PgBouncer voor de server of verhoog "
                            "max_connections (zie de README).")
                 .arg(where(settings_)));
    } else if (containsAny(serverText,
                           {"connection refused", "no such file or directory", "timeout expired",
                            "network is unreachable", "no route to host", "could not connect",
                            "the database system is starting up",
                            "the database system is shutting down"})) {
        // An expired timeout comes here only when PortProbe found nobody at the port; otherwise it
        // counted as full above. A missing file means the socket is not in its folder, and a
        // server starting up or shutting down does answer but lets no one in yet.
        fail(Problem::NoAnswer,
             QStringLiteral("De schoolserver %1 antwoordt niet. Staat hij aan, en is er netwerk?")
                 .arg(where(settings_)));
    } else {
        fail(Problem::Other, QStringLiteral("Verbinden met de schoolserver %1 lukt niet: %2.")
                                 .arg(where(settings_), ServerError::dutch(serverText)));
    }
}

// The descriptor for the watchdog, or -1 when there is nothing to watch. It stays libpq's own, so
// a caller must not close it.
int ServerConnection::socket() const {
    // libpq's calls keep their own deadlines.
    if (link_ == Link::Libpq || !isOpen()) return -1;
    const QSqlDriver* driver = database().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    // The driver names the type by its struct ("pg_conn*"); PGconn is a typedef of it.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return -1;
    // The variant holds the pointer itself, so constData() points at a PGconn* and is read through
    // once. The check of the type name must come first, as this cast checks nothing.
    PGconn* const pg = *static_cast<PGconn* const*>(handle.constData());
    return pg ? PQsocket(pg) : -1;
}

// Takes the socket as it is now, so a connection opened later within the same Call is not watched.
// Calls on one connection share its watchdog and must not be nested: the end of the inner one
// would disarm the outer one too.
ServerConnection::Call::Call(ServerConnection& connection) : connection_(connection) {
    const int fd = connection_.socket();
    // With no open Qt connection the Call does nothing, and the statement runs or fails by itself.
    if (fd < 0) return;
    if (!connection_.watchdog_) connection_.watchdog_ = std::make_unique<ServerWatchdog>();
    QDeadlineTimer deadline(connection_.callTimeoutMs_);
    if (connection_.deadline_ < deadline) deadline = connection_.deadline_;
    connection_.watchdog_->arm(fd, deadline);
}

ServerConnection::Call::~Call() {
    // The watchdog stays for the next call. It is missing when no Call on this connection has
    // found a socket yet.
    if (connection_.watchdog_) connection_.watchdog_->disarm();
}
