/*
 * Keeps one server connection that listens for notices and turns them into reads of the class
 * table. Connecting subscribes to the channel, reads the table and then the focus. Later notices
 * go through a timer that limits how often the table is read. Failures in connecting, reading or
 * checking the connection end in lost(), which closes the connection and plans the next attempt,
 * so connectAndRead() is the single way back.
 */
#include "core/school/classroom/classliveworker.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "core/school/server/serverconnection.h"
#include "core/school/server/serverlive.h"
#include "core/school/server/serverschema.h"

// The channel is made from settings_, not from the parameter, which has been moved from by then.
ClassLiveWorker::ClassLiveWorker(SchoolSettings settings, Timing timing)
    : settings_(std::move(settings)),
      timing_(timing),
      channel_(ServerLive::channel(settings_.school, settings_.className)) {}

// Defined here, where ServerConnection is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ClassLiveWorker::~ClassLiveWorker() = default;

ClassLiveWorker::Read ClassLiveWorker::readToday(QSqlDatabase db, const QString& school,
                                                 const QString& className, const QDateTime& now) {
    // The caller must test error first: when the second query fails, children is already filled.
    Read result;
    const auto failed = [&](const QSqlQuery& query) {
        // The server's own words: the caller makes them Dutch (and logs them).
        result.error = query.lastError().text();
        return result;
    };
    QSqlQuery children(db);
    children.setForwardOnly(true);
    children.prepare(
        QStringLiteral("SELECT name FROM kwaffels.child WHERE school = ? AND class = ?"));
    children.addBindValue(school);
    children.addBindValue(className);
    if (!children.exec()) return failed(children);
    while (children.next()) result.children << children.value(0).toString();
    children.finish();

    // Today's answers by the teacher's day, and those of the last minutes before it, which
    // still count for "loopt vast" just after midnight.
    const QDateTime since =
        std::min(now.date().startOfDay(), now.addSecs(-ClassToday::StuckMinutes * 60));
    QSqlQuery answers(db);
    answers.setForwardOnly(true);
    // The time returned is that of the answer, shown_at plus the time taken, while the cutoff
    // tests shown_at alone. The join leaves out children without answers, which is why the names
    // are read separately.
    answers.prepare(QStringLiteral(
        "SELECT c.name, a.shown_at + a.taken_ms * interval '1 millisecond', a.correct, a.skill"
        " FROM kwaffels.child c JOIN kwaffels.answer a ON a.child_id = c.id"
        " WHERE c.school = ? AND c.class = ? AND a.shown_at >= ?"));
    answers.addBindValue(school);
    answers.addBindValue(className);
    // Bound in UTC, and the times read back are turned into local time to match the teacher's day.
    answers.addBindValue(since.toUTC());
    if (!answers.exec()) return failed(answers);
    while (answers.next())
        result.answers.append({answers.value(0).toString(),
                               answers.value(1).toDateTime().toLocalTime(),
                               answers.value(2).toBool(), answers.value(3).toString()});
    return result;
}

// The connection and timers are made here and not in the constructor, because Qt ties both to the
// thread that creates them and this slot runs on the worker's.
void ClassLiveWorker::start() {
    connection_ = std::make_unique<ServerConnection>(settings_);
    readTimer_ = new QTimer(this);
    readTimer_->setSingleShot(true);
    connect(readTimer_, &QTimer::timeout, this, &ClassLiveWorker::read);
    checkTimer_ = new QTimer(this);
    connect(checkTimer_, &QTimer::timeout, this, &ClassLiveWorker::check);
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &ClassLiveWorker::connectAndRead);
    connectAndRead();
}

void ClassLiveWorker::stop() {
    // The timers are still null when stop() comes without a start().
    if (readTimer_) readTimer_->stop();
    if (checkTimer_) checkTimer_->stop();
    if (retryTimer_) retryTimer_->stop();
    connection_.reset();
    emit stopped();
}

void ClassLiveWorker::connectAndRead() {
    if (!connection_) return;
    if (!connection_->open()) {
        lost(connection_->message());
        return;
    }
    QSqlDatabase db = connection_->database();
    const ServerSchema::State schema = ServerSchema::check(db);
    if (!schema.ok()) {
        lost(schema.error);
        return;
    }
    QSqlDriver* driver = db.driver();
    // The driver lives as long as the connection's name; a reconnect keeps the same one.
    disconnect(driver, &QSqlDriver::notification, this, nullptr);
    // Without the disconnect before it, each reconnect would add one more lambda to the same
    // driver, and a single notice would arrive several times.
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name) { noticed(name); });
    if (!driver->subscribedToNotifications().contains(channel_) &&
        !driver->subscribeToNotification(channel_)) {
        lost(connection_->failed(QStringLiteral("luisteren naar de klas"),
                                 driver->lastError().text()));
        return;
    }
    retryMs_ = 0;
    // Started before read(), so that a failing read can stop it again through lost().
    checkTimer_->start(timing_.checkMs);
    // Listening first, then reading: an answer in between is both read and noticed.
    read();
    // read() may just have lost the connection and closed it, so it is tested again before the
    // focus is asked for.
    if (connection_ && connection_->isOpen()) {
        const ServerLive::Focus focus =
            ServerLive::read(connection_->database(), settings_.school, settings_.className);
        if (focus.ok() && focus.focus) emit focusRead(*focus.focus);
    }
}

