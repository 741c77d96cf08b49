/*
 * Carries out the commands for the school's server, one method for each, with Dutch text on out_
 * or err_ and an exit status as result. Methods that use a ServerConnection open it first, hold a
 * Call while they work on the database, and check the schema before using its tables. The owner's
 * commands do the opening and checking through connectAsOwner(). sync() and exportClass() leave
 * the connection to AnswerSender and ClassTable. forgetChild() also changes the history on this
 * computer, before it connects. A command that goes wrong ends through fail().
 */
#include "app/cli/schoolcommands.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/base/childname.h"
#include "core/base/clock.h"
#include "core/base/counted.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historystore.h"
#include "core/school/classroom/classtable.h"
#include "core/school/server/passwordfileaccess.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/servergrants.h"
#include "core/school/server/serverlive.h"
#include "core/school/server/serverretention.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/answersender.h"
#include "core/school/sync/syncsource.h"

namespace {
// Ten minutes, or 600,000 ms, for the two commands that may rebuild or drop large tables:
// initServer() and applyRetention().
constexpr int InstallTimeoutMs = 10 * 60 * 1000;
constexpr int InstallLockTimeoutMs = 60 * 1000;

// A focus without an end date holds for a school week and its weekend.
constexpr int FocusDays = 7;

// The locale is fixed, so the month is in Dutch whatever the computer is set to: 2027-01-31
// becomes "31 januari 2027".
QString dutchDate(const QDate& date) {
    return QLocale(QLocale::Dutch, QLocale::Netherlands)
        .toString(date, QStringLiteral("d MMMM yyyy"));
}

// Answers on the server of this school, or of one class of it, for the administrator's report;
// -1 when unknown.
qint64 answersOf(QSqlDatabase db, const QString& school, const QString& className = QString()) {
    // The class is left out of the query when className is null, not when it is merely empty: an
    // empty text that is not null asks for the class with the empty name. The two isNull() tests
    // must agree, or the number of bound values no longer fits the query.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM kwaffels.answer a"
                                 " JOIN kwaffels.child c ON c.id = a.child_id WHERE c.school = ?") +
                  (className.isNull() ? QString() : QStringLiteral(" AND c.class = ?")));
    query.addBindValue(school);
    if (!className.isNull()) query.addBindValue(className);
    // A failed count is -1, which checkServer() leaves out of its report, while a true 0 is shown.
    if (!query.exec() || !query.next()) return -1;
    return query.value(0).toLongLong();
}

// For the owner, who reads every class: a note when no child is in the settings' class yet (a
// new class, or a typo that a --grant would take literally), naming the classes there are.
QString classNote(QSqlDatabase db, const QString& school, const QString& className) {
    constexpr int MostNamed = 20;
    QSqlQuery query(db);
    // The note is advice, so a query that fails gives no note and does not fail the check.
    if (!query.exec(QStringLiteral("SELECT DISTINCT school, class FROM kwaffels.child"
                                   " ORDER BY school, class")))
        return {};
    QStringList classes;
    bool found = false;
    while (query.next()) {
        const QString s = query.value(0).toString();
        const QString c = query.value(1).toString();
        // Compared letter by letter, as the server does, so "Groep 5" in the settings does not
        // match "groep 5" on the server.
        found = found || (s == school && c == className);
        classes << QStringLiteral("klas \"%1\" van school \"%2\"").arg(c, s);
    }
    if (found) return {};
    // Taken before the list is cut and "..." is added. With 25 classes the text names the first
    // 20, followed by "...".
    const qsizetype total = classes.size();
    if (total > MostNamed) classes = classes.mid(0, MostNamed) << QStringLiteral("...");
    return QStringLiteral(
               "Let op: op de schoolserver staat nog geen kind in klas \"%1\" van "
               "school \"%2\" uit de instellingen (een nieuwe klas, of een tikfout? "
               "hoofdletters en spaties tellen mee). %3")
        .arg(className, school,
             total == 0 ? QStringLiteral("Er staat nog geen enkele klas op de server.")
                        : QStringLiteral("Klassen op de server: %1.")
                              .arg(classes.join(QStringLiteral(", "))));
}

