// A game's history writes without the game, for the tests that run several at once or kill
// them halfway.
//
//   historywriter insert <folder> <writer> <count>  writes <count> answers of child w<writer>,
//                                                   each committed on its own; prints
//                                                   "failed <n>"
//   historywriter climb <folder>                    prints "ready <series id>", then writes
//                                                   answers whose time taken is 1, 2, 3, ...,
//                                                   printing each number once it is committed,
//                                                   until killed
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/base/clock.h"
#include "core/history/historydatabase.h"
#include "core/history/historystore.h"

namespace {

JudgedAnswer answer(const SystemClock& clock, qint64 takenMs) {
    JudgedAnswer a;
    a.exercise = {QStringLiteral("45,6"), QStringLiteral("3"), QStringLiteral("x"),
                  QStringLiteral("0,1"), QStringLiteral("4,56")};
    a.chosenOperation = QStringLiteral(":");
    a.chosenNumber = QStringLiteral("10");
    a.points = 3;
    a.shownAt = clock.now();
    a.takenMs = takenMs;
    return JudgedAnswer::judge(a);
}

int insert(const QString& folder, int writer, int count) {
    SystemClock clock;
    HistoryDatabase database(folder, clock);
    if (!database.open()) {
        QTextStream(stderr) << database.lastError() << Qt::endl;
        return 1;
    }
    HistoryStore store(database);
    const SeriesStart series{HistoryStore::newSeriesId(), QStringLiteral("w%1").arg(writer),
                             clock.now(), 3, count};
    int failed = store.startSeries(series) ? 0 : 1;
    for (int i = 0; i < count; ++i)
        if (!store.recordAnswer(series, answer(clock, i))) ++failed;
    QTextStream(stdout) << "failed " << failed << Qt::endl;
    if (failed > 0) QTextStream(stderr) << database.lastError() << Qt::endl;
    return failed == 0 ? 0 : 1;
}

int climb(const QString& folder) {
    SystemClock clock;
    HistoryDatabase database(folder, clock);
    if (!database.open()) return 1;
    HistoryStore store(database);
    const SeriesStart series{HistoryStore::newSeriesId(), QStringLiteral("climber"), clock.now(), 3,
                             50};
    std::printf("ready %s\n", qPrintable(series.uuid));
    std::fflush(stdout);
    for (qint64 n = 1;; ++n) {
        // Judged means committed: only then is the number told.
        if (store.recordAnswer(series, answer(clock, n))) {
            std::printf("%lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("insert"))
        return insert(args[2], args[3].toInt(), args[4].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("climb")) return climb(args[2]);
    QTextStream(stderr) << "usage: historywriter insert <folder> <writer> <count> | climb <folder>"
                        << Qt::endl;
    return 2;
}
