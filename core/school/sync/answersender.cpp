/*
 * Moves unsent rows from a SyncSource to the server in batches, over one connection that is kept
 * between calls. sendAll reads a batch, makes sure of a connection whose schema was checked,
 * stores the batch and then marks it at the source, which moves the next read on. A batch refused
 * for its content goes through sendOneByOne instead. upload_ belongs to one opened connection and
 * is dropped once that is found closed; its error text has to be read before that.
 */
#include "core/school/sync/answersender.h"

#include "core/base/logcategories.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/serverupload.h"
#include "core/school/sync/syncsource.h"

// settings is copied into settings_ before it is moved into connection_: members are initialised
// in the order they are declared, and connection_ is declared later.
AnswerSender::AnswerSender(SchoolSettings settings, ComputerIdentity computer, int batchSize)
    : settings_(settings),
      computer_(std::move(computer)),
      batchSize_(batchSize),
      connection_(std::move(settings)) {}

AnswerSender::~AnswerSender() { disconnect(); }

void AnswerSender::disconnect() {
    // The upload was made with the connection's database handle, so it goes first.
    upload_.reset();
    connection_.close();
}

QString AnswerSender::connect() {
    Outcome outcome;
    ensureConnected(outcome);
    return outcome.error;
}

bool AnswerSender::ensureConnected(Outcome& outcome) {
    // upload_ is made only after the schema check passed, so an open connection with an upload
    // needs no second check.
    if (upload_ && connection_.isOpen()) return true;
    upload_.reset();
    if (!connection_.open()) {
        outcome.error = connection_.message();
        outcome.problem = connection_.problem();
        return false;
    }
    ServerSchema::State schema;
    {
        // The braces end the Call before the code below asks brokenOff() or closes the connection.
        // The uploads further down are wrapped the same way.
        const ServerConnection::Call call(connection_);
        schema = ServerSchema::check(connection_.database());
    }
    if (!schema.ok()) {
        // A check that was cut off also comes back as not ok. brokenOff() tells that network
        // trouble from a real schema error, which keeps its own text and counts as Other. Both are
        // read before the close() below.
        outcome.error = connection_.brokenOff()
                            ? connection_.failed(QStringLiteral("de schemaversie"), schema.error)
                            : schema.error;
        outcome.problem =
            connection_.brokenOff() ? connection_.problem() : ServerConnection::Problem::Other;
        connection_.close();
        return false;
    }
    upload_ = std::make_unique<ServerUpload>(connection_.database(), settings_.school,
                                             settings_.className, computer_);
    return true;
}

// Each row is sent and marked by itself, so a failure halfway does not send the earlier ones
// again. With rows A, B and C and B refused for its content, A and C are marked sent and B is set
// aside: sent grows by 2, setAside by 1. True means the whole batch was dealt with; false comes
// with outcome.error set.
bool AnswerSender::sendOneByOne(SyncSource& source, const QList<HistoryRow>& batch,
                                Outcome& outcome) {
    for (const HistoryRow& answer : batch) {
        bool sent = false;
        {
            const ServerConnection::Call call(connection_);
            sent = upload_->send({answer});
        }
        bool marked = false;
        if (sent) {
            marked = source.markSent({answer});
            outcome.sent += marked ? 1 : 0;
        } else if (upload_->refusedForContent()) {
            qCWarning(lcSync,
                      "De schoolserver weigert antwoord %s van \"%s\"; het blijft op deze "
                      "computer bewaard en wordt niet opnieuw verstuurd: %s",
                      qPrintable(answer.answerUuid), qPrintable(answer.child.left(40)),
                      qPrintable(upload_->error()));
            marked = source.setAside(answer, upload_->error());
            outcome.setAside += marked ? 1 : 0;
        } else {
            // failed() needs the upload's error text and may leave the connection closed, so
            // upload_ is dropped only afterwards.
            outcome.error = connection_.failed(QStringLiteral("de antwoorden"), upload_->error());
            outcome.problem = connection_.problem();
            if (!connection_.isOpen()) upload_.reset();
            return false;
        }
        if (!marked) {
            outcome.error = QStringLiteral(
                "De geschiedenis op deze computer is niet bij te "
                "werken; de antwoorden gaan later opnieuw.");
            return false;
        }
    }
    return true;
}

// Ends in one of three ways: complete when the source has nothing left, an error, or neither when
// the deadline passed between batches.
AnswerSender::Outcome AnswerSender::sendAll(SyncSource& source, QDeadlineTimer deadline) {
    Outcome outcome;
    connection_.setDeadline(deadline);
    bool retried = false;
    while (!deadline.hasExpired()) {
        QList<HistoryRow> batch;
        if (!source.unsent(batchSize_, batch)) {
            outcome.error = QStringLiteral("De geschiedenis op deze computer is niet te lezen.");
            return outcome;
        }
        if (batch.isEmpty()) {
            outcome.complete = true;
            // Only a round that moved answers is news; an idle poll writes nothing.
            if (outcome.sent > 0) source.recordSync(QDateTime::currentDateTimeUtc());
            return outcome;
        }
        // A connection kept from an earlier round may have been closed by the server or a
        // pooler meanwhile: that costs one new connection, not a failed round.
        const bool kept = isConnected();
        // kept was read before this call, because afterwards isConnected() would be true for a new
        // connection as well.
        if (!ensureConnected(outcome)) return outcome;
        bool sent = false;
        {
            const ServerConnection::Call call(connection_);
            sent = upload_->send(batch);
        }
        if (!sent && upload_->refusedForContent()) {
            // Some row of the batch the server will never take: the batch goes one by one, so
            // that row alone is set aside and every other still arrives.
            if (!sendOneByOne(source, batch, outcome)) return outcome;
            // sendOneByOne has done the counting and marking, so the loop goes straight on to the
            // deadline check and the next batch.
            continue;
        }
        if (!sent) {
            outcome.error = connection_.failed(QStringLiteral("de antwoorden"), upload_->error());
            outcome.problem = connection_.problem();
            if (!connection_.isOpen()) upload_.reset();
            // Only a connection that was there before this batch earns a retry, and only once per
            // call. The batch was not marked, so the next turn reads it again; a second loss is
            // returned as the error.
            if (kept && outcome.problem == ServerConnection::Problem::Lost && !retried) {
                retried = true;
                outcome.error.clear();
                outcome.problem = ServerConnection::Problem::None;
                continue;
            }
            return outcome;
        }
        if (!source.markSent(batch)) {
            outcome.error = QStringLiteral(
                "De geschiedenis op deze computer is niet bij te "
                "werken; de antwoorden gaan later opnieuw.");
            return outcome;
        }
        // The whole batch counts, whether or not the server held some of its rows already.
        outcome.sent += batch.size();
    }
    return outcome;
}