QString answers(qint64 count) {
    return Counted::of(count, QStringLiteral("antwoord"), QStringLiteral("antwoorden"));
}

// The school and class of the settings as the server takes them: literally, capitals and all.
QString capitalsHint(bool nearly) {
    return nearly ? QStringLiteral(
                        " Let op: de server neemt de namen letterlijk, hoofdletters en "
                        "spaties tellen mee.")
                  : QString();
}

// What the login of the settings may do, in a line for the administrator; empty `problem` when
// it may do what this computer's settings ask of it.
QString accessLine(const ServerGrants::Access& access, const SchoolSettings& settings,
                   QString& problem) {
    // The roles are tried from wide to narrow, and the first that fits decides: a login with the
    // rights of both a teacher and a computer would be judged as a teacher. Each branch either
    // returns a line or fills in problem and returns nothing.
    if (access.owner)
        return QStringLiteral(
                   "Login \"%1\" is de eigenaar van de database en mag alles: gebruik deze login "
                   "alleen op de computer van de beheerder, niet op die van de kinderen.")
            .arg(access.login);
    if (access.teacher) {
        if (access.mayRead(settings.school, settings.className))
            return QStringLiteral(
                       "Login \"%1\" is van een leerkracht en mag klas \"%2\" van "
                       "school \"%3\" lezen.")
                .arg(access.login, settings.className, settings.school);
        // A typo in the settings would otherwise be granted and show an empty class.
        const QString classes = access.classesText();
        problem =
            QStringLiteral(
                "Klas \"%1\" van school \"%2\" uit de instellingen is geen klas die "
                "login \"%3\" mag lezen; %4. Controleer school en class in de groep "
                "[school] van %5.%6")
                .arg(settings.className, settings.school, access.login,
                     classes.isEmpty() ? QStringLiteral("deze login mag nog geen enkele klas lezen")
                                       : QStringLiteral("deze login mag lezen: ") + classes,
                     SchoolSettings::filePath(),
                     capitalsHint(access.nearlyMayRead(settings.school, settings.className)));
        // The advice to grant access is held back when the names nearly match. Then the settings
        // are likely misspelled, and a grant for that spelling would be taken literally and open a
        // class that does not exist.
        if (!access.nearlyMayRead(settings.school, settings.className))
            problem += QStringLiteral(
                           " Is het de goede klas, dan geeft de beheerder toegang met kwaffels "
                           "--grant %1 --school \"%2\" --class \"%3\".")
                           .arg(access.login, settings.school, settings.className);
        return {};
    }
    if (access.computer) {
        if (access.mayAdd(settings.school))
            return QStringLiteral("Login \"%1\" mag antwoorden opslaan voor school \"%2\".")
                .arg(access.login, settings.school);
        const QStringList schools = access.schools();
        // The values go into one arg() call, which fills the places in a single pass. In a chain
        // of calls, a school name with "%2" in it would itself be taken for a place. %1 and %2
        // occur twice and get the same value both times.
        problem = QStringLiteral(
                      "Login \"%1\" mag niets opslaan voor school \"%2\" uit de instellingen%3: "
                      "de schoolserver weigert de antwoorden en ze blijven op deze computer. "
                      "Controleer school in %4, of geef toegang met kwaffels --grant %1 "
                      "--school \"%2\".%5")
                      .arg(access.login, settings.school,
                           schools.isEmpty() ? QString()
                                             : QStringLiteral(" (alleen voor school \"%1\")")
                                                   .arg(schools.join(QStringLiteral("\", \""))),
                           SchoolSettings::filePath(),
                           capitalsHint(access.nearlyMayAdd(settings.school)));
        return {};
    }
    problem = QStringLiteral(
                  "Login \"%1\" hoort niet bij kwaffels_computer of kwaffels_teacher: "
                  "de schoolserver geeft hem niets.")
                  .arg(access.login);
    return {};
}
}  // namespace

// The streams are kept as references, so they have to outlive this object.
SchoolCommands::SchoolCommands(SchoolSettings settings, QTextStream& out, QTextStream& err)
    : settings_(std::move(settings)), out_(out), err_(err) {}

