// The history's costs: storing one judged answer (median and 99th percentile) next to the
// bare fsync every durable write pays; the progress figures and the CSV export over a history
// of 30 children; its size on disk.
// Run: build/tests/bench/bench_history [--benchmark_filter=...]
// KWAFFELS_BENCH_ANSWERS sets the answers of the big history (100000), KWAFFELS_BENCH_STORES
// the answers stored one by one (2000); CTest sets both small.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historyexport.h"
#include "core/history/historyqueries.h"
#include "core/history/historystore.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "support/bighistory.h"
#include "support/scriptedrandom.h"

namespace {

// Unset, non-numeric, zero and negative values all give the fallback: "0" or "abc" for
// KWAFFELS_BENCH_ANSWERS still means 100000. The result is therefore at least 1 as long as the
// fallback is, which the fixed iteration counts in main and the division in DatabaseSize rely on.
int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Both the end point handed to BigHistory::fill and the time the queries see. Keep these the same
// moment, or the "recent" queries would look at a stretch of days the filled answers may not
// reach.
const QDateTime Now(QDate(2024, 3, 11), QTime(15, 0));

class FixedClock : public Clock {
public:
    QDateTime now() const override { return Now; }
};

// The order of the members matters: they are destroyed from last to first, so the database goes
// before the clock it was given and before the temporary folder is deleted from under it.
struct BigHistoryDatabase {
    QTemporaryDir dir;
    FixedClock clock;
    std::unique_ptr<HistoryDatabase> database;
    qint64 answers = 0;

    explicit BigHistoryDatabase(int count) : answers(count) {
        database = std::make_unique<HistoryDatabase>(dir.path(), clock);
        database->open();
        BigHistory::fill(*database, count, Now);
    }
};

// Built on the first call and shared from then on. Callers fetch it before their timing loop, so
// the filling is never measured, and a run filtered to StoreAnswer or FsyncBaseline doesn't build
// it.
BigHistoryDatabase& bigHistory() {
    static BigHistoryDatabase history(fromEnvironment("KWAFFELS_BENCH_ANSWERS", 100000));
    return history;
}

// Sorts its own copy, so the caller's samples keep their order. The index is p * n rounded down
// and capped at the last sample: of 2000 samples p 0.99 takes index 1980, and p 1.0 gives 2000,
// capped to 1999, the maximum. With an even count the median is the upper of the two middle
// samples.
double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

// The library reports a mean per iteration, which hides the occasional slow sync; these counters
// show it. They are in milliseconds whatever unit the benchmark is registered with.
void reportSpread(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
}

// One judged answer into the history, committed to the disk, as the game does it before the
// verdict shows. Arg: 1 with synchronous=FULL (the game), 0 with NORMAL for comparison.
void StoreAnswer(benchmark::State& state) {
    QTemporaryDir dir;
    FixedClock clock;
    HistoryDatabase database(dir.path(), clock);
    if (!database.open()) state.SkipWithError("no history");
    // SQLite keeps this setting per connection and not in the file, so it has to be run after
    // open() and on the very connection the store writes through. With a write-ahead log, NORMAL
    // leaves out the sync at each commit, so the gap between the two cases is roughly what that
    // sync costs.
    if (state.range(0) == 0)
        QSqlQuery(database.connection()).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    HistoryStore store(database);
    ScriptedRandom random(3);
    const SeriesStart series{HistoryStore::newSeriesId(), QStringLiteral("Pim"), Now, 3, 50};
    std::vector<double> ms;
    for (auto _ : state) {
        JudgedAnswer a;
        a.exercise = ExerciseGenerator::Generate(3, random);
        a.chosenOperation = a.exercise.operation;
        a.chosenNumber = a.exercise.factor;
        a.points = 3;
        a.shownAt = Now;
        a.takenMs = 2000;
        // The clock starts once the exercise and the answer are filled in, so generating them
        // isn't counted. Judging is, because judge() runs inside the timed call.
        const auto start = std::chrono::steady_clock::now();
        const bool written = store.recordAnswer(series, JudgedAnswer::judge(a));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Manual timing needs this in every iteration, in seconds; the samples for the percentiles
        // are kept in milliseconds, so 0.004 s is stored as 4.
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
        if (!written) state.SkipWithError("not written");
    }
    reportSpread(state, ms);
}

// The floor of any durable write on this disk: 200 bytes appended and fdatasync'ed.
void FsyncBaseline(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("log")));
    // Appending makes the file grow with each write, so fdatasync has to bring the new length to
    // the disk as well as the data.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const QByteArray line(200, 'k');
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (::write(fd, line.constData(), size_t(line.size())) < 0 || ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
    }
    ::close(fd);
    reportSpread(state, ms);
}

