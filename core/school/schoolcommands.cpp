/*
 * Runs the administrator's three tasks on the school's server: checking it, installing its schema
 * and sending this computer's answers. Each task connects first and stops at the first failure
 * through fail(), which writes the message and supplies the exit code. Results go to the output
 * stream; failures and the notice about refused answers go to the error stream. For checking and
 * installing, a broken connection is looked for before the schema's own error, as it may be the
 * cause.
 */
#include "core/school/schoolcommands.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/school/answersender.h"
#include "core/school/serverconnection.h"
#include "core/school/serverschema.h"
#include "core/school/syncsource.h"

namespace {
// 10 * 60 * 1000 ms is ten minutes.
constexpr int InstallTimeoutMs = 10 * 60 * 1000;

// Answers of this school on the server, for the administrator's report; -1 when unknown.
qint64 answersOfSchool(QSqlDatabase db, const QString& school) {
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT count(*) FROM kwaffels.answer a"
                       " JOIN kwaffels.child c ON c.id = a.child_id WHERE c.school = ?"));
    query.addBindValue(school);
    // A failed query gives -1, so that 0 keeps its meaning of a school without answers.
    if (!query.exec() || !query.next()) return -1;
    return query.value(0).toLongLong();
}
}  // namespace

// The settings are kept as a copy, but the streams are held by reference and must outlive this
// object.
SchoolCommands::SchoolCommands(SchoolSettings settings, QTextStream& out, QTextStream& err)
    : settings_(std::move(settings)), out_(out), err_(err) {}

// Returns the exit code so that a caller can report and leave in one statement.
int SchoolCommands::fail(const QString& message) {
    err_ << message << '\n';
    err_.flush();
    return Failed;
}

void SchoolCommands::tellSetAside(int count) {
    // Without refused answers nothing is written, so callers can pass their count unchecked. The
    // notice does not change the exit code.
    if (count <= 0) return;
    err_ << QStringLiteral(
                "Let op: %1 antwoorden van deze computer weigerde de schoolserver om wat erin "
                "staat; ze blijven op deze computer bewaard en worden niet opnieuw verstuurd "
                "(de reden staat in het logboek).\n")
                .arg(count);
    err_.flush();
}

int SchoolCommands::checkServer(SyncSource* source) {
    ServerConnection connection(settings_);
    if (!connection.open()) return fail(connection.message());
    ServerSchema::State schema;
    // Stays -1 when the schema fails or the count does not succeed. An unknown count does not fail
    // the check by itself; it is just left out of the report.
    qint64 answers = -1;
    {
        const ServerConnection::Call call(connection);
        schema = ServerSchema::check(connection.database());
        if (schema.ok()) answers = answersOfSchool(connection.database(), settings_.school);
    }
    // Asked even when the schema passed, because the connection can also break during the count
    // that follows it. The call has ended by then.
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("de controle"), schema.error));
    if (!schema.ok()) return fail(schema.error);
    out_ << QStringLiteral(
                "De schoolserver is in orde: database \"%1\" op %2, gebruiker \"%3\", "
                "schemaversie %4.\n")
                .arg(settings_.database, settings_.host, settings_.user)
                .arg(schema.version)
         << QStringLiteral("School \"%1\", klas \"%2\"").arg(settings_.school, settings_.className);
    if (answers >= 0)
        out_ << QStringLiteral("; de server bewaart %1 antwoorden van deze school").arg(answers);
    out_ << ".\n";
    out_.flush();
    // The source is optional: without one the server is still checked, and nothing is said about
    // refused answers.
    if (source) tellSetAside(source->setAsideCount());
    return Done;
}

int SchoolCommands::initServer() {
    ServerConnection connection(settings_);
    // Bringing a large school's rows to a new version may take a while; the administrator
    // watches it.
    connection.setCallTimeoutMs(InstallTimeoutMs);
    if (!connection.open()) return fail(connection.message());
    ServerSchema::State before;
    ServerSchema::State after;
    {
        const ServerConnection::Call call(connection);
        // The state before installing is kept only to choose the message at the end. install()
        // runs whatever this check finds, and its outcome decides between success and failure.
        before = ServerSchema::check(connection.database());
        after = ServerSchema::install(connection.database());
    }
    if (connection.brokenOff())
        return fail(connection.failed(QStringLiteral("het inrichten"), after.error));
    if (!after.ok()) return fail(after.error);
    // Three outcomes: a schema that already passed is reported as unchanged, one that failed with
    // a version above 0 as updated from that version, and one without a version as newly set up.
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
    // Told before the error is looked at, so refused answers are mentioned even when sending
    // stopped halfway.
    tellSetAside(outcome.setAside);
    if (!outcome.error.isEmpty()) {
        // If 40 answers went out before the error, the administrator reads that number first and
        // then the reason. The command still returns Failed.
        if (outcome.sent > 0)
            err_ << QStringLiteral("%1 antwoorden zijn verstuurd, daarna ging het mis.\n")
                        .arg(outcome.sent);
        return fail(outcome.error);
    }
    // Reached only without an error, so a count of 0 means there was nothing to send, not that
    // sending failed.
    if (outcome.sent == 0)
        out_ << QStringLiteral(
            "Er was niets te versturen: de schoolserver heeft alle antwoorden "
            "van deze computer al.\n");
    else
        out_ << QStringLiteral(
                    "%1 antwoorden verstuurd; de schoolserver heeft nu alle antwoorden "
                    "van deze computer.\n")
                    .arg(outcome.sent);
    out_.flush();
    return Done;
}