// Returns the status as well as writing the message, so that a method can stop with "return
// fail(...)".
int SchoolCommands::fail(const QString& message) {
    err_ << message << '\n';
    err_.flush();
    return Failed;
}

void SchoolCommands::tellSetAside(int count) {
    // Callers pass the count without testing it; zero says nothing.
    if (count <= 0) return;
    err_ << QStringLiteral(
                "Let op: %1 van deze computer weigerde de schoolserver om wat erin staat; ze "
                "blijven op deze computer bewaard en worden niet opnieuw verstuurd (de reden "
                "staat in het logboek).\n")
                .arg(answers(count));
    err_.flush();
}

// Goes through connection, schema and access in that order and stops at the first that fails, so
// the line that all is well is not reached unless the three have passed. Answers that were set
// aside are mentioned last and do not change the status.
int SchoolCommands::checkServer(SyncSource* source) {
    ServerConnection connection(settings_);
    if (!connection.open()) return fail(connection.message());
    ServerSchema::State schema;
    qint64 schoolAnswers = -1;
    {
        const ServerConnection::Call call(connection);
        schema = ServerSchema::check(connection.database());
        // Counted only when the schema is in order, as the query needs its tables. It is done for
        // every login, since the role is not known yet, but shown to the owner alone.
        if (schema.ok()) schoolAnswers = answersOf(connection.database(), settings_.school);
    }
    // Asked before the schema's own state, so that a connection lost halfway is told as such and
    // not as a server that was set up wrongly.
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("de controle"), schema.error));
    if (!schema.ok()) return fail(schema.error);
    ServerGrants::Access access;
    {
        const ServerConnection::Call call(connection);
        access = ServerGrants::accessOf(connection.database());
    }
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("de controle"), access.error));
    if (!access.error.isEmpty()) return fail(access.error);
    QString problem;
    const QString accessText = accessLine(access, settings_, problem);
    // A login that works but may not do what the settings ask of it counts as a failed check.
    if (!problem.isEmpty()) return fail(problem);
    // The owner counts the school's answers, a teacher those of her class; a computer reads none.
    qint64 counted = -1;
    QString ownersNote;
    if (access.owner) {
        // Reuses the count of the first call; the owner gets the whole school, where the teacher
        // below gets one class.
        counted = schoolAnswers;
        const ServerConnection::Call call(connection);
        ownersNote = classNote(connection.database(), settings_.school, settings_.className);
    } else if (access.teacher) {
        const ServerConnection::Call call(connection);
        counted = answersOf(connection.database(), settings_.school, settings_.className);
    }
    out_ << QStringLiteral(
                "De schoolserver is in orde: database \"%1\" op %2, gebruiker \"%3\", "
                "schemaversie %4.\n")
                .arg(settings_.database, settings_.host, settings_.user)
                .arg(schema.version)
         << QStringLiteral("School \"%1\", klas \"%2\"").arg(settings_.school, settings_.className);
    if (counted >= 0)
        out_ << (access.owner ? QStringLiteral("; de server bewaart %1 van deze school")
                              : QStringLiteral("; deze login leest %1 van deze klas"))
                    .arg(answers(counted));
    out_ << ".\n" << accessText << '\n' << connection.encryptionText() << '\n';
    if (const QString warning = settings_.tlsWarning(); !warning.isEmpty()) out_ << warning << '\n';
    if (!ownersNote.isEmpty()) out_ << ownersNote << '\n';
    // A children's computer: the check read the password file as the user who ran it, which
    // need not be how the children read it.
    if (!access.owner && !access.teacher)
        if (const auto file = PasswordFileAccess::of(settings_.passwordFile))
            if (const QString note = file->childrenNote(); !note.isEmpty()) out_ << note << '\n';
    out_.flush();
    // The source may be null; then nothing is said about answers that were set aside.
    if (source) tellSetAside(source->setAsideCount());
    return Done;
}

