// The teacher's live table against a private PostgreSQL: two computers send 200 answers between
// them, one at a time at a child's pace, while the table listens. Prints the time from each
// answer's commit on the server to the first table that holds it, median and 95th percentile
// (the aim: under 2 s at the 95th percentile), beside the baseline of what one read of the
// table costs on the same server.
//
//   bench_classlive [answers]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <thread>
#include <vector>

#include "core/school/classroom/classlive.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/serverupload.h"
#include "support/memoryhistory.h"
#include "support/pgcluster.h"
#include "support/schoolconfig.h"

namespace {
QTextStream out(stdout);
const QString School = QStringLiteral("Meetschool");
const QString Class = QStringLiteral("groep 6");

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// One computer: `count` answers of its children, each after a pause of 100 to 900 ms; the
// moment each was committed, on the shared clock.
void computer(const PgCluster& cluster, const QString& machine, int count,
              const QElapsedTimer& clock, QMutex& mutex, std::vector<qint64>& commits) {
    ServerConnection connection(cluster.settings(School, Class), ServerConnection::Link::Libpq);
    if (!connection.open()) {
        out << "computer " << machine << ": " << connection.message() << Qt::endl;
        return;
    }
    ServerUpload upload(connection, School, Class, ComputerIdentity{machine, machine});
    const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (int i = 0; i < count; ++i) {
        QThread::msleep(100 + QRandomGenerator::global()->bounded(800));
        HistoryRow a = MemoryHistory::answer(machine + QString::number(i % 15), series, i);
        a.seriesStartedAt = QDateTime::currentDateTimeUtc();
        a.shownAt = QDateTime::currentDateTimeUtc().addMSecs(-a.takenMs);
        if (!upload.send({a})) {
            out << "computer " << machine << ": " << upload.error() << Qt::endl;
            return;
        }
        const QMutexLocker lock(&mutex);
        commits.push_back(clock.elapsed());
    }
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int answers = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    SchoolConfig config;
    config.use();
    PgCluster cluster;
    if (!cluster.available() || !cluster.running()) {
        out << "no server: " << cluster.skipReason() << cluster.error() << Qt::endl;
        return 1;
    }
    if (const QString problem = cluster.installSchema(); !problem.isEmpty()) {
        out << problem << Qt::endl;
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    QMutex mutex;
    std::vector<qint64> commits;
    std::vector<std::pair<qint64, int>> tables;  // when drawn, answers in it
    int redraws = 0;
    ClassLive live(cluster.teacherSettings(School, Class));
    QObject::connect(&live, &ClassLive::changed, &app, [&] {
        if (!live.readAt().isValid()) return;
        int total = 0;
        for (const ClassToday::Child& c : live.children()) total += c.answersToday;
        tables.emplace_back(clock.elapsed(), total);
        ++redraws;
        if (total >= answers) app.quit();
    });
    live.start();
    std::thread one(computer, std::cref(cluster), QStringLiteral("lokaal-1"), answers / 2,
                    std::cref(clock), std::ref(mutex), std::ref(commits));
    std::thread two(computer, std::cref(cluster), QStringLiteral("lokaal-2"), answers - answers / 2,
                    std::cref(clock), std::ref(mutex), std::ref(commits));
    QTimer::singleShot(answers * 1000 + 30000, &app, &QCoreApplication::quit);
    app.exec();
    one.join();
    two.join();
    live.stop();

    std::sort(commits.begin(), commits.end());
    std::vector<double> latencies;
    for (size_t k = 0; k < commits.size(); ++k) {
        const auto shown = std::find_if(tables.begin(), tables.end(), [&](const auto& t) {
            return t.first >= commits[k] && t.second >= int(k + 1);
        });
        if (shown != tables.end()) latencies.push_back(double(shown->first - commits[k]));
    }

    // The baseline: one read of the whole table, as each redraw does.
    std::vector<double> reads;
    {
        ServerConnection connection(cluster.teacherSettings(School, Class));
        connection.open();
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            const auto got = ClassLiveWorker::readToday(connection.database(), School, Class,
                                                        QDateTime::currentDateTime());
            ClassToday::build(got.children, got.answers, QDateTime::currentDateTime());
            reads.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    out << "answers committed: " << commits.size() << ", shown: " << latencies.size()
        << ", redraws: " << redraws << Qt::endl;
    out << "commit to table, ms: median " << percentile(latencies, 0.5) << ", p95 "
        << percentile(latencies, 0.95) << ", max " << percentile(latencies, 1.0) << Qt::endl;
    out << "baseline, one read of the table, ms: median " << percentile(reads, 0.5) << ", p95 "
        << percentile(reads, 0.95) << Qt::endl;
    return latencies.size() == commits.size() && int(commits.size()) == answers ? 0 : 1;
}