void ClassLiveWorker::writeFocus(const PracticeFocus& focus) {
    if (!connection_ || !connection_->isOpen()) {
        emit focusWritten(QStringLiteral(
            "De schoolserver is nu niet bereikbaar: de keuze is niet bewaard. Probeer het zo "
            "nog eens."));
        return;
    }
    const ServerLive::Focus written =
        ServerLive::write(connection_->database(), settings_.school, settings_.className, focus);
    emit focusWritten(written.error);
    // Reported back at once from the value just written, without another query. ClassLive ignores
    // it when it equals the focus it holds.
    if (written.ok()) emit focusRead(focus);
}

void ClassLiveWorker::noticed(const QString& channel) {
    // A notice that comes while a read is planned can be dropped: that read will include its
    // answer.
    if (channel != channel_ || readTimer_->isActive()) return;
    const qint64 waited = sinceRead_.isValid() ? sinceRead_.elapsed() : timing_.redrawMs;
    // With redrawMs 1000, a notice 300 ms after the last read waits 700 ms, and one after 1500 ms
    // waits 0. Before any successful read, waited equals redrawMs, so the wait is 0 too.
    readTimer_->start(int(std::max<qint64>(0, timing_.redrawMs - waited)));
}

void ClassLiveWorker::read() {
    if (!connection_ || !connection_->isOpen()) return;
    // One moment serves as the cutoff of the query, the time the table is built for and the time
    // reported with it.
    const QDateTime now = QDateTime::currentDateTime();
    const Read got = readToday(connection_->database(), settings_.school, settings_.className, now);
    if (!got.error.isEmpty()) {
        lost(connection_->failed(QStringLiteral("het lezen van de klas"), got.error));
        return;
    }
    // Only a successful read starts the interval; a failed one returns before this.
    sinceRead_.start();
    emit tableRead(ClassToday::build(got.children, got.answers, now), now);
}

void ClassLiveWorker::check() {
    if (!connection_) return;
    // The driver closes a connection whose socket broke while it waited for notices.
    if (!connection_->isOpen()) {
        lost(connection_->failed(QStringLiteral("het luisteren naar de klas"), QString()));
        return;
    }
    // A small round trip, which shows a dead connection even while it still counts as open.
    QSqlQuery query(connection_->database());
    if (query.exec(QStringLiteral("SELECT 1"))) return;
    lost(connection_->failed(QStringLiteral("de controle van de verbinding"),
                             query.lastError().text()));
}

// Both timers stop first, so that neither reads nor checks run while the connection is down;
// connectAndRead() starts the check again.
void ClassLiveWorker::lost(const QString& message) {
    checkTimer_->stop();
    readTimer_->stop();
    if (connection_) connection_->close();
    emit problem(message);
    // With the default timing the waits grow as 1000, 2000, 4000, 8000, 16000 and then 30000 ms. A
    // successful subscription sets retryMs_ back to 0, which starts the row over.
    retryMs_ = retryMs_ == 0 ? timing_.firstRetryMs : qMin(retryMs_ * 2, timing_.maxRetryMs);
    const int spread = retryMs_ / 5;
    // Up to a fifth either way, so 800 to 1200 ms for the first retry; screens that lost the
    // server together then do not all return at once. The upper bound of bounded() is exclusive,
    // hence the + 1. The jitter is not kept in retryMs_, so it does not build up.
    const int jitter = spread > 0 ? QRandomGenerator::global()->bounded(-spread, spread + 1) : 0;
    retryTimer_->start(retryMs_ + jitter);
}

void ClassLiveWorker::refresh() {
    // While a retry is planned the refresh is skipped, since connecting reads both table and focus
    // anyway.
    if (!connection_ || !connection_->isOpen() || (retryTimer_ && retryTimer_->isActive())) return;
    read();
    if (!connection_ || !connection_->isOpen()) return;
    const ServerLive::Focus focus =
        ServerLive::read(connection_->database(), settings_.school, settings_.className);
    if (focus.ok() && focus.focus) emit focusRead(*focus.focus);
}