int SchoolCommands::initServer() {
    // Installs the schema, or brings it to the current version, and can be run again on a server
    // that is already in order. The state before the change serves the message alone.
    ServerConnection connection(settings_);
    // Bringing a large school's rows to a new version may take a while; the administrator
    // watches it.
    connection.setCallTimeoutMs(InstallTimeoutMs);
    if (!connection.open()) return fail(connection.message());
    ServerSchema::State before;
    ServerSchema::State after;
    {
        const ServerConnection::Call call(connection);
        // The allowance above is the deadline, not the game's statement timeout; a lock held
        // by another session is waited for a minute at most.
        QSqlQuery(connection.database())
            .exec(QStringLiteral("SET statement_timeout = 0; SET lock_timeout = %1")
                      .arg(InstallLockTimeoutMs));
        // Has to come before install(), after which the old version can no longer be read.
        before = ServerSchema::check(connection.database());
        after = ServerSchema::install(connection.database());
    }
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("het inrichten"), after.error));
    if (!after.ok()) return fail(after.error);
    // Three outcomes: already in order, updated, or new. A server found at version 2 and left at 3
    // gets "bijgewerkt van schemaversie 2 naar 3"; one without a version counts as new.
    if (before.ok())
        out_ << QStringLiteral(
                    "De schoolserver was al ingericht (schemaversie %1); er is niets "
                    "veranderd.\n")
                    .arg(after.version);
    else if (before.version > 0)
        out_ << QStringLiteral("De schoolserver is bijgewerkt van schemaversie %1 naar %2.\n")
                    .arg(before.version)
                    .arg(after.version);
    else
        out_ << QStringLiteral("De schoolserver is ingericht voor Kwaffels (schemaversie %1).\n")
                    .arg(after.version);
    out_.flush();
    return Done;
}

int SchoolCommands::sync(SyncSource& source, const ComputerIdentity& computer) {
    AnswerSender sender(settings_, computer);
    // Connecting first, so a server that is away is told even with nothing to send.
    if (const QString error = sender.connect(); !error.isEmpty()) return fail(error);
    const AnswerSender::Outcome outcome = sender.sendAll(source);
    // Told before the error is looked at, so the administrator hears of refused answers whether or
    // not the sending was completed.
    tellSetAside(outcome.setAside);
    if (!outcome.error.isEmpty()) {
        // A failure halfway does not take back what was sent before it. If 200 answers went out
        // and the next ones failed, the 200 are named first and the command still returns Failed.
        if (outcome.sent > 0)
            err_ << QStringLiteral("%1 verstuurd, daarna ging het mis.\n")
                        .arg(answers(outcome.sent));
        return fail(outcome.error);
    }
    if (outcome.sent == 0)
        out_ << QStringLiteral(
            "Er was niets te versturen: de schoolserver heeft alle antwoorden "
            "van deze computer al.\n");
    else
        out_ << QStringLiteral(
                    "%1 verstuurd; de schoolserver heeft nu alle antwoorden van deze "
                    "computer.\n")
                    .arg(answers(outcome.sent));
    out_.flush();
    return Done;
}

// Gives nothing when the login is the owner's and the schema is in order, and otherwise the exit
// status, with the message already written. The connection stays open for the caller, but the Call
// ends with this function, so each caller starts one of its own.
std::optional<int> SchoolCommands::connectAsOwner(ServerConnection& connection) {
    if (!connection.open()) return fail(connection.message());
    const ServerConnection::Call call(connection);
    const ServerSchema::State schema = ServerSchema::check(connection.database());
    if (!schema.ok()) return fail(schema.error);
    if (const QString problem = ServerGrants::ownerProblem(connection.database());
        !problem.isEmpty())
        return fail(problem);
    return std::nullopt;
}

// Without --class the class arrives here as an empty text. Names go on as typed, and a typing
// error in the school or class is granted literally, which is why checkServer() warns about
// unknown classes.
int SchoolCommands::grant(const QString& login, const QString& school, const QString& className) {
    ServerConnection connection(settings_);
    if (const std::optional<int> failed = connectAsOwner(connection)) return *failed;
    const ServerConnection::Call call(connection);
    const ServerGrants::Outcome outcome =
        ServerGrants::grant(connection.database(), login, school, className);
    if (!outcome.ok()) return fail(outcome.error);
    out_ << outcome.done << '\n';
    out_.flush();
    return Done;
}

