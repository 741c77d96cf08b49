/*
 * Runs statements on a PostgreSQL server through libpq's non-blocking calls, under the one
 * deadline given to each connect() or exec(). connect() must succeed before exec(), which sends
 * the statement, flushes it, collects the results and hands over the last one in a PgResult. Both
 * wait for the socket through waitFor(). After a missed deadline the session is closed and needs a
 * new connect(). A PgResult shares ownership of its libpq result and stays usable after the
 * session is gone.
 */
#include "core/school/server/pgsession.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <vector>

namespace {
// libpq's messages end in a line break and may span lines; this makes them one line.
QString libpqText(const char* text) { return QString::fromUtf8(text).simplified(); }
}  // namespace

int PgResult::rows() const { return result_ ? PQntuples(result_.get()) : 0; }

bool PgResult::isNull(int row, int column) const {
    // Places past the last row or column count as null, so text(), number() and flag(), which ask
    // here first, give an empty value for them.
    return !result_ || row >= rows() || column >= PQnfields(result_.get()) ||
           PQgetisnull(result_.get(), row, column);
}

QString PgResult::text(int row, int column) const {
    if (isNull(row, column)) return QString();
    return QString::fromUtf8(PQgetvalue(result_.get(), row, column),
                             PQgetlength(result_.get(), row, column));
}

qint64 PgResult::number(int row, int column) const {
    // 0 also stands for text that is no number; isNull() tells a NULL from a real 0.
    return isNull(row, column) ? 0
                               : QByteArray(PQgetvalue(result_.get(), row, column)).toLongLong();
}

bool PgResult::flag(int row, int column) const {
    // In text results a boolean is "t" or "f".
    return !isNull(row, column) && PQgetvalue(result_.get(), row, column)[0] == 't';
}

qint64 PgResult::affected() const {
    // libpq gives the count as text, empty for a statement that has none, which becomes 0: "UPDATE
    // 3" gives 3.
    return result_ ? QByteArray(PQcmdTuples(result_.get())).toLongLong() : 0;
}

PgSession::PgSession() = default;

PgSession::~PgSession() { close(); }

void PgSession::close() {
    // Also needed after a failed connect, since libpq still holds memory for it. Setting null
    // makes a second close() harmless.
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
}

bool PgSession::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

QByteArray PgSession::text(const QString& value) {
    const QByteArray bytes = QString(value).remove(QChar(u'\0')).toUtf8();
    // Empty, never null: a null one goes as NULL.
    return bytes.isNull() ? QByteArray("", 0) : bytes;
}

bool PgSession::wait(bool forWriting, QDeadlineTimer deadline) {
    return waitFor(forWriting ? POLLOUT : POLLIN, deadline) != 0;
}

int PgSession::waitFor(int events, QDeadlineTimer deadline) {
    // Asked anew on each call, because libpq may change sockets while connecting.
    const int fd = PQsocket(conn_);
    if (fd < 0) return 0;
    for (;;) {
        pollfd watch{fd, short(events), 0};
        // Worked out again each turn, so a signal does not restart the time. An expired deadline
        // returns 0 without looking at the socket.
        const qint64 left = deadline.remainingTime();
        if (left == 0) return 0;
        // A deadline without end has -1 left, which poll also takes as waiting without end. The
        // cap keeps the milliseconds within an int.
        const int ready = ::poll(&watch, 1, left < 0 ? -1 : int(qMin<qint64>(left, 1 << 30)));
        // An error or hang-up on the socket is news to read: libpq then tells what broke.
        if (ready > 0) return watch.revents & (POLLERR | POLLHUP) ? POLLIN : watch.revents;
        // Only an interruption by a signal goes round again; another failure counts as nothing
        // ready.
        if (ready == 0 || errno != EINTR) return 0;
    }
}

