// Opening the progress screen until it is drawn, on an empty history (the screen's own cost)
// and on 100,000 answers of 30 children; the PDF report of one child and of all 30.
// Run: build/tests/bench/bench_progress [--benchmark_filter=...]
// KWAFFELS_BENCH_ANSWERS sets the answers of the big history (100000); CTest sets it small.
// KWAFFELS_BENCH_HISTORY=<folder> builds the big history there and keeps it (for screenshots:
// XDG_DATA_HOME=<parent> with the folder named Kwaffels); a later run reuses it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "bench/benchmain.h"
#include "core/clock.h"
#include "core/exercisegenerator.h"
#include "core/historydatabase.h"
#include "core/historyqueries.h"
#include "core/historystore.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "ui/progress/frmvoortgang.h"
#include "ui/progress/progressreport.h"

namespace {

constexpr int Children = 30;
constexpr int DaysOfHistory = 120;
constexpr int SeriesLength = 20;

// A fixed afternoon, so runs compare; a history kept for the game ends today, or the game
// would find nothing in the last 30 days.
const QDateTime Now = qEnvironmentVariableIsEmpty("KWAFFELS_BENCH_HISTORY")
                          ? QDateTime(QDate(2024, 3, 11), QTime(15, 0))
                          : QDateTime(QDate::currentDate(), QTime(15, 0));

class FixedClock : public Clock {
public:
    QDateTime now() const override { return Now; }
};

QString childName(int i) { return QStringLiteral("Kind %1").arg(i + 1, 2, 10, QLatin1Char('0')); }

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// `count` answers of 30 children over four months, seven in ten right, the wrong ones a random
// pair of the buttons; written without waiting for the disk.
struct History {
    QTemporaryDir dir;
    QString folder;
    FixedClock clock;
    std::unique_ptr<HistoryDatabase> database;

    explicit History(int count, const QString& keep = QString()) {
        folder = keep.isEmpty() ? dir.path() : keep;
        const bool kept = QFileInfo::exists(QDir(folder).filePath(HistoryDatabase::fileName()));
        database = std::make_unique<HistoryDatabase>(folder, clock);
        database->open();
        if (kept) return;  // built by an earlier run
        QSqlQuery(database->connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
        HistoryStore store(*database);
        ScriptedRandom random(2024);
        const QStringList operations{"+", "-", "x", ":"};
        const QStringList numbers{"1",      "10",  "100",  "1000", "10000",
                                  "100000", "0,1", "0,01", "0,001"};
        HistoryStore::SeriesStart series;
        for (int i = 0; i < count; ++i) {
            if (i % SeriesLength == 0) {
                const int level = random.draw(3, 1);
                const QDateTime start =
                    Now.addDays(-random.draw(DaysOfHistory, 0)).addSecs(-random.draw(20000, 0));
                series = {HistoryStore::newSeriesId(), childName(random.draw(Children, 0)), start,
                          level, SeriesLength};
            }
            HistoryStore::Answer a;
            a.exercise = ExerciseGenerator::Generate(series.mode, random);
            const bool right = random.next() < 0.7;
            a.chosenOperation = right ? a.exercise.Operand2 : operations[random.draw(4, 0)];
            a.chosenNumber = right ? a.exercise.Getal : numbers[random.draw(9, 0)];
            a.points = series.mode;
            a.shownAt = series.startedAt.addSecs(8 * (i % SeriesLength));
            a.takenMs = random.draw(9000, 800);
            store.recordAnswer(series, a);
        }
        QSqlQuery(database->connection()).exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
};

History& history(int arg) {
    static History empty(0);
    static History big(fromEnvironment("KWAFFELS_BENCH_ANSWERS", 100000),
                       qEnvironmentVariable("KWAFFELS_BENCH_HISTORY"));
    return arg == 0 ? empty : big;
}

// From nothing to the screen drawn: the queries, the controls, the charts painted.
void OpenProgressScreen(benchmark::State& state) {
    History& h = history(int(state.range(0)));
    ScriptedDialogs dialogs;
    Services services;
    services.dialogs = &dialogs;
    for (auto _ : state) {
        frmVoortgang screen(services, *h.database, h.clock, childName(7));
        screen.show();
        screen.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen.lblTitel->text());
    }
    QSqlQuery count(h.database->connection());
    count.exec(QStringLiteral("SELECT count(*) FROM answer"));
    state.counters["answers"] = count.next() ? count.value(0).toDouble() : 0;
}
BENCHMARK(OpenProgressScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The PDF report: Arg(0) one child, Arg(1) all 30, one page each.
void ReportPdf(benchmark::State& state) {
    History& h = history(1);
    const HistoryQueries queries(*h.database, h.clock);
    QStringList children;
    for (const HistoryQueries::Child& c : queries.children()) children << c.name;
    if (state.range(0) == 0) children = children.mid(0, 1);
    const QString file = h.dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        QString error;
        if (!ProgressReport::writePdf(queries, children, file, &error))
            state.SkipWithError(error.toLocal8Bit().constData());
    }
    state.counters["pages"] = double(children.size());
    state.counters["kB"] = double(QFileInfo(file).size()) / 1024;
}
BENCHMARK(ReportPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