int SchoolCommands::revoke(const QString& login) {
    ServerConnection connection(settings_);
    if (const std::optional<int> failed = connectAsOwner(connection)) return *failed;
    const ServerConnection::Call call(connection);
    const ServerGrants::Outcome outcome = ServerGrants::revoke(connection.database(), login);
    if (!outcome.ok()) return fail(outcome.error);
    out_ << outcome.done << '\n';
    out_.flush();
    return Done;
}

int SchoolCommands::grants() {
    ServerConnection connection(settings_);
    if (const std::optional<int> failed = connectAsOwner(connection)) return *failed;
    const ServerConnection::Call call(connection);
    QString error;
    const QList<ServerGrants::Grant> grants = ServerGrants::list(connection.database(), &error);
    // Both reads report through the same variable, so the first result is judged before the second
    // read begins. Nothing is printed until both have succeeded.
    if (!error.isEmpty()) return fail(error);
    const QList<ServerGrants::Member> members =
        ServerGrants::members(connection.database(), &error);
    if (!error.isEmpty()) return fail(error);
    out_ << ServerGrants::listing(members, grants);
    out_.flush();
    return Done;
}

int SchoolCommands::keepYears(int years) {
    ServerConnection connection(settings_);
    if (const std::optional<int> failed = connectAsOwner(connection)) return *failed;
    const ServerConnection::Call call(connection);
    // Stores the number of school years and wipes nothing; that is left to applyRetention(). The
    // current year is included, so 2 stands for this school year and the one before.
    // CommandLine::parse() has already limited the number to 1 up to 100.
    const ServerRetention::Setting setting =
        ServerRetention::setKeepYears(connection.database(), years);
    if (!setting.ok()) return fail(setting.error);
    out_ << QStringLiteral(
                "De schoolserver bewaart antwoorden voortaan %1 (dit schooljaar meegeteld). "
                "kwaffels --apply-retention wist wat ouder is.\n")
                .arg(Counted::of(years, QStringLiteral("schooljaar"),
                                 QStringLiteral("schooljaren")));
    out_.flush();
    return Done;
}

int SchoolCommands::applyRetention() {
    ServerConnection connection(settings_);
    // Dropping a school year waits for the teachers' reads that hold the table.
    connection.setCallTimeoutMs(InstallTimeoutMs);
    if (const std::optional<int> failed = connectAsOwner(connection)) return *failed;
    const ServerConnection::Call call(connection);
    const ServerRetention::Applied applied = ServerRetention::apply(connection.database());
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("de bewaartermijn"), applied.error));
    if (!applied.ok()) return fail(applied.error);
    out_ << applied.summary() << '\n';
    out_.flush();
    return Done;
}