bool PgSession::connect(const QList<std::pair<QByteArray, QByteArray>>& options,
                        QDeadlineTimer deadline) {
    close();
    error_.clear();
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : options) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    // libpq reads the lists up to a null keyword. The pointers lead into `options`, which must
    // stay unchanged until the call below returns.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The 0 makes libpq take a dbname value as a plain name, not as a connection string.
    conn_ = PQconnectStartParams(keywords.data(), values.data(), 0);
    if (!conn_) {
        error_ = QStringLiteral("out of memory");
        return false;
    }
    if (PQstatus(conn_) == CONNECTION_BAD) {
        // Copied before close(), which frees the message along with the connection.
        error_ = libpqText(PQerrorMessage(conn_));
        close();
        return false;
    }
    // As libpq's own loop, with this deadline over the whole handshake: a link that goes
    // silent after the server's reply to the password still ends here.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    // libpq asks to begin as if it had just said "writing": wait until the socket can be written,
    // then poll.
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) {
            error_ = libpqText(PQerrorMessage(conn_));
            close();
            return false;
        }
        if (!wait(state == PGRES_POLLING_WRITING, deadline)) {
            error_ = QStringLiteral("timeout expired");
            close();
            return false;
        }
        state = PQconnectPoll(conn_);
    }
    // Without this, sending a large statement could block inside libpq, beyond the reach of the
    // deadline. It is also why exec() has to flush by itself.
    if (PQsetnonblocking(conn_, 1) != 0) {
        error_ = libpqText(PQerrorMessage(conn_));
        close();
        return false;
    }
    return true;
}

PgResult PgSession::exec(const QByteArray& sql, const QList<QByteArray>& values,
                         QDeadlineTimer deadline) {
    PgResult outcome;
    if (!isOpen()) {
        outcome.error_ = QStringLiteral("no connection to the server");
        return outcome;
    }
    std::vector<const char*> params;
    std::vector<int> lengths;
    params.reserve(size_t(values.size()));
    for (const QByteArray& value : values) {
        params.push_back(value.isNull() ? nullptr : value.constData());
        lengths.push_back(int(value.size()));
    }
    const auto brokenOff = [&] {
        outcome.timedOut_ = true;
        outcome.error_ = QStringLiteral("no answer in time");
        // The server may still be at work on the statement, and its late answer must not be taken
        // for that of the next one.
        close();
        return outcome;
    };
    // An unnamed statement, its values apart from its text, results as text.
    if (!PQsendQueryParams(conn_, sql.constData(), int(params.size()), nullptr, params.data(),
                           lengths.data(), nullptr, 0)) {
        outcome.error_ = libpqText(PQerrorMessage(conn_));
        return outcome;
    }
    for (;;) {
        const int flushed = PQflush(conn_);
        // 0 means everything is sent, 1 that some is left, and a negative value that sending
        // failed.
        if (flushed == 0) break;
        if (flushed < 0) {
            outcome.error_ = libpqText(PQerrorMessage(conn_));
            return outcome;
        }
        // The server may answer while the statement is still going out: read what came.
        const int ready = waitFor(POLLIN | POLLOUT, deadline);
        if (ready == 0) return brokenOff();
        // If neither side read, both could wait for the other with full buffers.
        if ((ready & POLLIN) && !PQconsumeInput(conn_)) {
            outcome.error_ = libpqText(PQerrorMessage(conn_));
            return outcome;
        }
    }
    std::shared_ptr<pg_result> last;
    for (;;) {
        // PQgetResult() would block while libpq is busy, so the waiting is done here, under the
        // deadline.
        while (PQisBusy(conn_)) {
            if (!wait(false, deadline)) return brokenOff();
            if (!PQconsumeInput(conn_)) {
                outcome.error_ = libpqText(PQerrorMessage(conn_));
                return outcome;
            }
        }
        PGresult* next = PQgetResult(conn_);
        // Reading on until null is required: libpq accepts no new statement before that.
        if (!next) break;
        // Frees the result before it; the last one counts.
        last.reset(next, PQclear);
    }
    outcome.result_ = last;
    const ExecStatusType status = last ? PQresultStatus(last.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        outcome.error_ = libpqText(last ? PQresultErrorMessage(last.get()) : PQerrorMessage(conn_));
        // ok() goes by the error text, so a failure without one would pass for a success.
        if (outcome.error_.isEmpty()) outcome.error_ = libpqText(PQerrorMessage(conn_));
        if (last)
            if (const char* code = PQresultErrorField(last.get(), PG_DIAG_SQLSTATE))
                outcome.sqlState_ = QString::fromLatin1(code);
    }
    return outcome;
}
