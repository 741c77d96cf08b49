#include "core/school/classroom/classliveworker.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "core/school/server/serverconnection.h"
#include "core/school/server/serverlive.h"
#include "core/school/server/serverschema.h"

ClassLiveWorker::ClassLiveWorker(SchoolSettings settings, Timing timing)
    : settings_(std::move(settings)), timing_(timing) {}

ClassLiveWorker::~ClassLiveWorker() = default;

ClassLiveWorker::Progress ClassLiveWorker::readProgress(QSqlDatabase db, const QString& school,
                                                        const QString& className) {
    Progress progress;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT coalesce(sum(n.seq), 0), count(*) FROM kwaffels.child c"
        " LEFT JOIN LATERAL (SELECT a.seq FROM kwaffels.answer a WHERE a.child_id = c.id"
        "  ORDER BY a.seq DESC LIMIT 1) n ON true"
        " WHERE c.school = ? AND c.class = ?"));
    query.addBindValue(school);
    query.addBindValue(className);
    if (!query.exec() || !query.next()) {
        progress.error = QStringLiteral("De klas is niet van de schoolserver te lezen: %1")
                             .arg(query.lastError().text().simplified());
        return progress;
    }
    progress.newest = query.value(0).toLongLong();
    progress.children = query.value(1).toLongLong();
    return progress;
}

ClassLiveWorker::Read ClassLiveWorker::readToday(QSqlDatabase db, const QString& school,
                                                 const QString& className, const QDateTime& now) {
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
    answers.prepare(QStringLiteral(
        "SELECT c.name, a.shown_at + a.taken_ms * interval '1 millisecond', a.correct, a.skill"
        " FROM kwaffels.child c JOIN kwaffels.answer a ON a.child_id = c.id"
        " WHERE c.school = ? AND c.class = ? AND a.shown_at >= ?"));
    answers.addBindValue(school);
    answers.addBindValue(className);
    answers.addBindValue(since.toUTC());
    if (!answers.exec()) return failed(answers);
    while (answers.next())
        result.answers.append({answers.value(0).toString(),
                               answers.value(1).toDateTime().toLocalTime(),
                               answers.value(2).toBool(), answers.value(3).toString()});
    return result;
}

void ClassLiveWorker::start() {
    connection_ = std::make_unique<ServerConnection>(settings_);
    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, &ClassLiveWorker::poll);
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &ClassLiveWorker::connectAndRead);
    connectAndRead();
}

void ClassLiveWorker::stop() {
    if (pollTimer_) pollTimer_->stop();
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
    ServerSchema::State schema;
    {
        const ServerConnection::Call call(*connection_);
        schema = ServerSchema::check(connection_->database());
    }
    if (!schema.ok()) {
        lost(connection_->brokenOff()
                 ? connection_->failed(QStringLiteral("de schemaversie"), schema.error)
                 : schema.error);
        return;
    }
    retryMs_ = 0;
    seen_ = Progress{};
    pollTimer_->start(timing_.pollMs);
    poll();
    if (connection_ && connection_->isOpen()) {
        ServerLive::Focus focus;
        {
            const ServerConnection::Call call(*connection_);
            focus =
                ServerLive::read(connection_->database(), settings_.school, settings_.className);
        }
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
    ServerLive::Focus written;
    {
        const ServerConnection::Call call(*connection_);
        written = ServerLive::write(connection_->database(), settings_.school, settings_.className,
                                    focus);
    }
    emit focusWritten(written.error);
    if (written.ok()) emit focusRead(focus);
}

void ClassLiveWorker::poll() {
    if (!connection_ || !connection_->isOpen()) return;
    Progress now;
    {
        const ServerConnection::Call call(*connection_);
        now = readProgress(connection_->database(), settings_.school, settings_.className);
    }
    if (!now.error.isEmpty()) {
        lost(connection_->failed(QStringLiteral("het lezen van de klas"), now.error));
        return;
    }
    if (now == seen_ && sinceRead_.isValid()) return;
    seen_ = now;
    read();
}

void ClassLiveWorker::read() {
    if (!connection_ || !connection_->isOpen()) return;
    const QDateTime now = QDateTime::currentDateTime();
    Read got;
    {
        const ServerConnection::Call call(*connection_);
        got = readToday(connection_->database(), settings_.school, settings_.className, now);
    }
    if (!got.error.isEmpty()) {
        lost(connection_->failed(QStringLiteral("het lezen van de klas"), got.error));
        return;
    }
    sinceRead_.start();
    emit tableRead(ClassToday::build(got.children, got.answers, now), now);
}

void ClassLiveWorker::lost(const QString& message) {
    pollTimer_->stop();
    sinceRead_.invalidate();
    if (connection_) connection_->close();
    emit problem(message);
    retryMs_ = retryMs_ == 0 ? timing_.firstRetryMs : qMin(retryMs_ * 2, timing_.maxRetryMs);
    const int spread = retryMs_ / 5;
    const int jitter = spread > 0 ? QRandomGenerator::global()->bounded(-spread, spread + 1) : 0;
    retryTimer_->start(retryMs_ + jitter);
}

void ClassLiveWorker::refresh() {
    if (!connection_ || !connection_->isOpen() || (retryTimer_ && retryTimer_->isActive())) return;
    read();
    if (!connection_ || !connection_->isOpen()) return;
    ServerLive::Focus focus;
    {
        const ServerConnection::Call call(*connection_);
        focus = ServerLive::read(connection_->database(), settings_.school, settings_.className);
    }
    if (focus.ok() && focus.focus) emit focusRead(*focus.focus);
}