// Opens a second HistoryDatabase on the folder while the shared one stays open. Each iteration
// also destroys it, so closing is part of the time.
void OpenHistory(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    for (auto _ : state) {
        HistoryDatabase database(big.dir.path(), big.clock);
        benchmark::DoNotOptimize(database.open());
    }
    state.counters["answers"] = double(big.answers);
}

void Children_(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    for (auto _ : state) benchmark::DoNotOptimize(queries.children());
}

// Child 7 is used in every per-child case, so these times can be set beside their share of
// ProgressFigures.
void SkillGroupsOfOneChild(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    for (auto _ : state) benchmark::DoNotOptimize(queries.groups(BigHistory::childName(7)));
}

// Arg 0: the last 30 days by day; 1: all time by week.
void Timeline(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    // Span and step change together, so the difference between the two cases can't be put down to
    // either one alone.
    const bool allTime = state.range(0) == 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            queries.timeline(BigHistory::childName(7),
                             allTime ? HistoryQueries::Span::AllTime : HistoryQueries::Span::Recent,
                             allTime ? HistoryQueries::Step::Week : HistoryQueries::Step::Day));
}

void TopMistakes(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    for (auto _ : state) benchmark::DoNotOptimize(queries.topMistakes(BigHistory::childName(7)));
}

void TeacherTable(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    for (auto _ : state) benchmark::DoNotOptimize(queries.teacherTable());
}

// Everything the progress screen reads when it opens for one child.
void ProgressFigures(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    HistoryQueries queries(*big.database, big.clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(queries.children());
        benchmark::DoNotOptimize(queries.groups(BigHistory::childName(7)));
        benchmark::DoNotOptimize(queries.timeline(
            BigHistory::childName(7), HistoryQueries::Span::Recent, HistoryQueries::Step::Day));
        benchmark::DoNotOptimize(queries.topMistakes(BigHistory::childName(7)));
    }
}

void ExportCsv(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    const QString file = big.dir.filePath(QStringLiteral("uitvoer.csv"));
    for (auto _ : state) {
        QString error;
        if (!HistoryExport::writeCsv(*big.database, file, &error)) state.SkipWithError("failed");
    }
    state.counters["answers"] = double(big.answers);
    state.counters["csv_bytes"] = double(QFileInfo(file).size());
}

// The file once its log is folded in, per 10,000 answers.
void DatabaseSize(benchmark::State& state) {
    BigHistoryDatabase& big = bigHistory();
    // Recent commits may still sit in the write-ahead log; without this the size of the main file
    // would leave them out. TRUNCATE also cuts the log to zero bytes.
    for (auto _ : state)
        QSqlQuery(big.database->connection())
            .exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const double bytes = double(QFileInfo(big.database->path()).size());
    state.counters["answers"] = double(big.answers);
    state.counters["file_bytes"] = bytes;
    // For example, 20,000,000 bytes for 100,000 answers gives 2,000,000 per 10,000.
    state.counters["bytes_per_10k_answers"] = bytes * 10000 / double(big.answers);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's SQL drivers are plugins and need an application object, so it comes before any
    // benchmark runs.
    QCoreApplication app(argc, argv);
    const int stores = fromEnvironment("KWAFFELS_BENCH_STORES", 2000);
    // Registered here rather than with the BENCHMARK macro, because the iteration count is only
    // known once the environment is read. A fixed count also fixes the number of samples: with
    // 2000, 19 lie beyond the 99th percentile.
    benchmark::RegisterBenchmark("StoreAnswer/full", StoreAnswer)
        ->Arg(1)
        ->Iterations(stores)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StoreAnswer/normal", StoreAnswer)
        ->Arg(0)
        ->Iterations(stores)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The same count as the stores, so both sets of percentiles rest on equally many samples.
    benchmark::RegisterBenchmark("FsyncBaseline", FsyncBaseline)
        ->Iterations(stores)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenHistory", OpenHistory)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Children", Children_)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SkillGroupsOfOneChild", SkillGroupsOfOneChild)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Timeline", Timeline)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TopMistakes", TopMistakes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TeacherTable", TeacherTable)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgressFigures", ProgressFigures)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ExportCsv", ExportCsv)->Unit(benchmark::kMillisecond);
    // Once is enough: the size is read after the loop, and a repeated checkpoint would find the
    // log already folded in.
    benchmark::RegisterBenchmark("DatabaseSize", DatabaseSize)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
