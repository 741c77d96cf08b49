/*
 * Moves unsent answers from a local source to the school's server in batches, until none are left,
 * something fails or the deadline passes. The connection and the upload built on it are made when
 * a batch first needs them and are kept for later rounds. A batch is marked as sent locally only
 * after the upload took it.
 */
#include "core/school/answersender.h"

#include "core/school/serverschema.h"
#include "core/school/serverupload.h"
#include "core/school/syncsource.h"

// The copy into settings_ must happen before the move into connection_. Members initialise in the
// order the class declares them, so settings_ has to be declared first.
AnswerSender::AnswerSender(SchoolSettings settings, ComputerIdentity computer, int batchSize)
    : settings_(settings),
      computer_(std::move(computer)),
      batchSize_(batchSize),
      connection_(std::move(settings)) {}

AnswerSender::~AnswerSender() { disconnect(); }

void AnswerSender::disconnect() {
    // The upload was built on the connection's database, so it goes before the connection closes.
    upload_.reset();
    connection_.close();
}

QString AnswerSender::connect() {
    Outcome outcome;
    ensureConnected(outcome);
    return outcome.error;
}

bool AnswerSender::ensureConnected(Outcome& outcome) {
    if (upload_ && connection_.isOpen()) return true;
    upload_.reset();
    if (!connection_.open()) {
        outcome.error = connection_.message();
        outcome.problem = connection_.problem();
        return false;
    }
    const ServerSchema::State schema = ServerSchema::check(connection_.database());
    if (!schema.ok()) {
        outcome.error = schema.error;
        outcome.problem = ServerConnection::Problem::Other;
        // Closing makes the next attempt open and check the schema again, instead of building on a
        // refused one.
        connection_.close();
        return false;
    }
    upload_ = std::make_unique<ServerUpload>(connection_.database(), settings_.school,
                                             settings_.className, computer_);
    return true;
}

AnswerSender::Outcome AnswerSender::sendAll(SyncSource& source, QDeadlineTimer deadline) {
    Outcome outcome;
    // The deadline is only tested between batches: a send under way is not cut short, and a
    // deadline already past sends nothing.
    while (!deadline.hasExpired()) {
        QList<SyncAnswer> batch;
        if (!source.unsent(batchSize_, batch)) {
            outcome.error = QStringLiteral("De geschiedenis op deze computer is niet te lezen.");
            return outcome;
        }
        // Tested before connecting, so a round with nothing to send opens no connection.
        if (batch.isEmpty()) {
            outcome.complete = true;
            // Only a round that moved answers is news; an idle poll writes nothing.
            if (outcome.sent > 0) source.recordSync(QDateTime::currentDateTimeUtc());
            return outcome;
        }
        if (!ensureConnected(outcome)) return outcome;
        if (!upload_->send(batch)) {
            outcome.error = connection_.failed(QStringLiteral("de antwoorden"), upload_->error());
            outcome.problem = connection_.problem();
            if (!connection_.isOpen()) upload_.reset();
            return outcome;
        }
        // When this fails the server already has the batch, yet it still counts as unsent here and
        // is offered again in a later round. It is not added to outcome.sent.
        if (!source.markSent(batch)) {
            outcome.error = QStringLiteral(
                "De geschiedenis op deze computer is niet bij te "
                "werken; de antwoorden gaan later opnieuw.");
            return outcome;
        }
        outcome.sent += batch.size();
    }
    return outcome;
}