// Wipes the child here first and on the server after that. The two steps cannot be undone
// together: when the server fails, the local answers are already gone, and the messages say that
// the child is still there.
int SchoolCommands::forgetChild(const QString& name, const QString& historyFolder) {
    const QString key = ChildName::key(name);
    // A name that leaves no key is stopped here, before anything is opened or wiped.
    if (key.isEmpty()) return fail(QStringLiteral("Na --forget-child hoort de naam van een kind."));
    // This computer first: what it has not sent yet then never goes to the server again.
    SystemClock clock;
    HistoryDatabase history(historyFolder, clock);
    if (!history.open(HistoryDatabase::Damaged::LeaveAlone))
        return fail(
            QStringLiteral("De geschiedenis in %1 kon niet geopend worden; er is niets gewist.")
                .arg(history.path()));
    qint64 localAnswers = 0;
    {
        // Counted before the deletion, as afterwards there is nothing left to count. The LEFT JOIN
        // with count(a.id) gives 0 for a child without answers, where count(*) would give 1.
        QSqlQuery count(history.connection());
        count.prepare(
            QStringLiteral("SELECT count(a.id) FROM child c LEFT JOIN answer a"
                           " ON a.child_id = c.id WHERE c.name_key = ?"));
        count.addBindValue(key);
        // A count that fails leaves 0 in the report and does not hold up the deletion.
        if (count.exec() && count.next()) localAnswers = count.value(0).toLongLong();
    }
    if (!HistoryStore(history).deleteChild(name))
        return fail(QStringLiteral("De geschiedenis in %1 kon niet bijgewerkt worden; er is "
                                   "niets gewist.")
                        .arg(history.path()));
    out_ << QStringLiteral("Op deze computer: %1 van %2 gewist.\n")
                .arg(answers(localAnswers), name.trimmed());
    // Written out at once, so that the local result is on the screen before the wait for the
    // server and whatever comes of it.
    out_.flush();
    // A computer without a server has done all there is to do, so this is a success.
    if (!settings_.serverSet()) {
        out_ << QStringLiteral("Er is geen schoolserver ingesteld; daar is niets te wissen.\n");
        out_.flush();
        return Done;
    }

    ServerConnection connection(settings_);
    if (!connection.open()) {
        // What is gone here is not gone there: the administrator must come back.
        if (connection.problem() == ServerConnection::Problem::NoAnswer ||
            connection.problem() == ServerConnection::Problem::UnknownHost ||
            connection.problem() == ServerConnection::Problem::TimedOut ||
            connection.problem() == ServerConnection::Problem::Lost)
            return fail(
                QStringLiteral("De schoolserver antwoordt niet, dus %1 staat daar nog: draai "
                               "kwaffels --forget-child \"%1\" opnieuw zodra hij antwoordt.")
                    .arg(name.trimmed()));
        // Other problems, such as a login that is refused, will not pass by waiting, so here the
        // connection's own message is given instead of the advice to try again.
        return fail(
            connection.message() +
            QStringLiteral(" Op de schoolserver is %1 dus niet gewist.").arg(name.trimmed()));
    }
    const ServerConnection::Call call(connection);
    QSqlDatabase db = connection.database();
    const ServerSchema::State schema = ServerSchema::check(db);
    if (!schema.ok()) return fail(schema.error);
    const ServerGrants::Access access = ServerGrants::accessOf(db);
    if (!access.error.isEmpty()) return fail(access.error);
    // The right to read the class stands for the right to wipe a child from it; the owner may do
    // so in any class.
    if (!access.owner && !access.mayRead(settings_.school, settings_.className))
        return fail(QStringLiteral("Op de schoolserver wist alleen de leerkracht van klas \"%1\" "
                                   "(of de beheerder) een kind; login \"%2\" mag dat niet.")
                        .arg(settings_.className, access.login));
    // The names of the class as the server holds them; the same child may be typed with
    // other capitals or spaces on another computer.
    QSqlQuery names(db);
    names.prepare(QStringLiteral("SELECT name FROM kwaffels.child WHERE school = ? AND class = ?"));
    names.addBindValue(settings_.school);
    names.addBindValue(settings_.className);
    if (!names.exec())
        return fail(connection.failed(QStringLiteral("de namen"), names.lastError().text()));
    // One key can fit several rows, for instance when two computers stored the name with different
    // capitals. The exact names are gathered, because each row is wiped by its own spelling. The
    // comparison is done here since the query selects by school and class alone.
    QStringList matching;
    while (names.next())
        if (ChildName::key(names.value(0).toString()) == key) matching << names.value(0).toString();
    qint64 serverAnswers = 0;
    // All spellings go in one transaction, so that a failure at the second does not leave the
    // first one wiped and the child half present.
    if (!db.transaction()) return fail(db.lastError().text().simplified());
    QSqlQuery forget(db);
    forget.prepare(QStringLiteral("SELECT kwaffels.forget_child(?, ?, ?)"));
    for (const QString& exact : matching) {
        // The statement is prepared once and bound again for each name; the positions follow the
        // order school, class, name.
        forget.bindValue(0, settings_.school);
        forget.bindValue(1, settings_.className);
        forget.bindValue(2, exact);
        if (!forget.exec() || !forget.next()) {
            // The text and code are copied before finish() and rollback(), so that those calls
            // cannot replace the error that is to be told.
            const QString why = forget.lastError().text();
            const QString code = forget.lastError().nativeErrorCode();
            forget.finish();
            db.rollback();
            return fail(connection.failed(QStringLiteral("het wissen"), why, code));
        }
        serverAnswers += forget.value(0).toLongLong();
    }
    // Lets go of the last result before the transaction is closed.
    forget.finish();
    // The success message comes after this, because until the commit has succeeded nothing is gone
    // for good.
    if (!db.commit())
        return fail(connection.failed(QStringLiteral("het wissen"), db.lastError().text(),
                                      db.lastError().nativeErrorCode()));
    // No matching name is not an error: the transaction was empty, and the child may have been
    // known on this computer alone.
    if (matching.isEmpty())
        out_ << QStringLiteral(
                    "Op de schoolserver staat geen %1 in klas \"%2\" van school \"%3\".\n")
                    .arg(name.trimmed(), settings_.className, settings_.school);
    else
        out_ << QStringLiteral(
                    "Op de schoolserver: %1 en %2 gewist uit klas \"%3\" van school \"%4\".\n")
                    .arg(matching.join(QStringLiteral(", ")), answers(serverAnswers),
                         settings_.className, settings_.school);
    out_.flush();
    return Done;
}

