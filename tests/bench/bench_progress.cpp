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
#include "core/base/clock.h"
#include "core/game/gamesession.h"
#include "core/history/historydatabase.h"
#include "core/history/historyqueries.h"
#include "support/bighistory.h"
#include "support/noscores.h"
#include "support/scripteddialogs.h"
#include "support/scriptedrandom.h"
#include "ui/progress/frmvoortgang.h"
#include "ui/progress/progressreport.h"

namespace {

// A fixed afternoon, so runs compare; a history kept for the game ends today, or the game
// would find nothing in the last 30 days.
const QDateTime Now = qEnvironmentVariableIsEmpty("KWAFFELS_BENCH_HISTORY")
                          ? QDateTime(QDate(2024, 3, 11), QTime(15, 0))
                          : QDateTime(QDate::currentDate(), QTime(15, 0));

class FixedClock : public Clock {
public:
    QDateTime now() const override { return Now; }
};

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// `count` answers of 30 children over four months (BigHistory), or the ones kept by an earlier run.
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
        if (!kept) BigHistory::fill(*database, count, Now);  // else built by an earlier run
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
    ScriptedRandom random;
    NoScores scores;
    GameSession game(random, scores, {}, {h.folder, {}, &h.clock, {}});
    for (auto _ : state) {
        frmVoortgang screen(services, game, BigHistory::childName(7));
        screen.show();
        screen.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen.shownChild());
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