int SchoolCommands::exportClass(const QString& file) {
    // All rows are read before the file is written, so a server that fails leaves an earlier file
    // of that name as it was.
    const ClassTable::Rows rows = ClassTable::readRows(settings_);
    if (!rows.error.isEmpty()) return fail(rows.error);
    QString error;
    if (!HistoryExport::writeCsv(rows.rows, file, &error, ClassTable::senderColumns(),
                                 rows.senders))
        return fail(error);
    out_ << QStringLiteral("%1 van klas \"%2\" bewaard in %3.\n")
                .arg(answers(rows.rows.size()), settings_.className, file);
    out_.flush();
    return Done;
}

// Judges the groups and the date before connecting, so a typing error is told even when the server
// is away. The caller passes today, which the default end date and the check on a past date both
// use.
int SchoolCommands::focus(const QString& groups, const QString& until, const QDate& today) {
    // Nothing back means an unknown skill; an empty list is valid and lifts the focus.
    const std::optional<QList<SkillGroup>> chosen = PracticeFocus::groupsFromText(groups);
    if (!chosen)
        return fail(QStringLiteral("Onbekende vaardigheid \"%1\". Kies uit %2; meer dan één met "
                                   "komma's ertussen.")
                        .arg(groups, PracticeFocus::choices()));
    PracticeFocus focus{*chosen, {}};
    // Without groups the end date has no meaning, so it stays unset and a typed --until is not
    // looked at.
    if (!focus.groups.isEmpty()) {
        // The end date itself counts, hence the minus one: a focus set on 2027-01-25 runs through
        // 2027-01-31, which is seven days.
        focus.until =
            until.isEmpty() ? today.addDays(FocusDays - 1) : QDate::fromString(until, Qt::ISODate);
        // fromString() gives an invalid date for text in another form and for days that do not
        // exist, such as 2027-02-30. This test has to precede the comparison with today.
        if (!focus.until.isValid())
            return fail(QStringLiteral("--until %1: schrijf de datum als jjjj-mm-dd, zoals "
                                       "2027-01-31.")
                            .arg(until));
        // Today is still accepted, for a focus of a single day.
        if (focus.until < today)
            return fail(
                QStringLiteral("De einddatum %1 is al voorbij.").arg(dutchDate(focus.until)));
    }
    ServerConnection connection(settings_);
    if (!connection.open()) return fail(connection.message());
    const ServerConnection::Call call(connection);
    // Does not go through connectAsOwner(), because this is the teacher's command and that
    // function turns away logins other than the owner's. A login that may not write is told
    // through written.error.
    const ServerSchema::State schema = ServerSchema::check(connection.database());
    if (!schema.ok()) return fail(schema.error);
    const ServerLive::Focus written =
        ServerLive::write(connection.database(), settings_.school, settings_.className, focus);
    if (!written.ok()) return fail(written.error);
    if (focus.groups.isEmpty())
        out_ << QStringLiteral("Klas \"%1\" oefent op maat weer alles.\n").arg(settings_.className);
    else
        out_ << QStringLiteral("Klas \"%1\" oefent op maat alleen %2, tot en met %3.\n")
                    .arg(settings_.className, focus.caption(), dutchDate(focus.until));
    out_.flush();
    return Done;
}
